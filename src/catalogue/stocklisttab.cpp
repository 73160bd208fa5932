/*
 * The stock search tab. Key presses on the shared search box come through eventFilter: letters go
 * through MapSearchLetter, and Enter or the search button starts a background load whose hooks
 * check the packet, drop stale or failed results and give focus back to the box.
 * m_customerGeneration and m_searchGeneration together keep a result meant for a previous customer
 * out of the list: startSearch records the generation, customerChanged bumps it, and beforeRestore
 * compares the two. Grid resizes lay out the columns again by the window's width, except while a
 * search runs. The context menu and double clicks turn the focused row into signals.
 */
#include "catalogue/stocklisttab.h"

#include "catalogue/focuseditem.h"
#include "catalogue/stockcolumns.h"
#include "server/stocksearchtext.h"
#include "platform/dataset/clientdataset.h"
#include "platform/widgets/messagedialog.h"
#include "platform/widgets/namedmenu.h"
#include "server/servermethodsclient.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>

#include <stdexcept>

namespace {

// Shown when the trimmed search text is shorter than kMinimumSearchLength; no search starts.
const QString kTooShort = QStringLiteral("Lütfen en az 3 harf giriniz !");

// Windows wider than this show the four price columns; narrower ones the summary.
constexpr int kNarrowWindowWidth = 1152;
// Narrow windows get taller rows because they carry the multi-line price summary instead of the
// four price columns.
constexpr int kWideRowHeight = 60;
constexpr int kNarrowRowHeight = 100;
// Extra room kept beside the scrollbar when the columns are fitted by weight.
constexpr int kLayoutMargin = 10;

} // namespace

StockListTab::StockListTab(const ScreenContext& context, const TabInfo& info, QObject* parent)
    : GridTabScreen(context, info, parent)
{
    GridOptions options;
    options.headerHeight = 40;
    options.indicatorWidth = 5;
    options.rowHeight = kWideRowHeight;
    options.showFooter = true;
    // The campaign-price callback asks on every call whether KAMPFIYAT is withheld, so the summary
    // follows the grid's current column state. The footer counts the OEM1 values.
    setUpGrid(QStringLiteral("stockGrid"), QStringLiteral("stok"),
              StockColumns([this] { return !grid()->isColumnWithheld(grid()->columnIndex(QStringLiteral("KAMPFIYAT"))); }),
              options, {FooterSummary{QStringLiteral("OEM1"), FooterSummary::Kind::Count}});
    grid()->view()->setObjectName(QStringLiteral("stockGridView"));
    // The grid's Resize events reach eventFilter this way, which drives layoutStockColumns.
    grid()->installEventFilter(this);
    connect(grid(), &DataGrid::rowDoubleClicked, this, &StockListTab::onGridDoubleClicked);
    setRuledGrid(RuledGrid::StockList);

    NamedMenu* stockMenu = createContextMenu(QStringLiteral("stockMenu"));
    stockMenu->addEntry(QStringLiteral("addToBasketEntry"), QStringLiteral("Sepete Ekle"), [this] { onAddToBasketTriggered(); });
    stockMenu->addSeparator();
    stockMenu->addEntry(QStringLiteral("orderBalancesEntry"), QStringLiteral("Sipariş Bakiyeleriniz"),
                      [this] { emit orderBalancesRequested(); });
    stockMenu->addSeparator();
    stockMenu->addEntry(QStringLiteral("showOrdersEntry"), QStringLiteral("Siparişleri Göster"), [this] { onShowOrdersTriggered(); });

    // Every search brings its own text (startSearch).
    GridLoad load;
    // A packet without IND1 is no stock list: the search failed.
    load.afterFill = [](const DataTable& stok) {
        if (stok.indexOf(QStringLiteral("IND1")) < 0)
            throw std::runtime_error("the stock list has no IND1 field");
    };
    load.input = context.searchBox;
    // Runs before the result is restored into the grid. It empties the list on failure, or when
    // customerChanged bumped the generation after startSearch recorded it.
    load.beforeRestore = [this](bool hata) {
        // A customer changed while the search ran: its result is not theirs.
        if (hata || m_searchGeneration != m_customerGeneration)
            dataSet()->emptyDataSet();
    };
    // Runs once the load has ended, whether it succeeded or failed.
    load.followUp = [this](bool hata) { finishSearch(hata); };
    setLoad(std::move(load));

    // Without this filter the box's key presses would bypass the letter mapping and the Enter
    // handling.
    if (context.searchBox)
        context.searchBox->installEventFilter(this);
    if (context.searchButton)
        connect(context.searchButton, &QAbstractButton::clicked, this, &StockListTab::onSearchClicked);
    if (context.clearButton)
        connect(context.clearButton, &QAbstractButton::clicked, this, &StockListTab::onClearClicked);
}

StockListTab::~StockListTab() = default;

bool StockListTab::eventFilter(QObject* watched, QEvent* event)
{
    QLineEdit* searchBox = context().searchBox;
    if (watched == searchBox && event->type() == QEvent::KeyPress) {
        // A disabled box (a search runs) takes no keys.
        if (!searchBox->isEnabled())
            return true;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter goes the same way as the search button, as character 13. Returning true keeps
            // the key from reaching the box.
            QChar enter(13);
            araeditKeyPress(enter);
            return true;
        }
        // Down is only taken over when there are results. With an empty grid it falls through to
        // the box's own handling.
        if (key->key() == Qt::Key_Down && grid()->rowCount() > 0) {
            // Down goes on into the results, on their first row the first time.
            activate();
            if (!grid()->view()->currentIndex().isValid())
                grid()->focusRow(grid()->dataSetRow(0));
            grid()->view()->setFocus(Qt::TabFocusReason);
            return true;
        }
        const QString text = key->text();
        // A single typed character is mapped. If the mapping changed it, the mapped character is
        // inserted and the original is swallowed. Otherwise false lets the box insert the key
        // itself.
        if (text.size() == 1) {
            QChar typed = text.at(0);
            araeditKeyPress(typed);
            if (typed != text.at(0)) {
                searchBox->insert(QString(typed));
                return true;
            }
        }
        // Keys with no text, or with more than one character, reach the box unchanged.
        return false;
    }
    if (watched == grid() && event->type() == QEvent::Resize) {
        // No layout while a search runs: its rows are about to change.
        if (!searchBox || searchBox->isEnabled())
            layoutStockColumns();
    }
    // Every event, including ones handled above that did not return, also goes to the base class
    // filter.
    return GridTabScreen::eventFilter(watched, event);
}

void StockListTab::araeditKeyPress(QChar& Key)
{
    // Key is in/out: the mapped letter replaces it. A carriage return is consumed (set to a null
    // QChar) and starts a search.
    Key = MapSearchLetter(Key);
    if (Key.unicode() == 13) {
        Key = QChar();
        startSearch();
    }
}

void StockListTab::onSearchClicked()
{
    QLineEdit* searchBox = context().searchBox;
    // Same guard as the key filter: a missing or disabled box means a search is running, so the
    // click is ignored.
    if (!searchBox || !searchBox->isEnabled())
        return;
    QChar enter(13);
    araeditKeyPress(enter);
}

void StockListTab::onClearClicked()
{
    QLineEdit* searchBox = context().searchBox;
    if (!searchBox || !searchBox->isEnabled())
        return;
    // The dataset is emptied only if it is active, and the caption goes back to the layout's own
    // caption.
    if (dataSet()->isActive()) {
        dataSet()->emptyDataSet();
        setCaption(layoutCaption());
    }
    activate();
    grid()->clearFilter();
    searchBox->clear();
    searchBox->selectAll();
    searchBox->setFocus();
}

void StockListTab::customerChanged()
{
    // Any search started before this bump now carries an older generation, so beforeRestore will
    // discard its result.
    ++m_customerGeneration;
    // A running search owns the dataset until its continuation, which then
    // drops the previous customer's result.
    if (!isSearching())
        dataSet()->emptyDataSet();
    setCountCaption(0);
    activate();
    if (QLineEdit* searchBox = context().searchBox) {
        searchBox->selectAll();
        searchBox->setFocus();
    }
}

void StockListTab::startSearch()
{
    // The tab is activated even when the search is refused below.
    activate();
    // Only one search at a time; an Enter during a search is dropped.
    if (isSearching())
        return;
    const QString kod = context().searchBox->text();
    // Only the trimmed length is checked; the text sent to the server is the box's text as typed.
    if (TrimSearchText(kod).size() < kMinimumSearchLength) {
        ShowMessageDialog(kTooShort, MsgDlgType::Warning, mbOK, mbOK);
        return;
    }
    // Records which customer this search belongs to, for beforeRestore to compare against.
    m_searchGeneration = m_customerGeneration;
    grid()->clearFilter();
    // kod is captured by value, so the load uses the text from when the search began even if the
    // box is edited later.
    startLoad([kod](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
        return proxy.StokAraGetir(kod, CopyLoginRecord(bilgi));
    });
}

void StockListTab::finishSearch(bool hata)
{
    if (QLineEdit* searchBox = context().searchBox) {
        searchBox->selectAll();
        searchBox->setFocus();
    }
    // On failure the caption is reset, because no count belongs to an emptied list.
    if (hata)
        setCaption(layoutCaption());
    emit searchFinished(hata);
}

void StockListTab::layoutStockColumns()
{
    // Without a main window in the context, the grid's own top-level window decides the layout.
    const QWidget* window = context().window ? context().window : grid()->window();
    // The comparison is strict: a 1152-pixel window counts as narrow and a 1153-pixel window as
    // wide.
    const bool wide = window->width() > kNarrowWindowWidth;
    DataGrid* stock = grid();
    const int scrollBar = stock->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, stock);

    // All the changes between beginUpdate and endUpdate are applied as one batch.
    stock->beginUpdate();
    stock->showWidthLayout(wide);
    stock->setRowHeight(wide ? kWideRowHeight : kNarrowRowHeight);
    // Leaves the scrollbar width plus 10 pixels free. For example, a 17-pixel scrollbar leaves 27
    // pixels.
    stock->fitColumnsByWeight(scrollBar + kLayoutMargin);
    if (!wide) {
        stock->applyNarrowWidths();
        const int summary = stock->columnIndex(kPriceSummaryCaption);
        // The summary column gets its narrow width minus the scrollbar. For example, a narrow
        // width of 300 with a 17-pixel scrollbar gives 283.
        stock->setColumnWidth(summary, stock->columns()[size_t(summary)].narrowWidth - scrollBar);
    }
    stock->endUpdate();
}

int StockListTab::focusedStokNo() const
{
    const std::optional<QVariant> stokNo = focusedValue(QStringLiteral("STOK_STOKNO"));
    // Gives -1 when there is no focused row or its STOK_STOKNO is null.
    return stokNo && stokNo->isValid() ? stokNo->toInt() : -1;
}

void StockListTab::onGridDoubleClicked()
{
    onAddToBasketTriggered();
}

void StockListTab::onAddToBasketTriggered()
{
    // A signal is emitted only when an item could be taken from the focused row.
    if (const std::optional<StockItem> item = FocusedStockItem(*this))
        emit addToBasketRequested(*item);
}

void StockListTab::onShowOrdersTriggered()
{
    const int stokNo = focusedStokNo();
    // A negative number (no usable row) emits nothing.
    if (stokNo >= 0)
        emit showAllOrdersRequested(stokNo);
}
