/*
 * Runs the basket tab. It loads the dealer's basket from the server into the grid's data set,
 * keeps the totals of the ticked lines and the order panel under the grid, and sends line changes,
 * ticks and deletions back through background server calls. Each change, whether started here or
 * by BasketLines, is bracketed by beginChange and endChange, which count changes under way in
 * m_changes. loadBasket queues callbacks in m_afterLoad and folds loads asked for mid-load into
 * one more load through m_reloadQueued. isBusy joins loads, changes and the order panel's kind
 * loading, and settled fires once all three end; whenSettled, openFromList and the reorder wait on
 * it.
 */
#include "basket/baskettab.h"

#include "basket/basketcolumns.h"
#include "basket/basketlines.h"
#include "basket/baskettotals.h"
#include "basket/orderpanel.h"
#include "basket/quickorder.h"
#include "basket/quickorderwindow.h"
#include "basket/quotewindow.h"
#include "server/quantityrule.h"
#include "frame/datasetutils.h"
#include "platform/dataset/clientdataset.h"
#include "platform/grid/gridexport.h"
#include "platform/widgets/busymark.h"
#include "platform/widgets/messagedialog.h"
#include "platform/widgets/namedmenu.h"
#include "server/background.h"
#include "server/servermethodsclient.h"
#include "server/servercall.h"
#include "server/session.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

BasketTab::BasketTab(const ScreenContext& context, const TabInfo& info, QObject* parent)
    : GridTabScreen(context, info, parent)
{
    // BasketLines reports its own server calls through these signals, so its changes count in
    // m_changes and block the tab's handlers just as the tab's own changes do; a line the server
    // took reloads the basket.
    m_lines = new BasketLines(session(), window(), this);
    connect(m_lines, &BasketLines::basketChanged, this, [this] { loadBasket(); });
    connect(m_lines, &BasketLines::changeStarted, this, [this] { beginChange(grid()); });
    connect(m_lines, &BasketLines::changeEnded, this, &BasketTab::endChange);
    GridOptions options;
    options.wholeRowSelection = false; // the focused column decides what a change does
    options.focusRectangle = false;
    options.headerHeight = 40;
    options.rowHeight = 40;
    options.showFooter = true;
    setUpGrid(QStringLiteral("basketGrid"), QStringLiteral("sepet"), BasketColumns(), options,
              {{QStringLiteral("VERILISTARIHI"), FooterSummary::Kind::Count},
               {QStringLiteral("MIKTAR"), FooterSummary::Kind::Sum},
               {QStringLiteral("NETTUTAR"), FooterSummary::Kind::Sum}});
    grid()->view()->setObjectName(QStringLiteral("basketGridView"));
    fitColumnsOnResize(FitOnResize::WhileEnabled);
    setRuledGrid(RuledGrid::Basket);
    connect(grid(), &DataGrid::rowDoubleClicked, this, &BasketTab::onGridDoubleClicked);

    GridLoad load;
    // The fetch takes CARINO from the record handed to it at each load; followUp turns the load's
    // error flag into basketLoaded's loaded argument, which drives totals, queued reloads and
    // waiting callbacks.
    load.fetch = [](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) { return proxy.SepetVer2(bilgi.CARINO()); };
    load.followUp = [this](bool hata) { basketLoaded(!hata); };
    load.disableInput = false; // a change that lands meanwhile is followed by one more load
    setLoad(std::move(load));

    NamedMenu* menu = createContextMenu(QStringLiteral("PopupMenu1"));
    menu->addEntry(QStringLiteral("changeLineEntry"), QStringLiteral("Satır Değiştir"), [this] { onChangeLineTriggered(); });
    menu->addSeparator();
    menu->addEntry(QStringLiteral("deleteLineEntry"), QStringLiteral("Satır Sil"), [this] { onDeleteLineTriggered(); });
    menu->addSeparator();
    menu->addEntry(QStringLiteral("deleteAllEntry"), QStringLiteral("Hepsini Sil"), [this] { onDeleteAllTriggered(); });

    auto* strip = new QWidget(page());
    strip->setObjectName(QStringLiteral("selectionStrip"));
    strip->setFixedHeight(41);
    selectAllButton = new QPushButton(QStringLiteral("Hepsini Seç"), strip);
    selectAllButton->setObjectName(QStringLiteral("selectAllButton"));
    clearSelectionButton = new QPushButton(QStringLiteral("Seçimleri Kaldır"), strip);
    clearSelectionButton->setObjectName(QStringLiteral("clearSelectionButton"));
    quickOrderButton = new QPushButton(QStringLiteral("Hızlı Sipariş"), strip);
    quickOrderButton->setObjectName(QStringLiteral("quickOrderButton"));
    quoteButton = new QPushButton(QStringLiteral("Teklif Hazırla"), strip);
    quoteButton->setObjectName(QStringLiteral("quoteButton"));
    quoteButton->setAccessibleDescription(QStringLiteral("Sepetteki parçalardan müşteriniz için fiyat teklifi"));
    for (QPushButton* button : {selectAllButton, clearSelectionButton, quickOrderButton, quoteButton})
        button->setFixedWidth(150);
    balanceWarning = new QLabel(strip);
    balanceWarning->setObjectName(QStringLiteral("balanceWarning"));
    balanceWarning->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(4, 2, 4, 2);
    stripRow->addWidget(selectAllButton);
    stripRow->addWidget(clearSelectionButton);
    stripRow->addWidget(quickOrderButton);
    stripRow->addWidget(quoteButton);
    stripRow->addWidget(balanceWarning, 1);
    connect(selectAllButton, &QPushButton::clicked, this, &BasketTab::onSelectAllClicked);
    connect(clearSelectionButton, &QPushButton::clicked, this, &BasketTab::onClearSelectionClicked);
    connect(quickOrderButton, &QPushButton::clicked, this, &BasketTab::onQuickOrderClicked);
    connect(quoteButton, &QPushButton::clicked, this, &BasketTab::onQuoteClicked);

    m_order = new OrderPanel(session(), *dataSet(), window(), page());
    connect(m_order, &OrderPanel::basketChanged, this, [this] { loadBasket(); });
    // Loading the delivery and cargo kinds counts toward isBusy, so its end may be the last thing
    // a whenSettled waiter is held by; settled is emitted only if no load or change still runs.
    connect(m_order, &OrderPanel::kindsLoaded, this, [this] {
        if (!isBusy())
            emit settled();
    });
    connect(m_order, &OrderPanel::exportRequested, this, &BasketTab::onExportClicked);

    // The strip and the order panel go under the grid in the page's column; the static_cast relies
    // on the page's layout being a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(page()->layout());
    column->addWidget(strip);
    column->addWidget(m_order);
}

BasketTab::~BasketTab() = default;

void BasketTab::onQuickOrderClicked()
{
    // exec blocks until the window closes, and follow makes each basketChanged of its order reload
    // the basket meanwhile.
    QuickOrderWindow quickOrder(session(), window());
    follow(quickOrder.order());
    quickOrder.exec();
}

void BasketTab::onQuoteClicked()
{
    // Every row becomes a quote line. If any row cannot be read, no quote opens at all, because
    // ReadReporting has already told what failed. Without a SEC column each line counts as
    // selected; otherwise a line is selected when its SEC is nonzero.
    const ClientDataSet& sepet = *dataSet();
    std::vector<QuoteLine> lines;
    std::vector<bool> selected;
    const int sec = sepet.fieldIndex(QStringLiteral("SEC"));
    for (int row = 0; row < sepet.recordCount(); ++row) {
        const std::optional<BasketLine> line = ReadReporting([&] { return BasketLineAt(sepet.data(), row); });
        if (!line)
            return;
        lines.push_back(QuoteLineOf(*line));
        selected.push_back(sec < 0 || sepet.value(row, sec).toInt() != 0);
    }
    if (lines.empty()) {
        ShowMessageDialog(QStringLiteral("Sepette teklife konacak parça yok."), MsgDlgType::Information, mbOK, mbOK);
        return;
    }
    QuoteWindow quote(session(), std::move(lines), std::move(selected), window());
    quote.exec();
}

void BasketTab::follow(QuickOrder& order)
{
    connect(&order, &QuickOrder::basketChanged, this, [this] { loadBasket(); });
}

void BasketTab::openFromList(const StockItem& item, List kind)
{
    if (isBusy()) {
        // A line still on its way decides whether the item is in the basket.
        whenSettled([this, item, kind] { openFromList(item, kind); });
        return;
    }
    if (!dataSet()->isActive()) {
        // The rule needs the basket: the item opens once it is in.
        loadBasket([this, item, kind](bool loaded) {
            if (loaded && dataSet()->isActive())
                openFromList(item, kind);
        });
        return;
    }
    // A basket that already holds the item opens that line for change instead of adding a second
    // line; only the first row with the item is used.
    if (const std::optional<int> sirano = lineOfItem(item.stokNo)) {
        editBasketLine(*sirano);
        return;
    }
    switch (kind) {
    case List::StockList:
        m_lines->addFromStockList(item);
        break;
    case List::NewProducts:
        m_lines->addFromNewList(item);
        break;
    case List::Campaign:
        m_lines->addFromCampaignList(item);
        break;
    }
}

void BasketTab::editBasketLine(int sirano)
{
    // Read once, before the dialog: a reload meanwhile must not change what is sent.
    if (const std::optional<BasketLine> basketLine = line(sirano))
        m_lines->editBasketLine(*basketLine);
}

bool BasketTab::reorder(const std::vector<OrderedLine>& orderLines)
{
    // A second reorder is refused while one runs, because m_reorder holds a single QuickOrder; an
    // empty order starts nothing.
    if (m_reorder || orderLines.empty())
        return false;
    std::vector<QuickOrder::OrderedItem> items;
    // Example: a miktar of 2.6 rounds to 3, while 0.4 rounds to 0 and is raised to kMinQuantity.
    for (const OrderedLine& line : orderLines) {
        // Whole pieces within the dialog's limits, as any line of the basket.
        items.push_back({line.stokNo, line.barkod, line.stokAdi, qBound(kMinQuantity, qRound(line.miktar), kMaxQuantity)});
    }
    // Parented to the tab and followed like the quick order window's order, so the lines it adds
    // reload the basket.
    m_reorder = new QuickOrder(session(), this);
    follow(*m_reorder);
    // After the codes are looked up, the found items are added. If addToBasket starts nothing, the
    // reorder ends at once; otherwise addFinished ends it. The m_reorder check drops a signal that
    // arrives after finishReorder has cleared it.
    connect(m_reorder, &QuickOrder::lookUpFinished, this, [this] {
        if (m_reorder && !m_reorder->isAdding() && !m_reorder->addToBasket())
            finishReorder(); // nothing found to add
    });
    connect(m_reorder, &QuickOrder::addFinished, this, &BasketTab::finishReorder);
    m_reorder->addOrderedItems(items);
    return true;
}

std::optional<BasketLine> BasketTab::line(int sirano) const
{
    const ClientDataSet& sepet = *dataSet();
    const int column = sepet.fieldIndex(QStringLiteral("SIRANO"));
    // Only the first row with that SIRANO is read; a missing SIRANO column gives no line.
    for (int row = 0; column >= 0 && row < sepet.recordCount(); ++row) {
        if (sepet.value(row, column).toInt() == sirano)
            return ReadReporting([&] { return BasketLineAt(sepet.data(), row); });
    }
    return std::nullopt;
}

std::optional<int> BasketTab::lineOfItem(int stokNo) const
{
    const ClientDataSet& sepet = *dataSet();
    const int item = sepet.fieldIndex(QStringLiteral("STOKNO"));
    const int sirano = sepet.fieldIndex(QStringLiteral("SIRANO"));
    // Both columns are needed; the first row that holds the item gives its SIRANO.
    for (int row = 0; item >= 0 && sirano >= 0 && row < sepet.recordCount(); ++row) {
        if (sepet.value(row, item).toInt() == stokNo)
            return sepet.value(row, sirano).toInt();
    }
    return std::nullopt;
}

void BasketTab::finishReorder()
{
    // m_reorder is cleared first, so isReordering turns false and a late lookUpFinished is
    // ignored; deleteLater keeps the object alive for the reads below.
    QuickOrder* reorder = m_reorder;
    m_reorder = nullptr;
    reorder->deleteLater();
    QStringList missing, failed;
    // Each entry that was not added is listed: NotFound entries as items no longer sold, and any
    // other state with its reason text. The item text is the code and wanted name, trimmed when
    // one of them is empty.
    for (const QuickOrderEntry& entry : reorder->entries()) {
        const QString item = QStringLiteral("%1 %2").arg(entry.line.code, entry.wantedName).trimmed();
        if (entry.state == QuickOrderState::NotFound)
            missing << item;
        else if (entry.state != QuickOrderState::Added)
            failed << QStringLiteral("%1: %2").arg(item, QuickOrderStateText(entry));
    }
    // With no line added, one load is still started here, so the wait at the end finishes on a
    // basket fresh from the server.
    if (reorder->count(QuickOrderState::Added) == 0)
        loadBasket();
    // activate is called before the message, so the basket is in front while the dealer reads it.
    activate();
    if (!missing.isEmpty() || !failed.isEmpty()) {
        QString text;
        if (!missing.isEmpty())
            text += QStringLiteral("Artık satılmayan ürünler sepete eklenemedi:\r\n") + missing.join(QStringLiteral("\r\n"));
        if (!failed.isEmpty())
            text += (text.isEmpty() ? QString() : QStringLiteral("\r\n\r\n")) +
                    QStringLiteral("Eklenemeyen satırlar:\r\n") + failed.join(QStringLiteral("\r\n"));
        ShowMessageDialog(text, MsgDlgType::Warning, mbOK, mbOK);
    }
    // Ended once the basket shows what the reorder put in.
    whenSettled([this] { emit reorderFinished(); });
}

// Two calls at a time: the basket, then its overdue warning, beside the
// delivery and cargo kinds. With the callback channel's long poll beside them
// that is what the kept-alive connections of a session carry without opening
// another.
void BasketTab::shown()
{
    // The overdue check runs whether or not the load succeeded, because the callback ignores its
    // flag.
    loadBasket([this](bool) { checkOverdueBalance(); });
    m_order->loadDeliveryAndCargoKinds();
}

void BasketTab::customerChanged()
{
    // The previous customer's warning is cleared at once, so it never stands beside the new
    // customer's basket while the check runs.
    balanceWarning->clear();
    loadBasket([this](bool) { checkOverdueBalance(); });
}

void BasketTab::loadBasket(std::function<void(bool loaded)> then)
{
    // Every callback is kept until a load ends that no queued reload follows. Several requests
    // during one load still cause only one more load, because m_reloadQueued is a flag.
    if (then)
        m_afterLoad.push_back(std::move(then));
    // A change that lands while a load runs is read by one more load after it.
    if (isLoading())
        m_reloadQueued = true;
    else
        startLoad();
}

void BasketTab::basketLoaded(bool loaded)
{
    // Totals and column widths are refreshed only from a basket that arrived; a failed load leaves
    // the old lines and totals.
    if (loaded) {
        showBasketTotals();
        fitBasketColumns();
    }
    if (m_reloadQueued) {
        m_reloadQueued = false;
        startLoad();
        return; // who waits hears of the newest load
    }
    // std::exchange empties m_afterLoad before any callback runs, so a callback that calls
    // loadBasket again queues for the next load instead of running in this loop.
    for (const std::function<void(bool)>& then : std::exchange(m_afterLoad, {}))
        then(loaded);
    if (!isBusy())
        emit settled();
}

void BasketTab::whenSettled(std::function<void()> then)
{
    if (!isBusy()) {
        then();
        return;
    }
    // A helper object parented to the tab is the connection's context. Deleting it later cuts the
    // connection, so `then` runs on the first settled only, and destroying the tab drops any wait
    // that is left.
    auto* once = new QObject(this);
    connect(this, &BasketTab::settled, once, [once, then = std::move(then)] {
        once->deleteLater();
        then();
    });
}

// Unlike isBusy, this leaves out the order panel's kind loading, so line handlers work while the
// kinds load.
bool BasketTab::linesInFlux() const
{
    // A change or a load under way ends before the lines take another.
    return m_changes > 0 || isLoading();
}

bool BasketTab::isBusy() const
{
    return isLoading() || m_changes > 0 || m_order->isLoadingKinds();
}

void BasketTab::showBasketTotals()
{
    m_order->totals()->showTotals(::ComputeBasketTotals(*dataSet()));
}

void BasketTab::fitBasketColumns()
{
    fitColumnsToScreen();
}

void BasketTab::beginChange(QWidget* startedBy)
{
    // One change at a time: the handlers take nothing more until the server
    // has answered (the controls stay enabled, so the focus stays where the
    // dealer left it), and the control that started it says it is busy.
    ++m_changes;
    // Only one busy mark is held: a second change replaces the first one's mark, and the first
    // endChange drops it.
    m_busyMark.emplace(startedBy);
}

void BasketTab::endChange()
{
    m_busyMark.reset();
    // settled waits for the last change to end; a load or kind loading still under way holds it
    // back too.
    if (--m_changes > 0)
        return;
    if (!isBusy())
        emit settled();
}

void BasketTab::writeSelection(int sirano, int flag)
{
    ClientDataSet& sepet = *dataSet();
    // locate moves the data set's cursor to the line, so edit and post write SEC of that record
    // only, and a line that is not found is skipped. Only the local copy changes here.
    if (!sepet.locate(QStringLiteral("SIRANO"), sirano))
        return;
    sepet.edit();
    sepet.setFieldValue(QStringLiteral("SEC"), flag);
    sepet.post();
}

void BasketTab::setSelection(int sirano, int flag)
{
    ClientDataSet& sepet = *dataSet();
    if (!sepet.locate(QStringLiteral("SIRANO"), sirano))
        return;
    // The old tick is kept so it can be put back if the server does not take the change.
    const int before = int(sepet.fieldByName(QStringLiteral("SEC")).asInteger());
    writeSelection(sirano, flag);
    // The totals follow the new tick at once, before the server answers.
    showBasketTotals();
    beginChange(grid());
    // Whatever went wrong is told: a line whose tick the server did not take
    // would otherwise be ordered (or left out) unseen.
    CallServerAsync(CallTarget::CloneOf(session()), {},
                    [sirano, flag](ServerMethodsClient& proxy) { proxy.SepetSecimGuncelle(sirano, flag); }, this,
                    [this, sirano, before](CallResult<void> done) {
                        // Example: a tick from 0 to 1 that the server fails to take is written
                        // back to 0, and the totals drop the line again. endChange runs on success
                        // and failure alike.
                        if (!done) {
                            writeSelection(sirano, before); // the tick goes back to what the server holds
                            showBasketTotals();
                        }
                        endChange();
                    });
}

void BasketTab::selectAll(int flag, QWidget* startedBy)
{
    ClientDataSet& sepet = *dataSet();
    // Nothing is done on an empty basket or when SEC or SIRANO is missing.
    if (!DataSetHasRows(sepet) || !sepet.findField(QStringLiteral("SEC")) || !sepet.findField(QStringLiteral("SIRANO")))
        return;
    // The line numbers are collected once; the same list is written locally and captured by value
    // for the background batch.
    std::vector<int> lines;
    const int sirano = sepet.fieldIndex(QStringLiteral("SIRANO"));
    for (int row = 0; row < sepet.recordCount(); ++row)
        lines.push_back(sepet.value(row, sirano).toInt());
    for (int line : lines)
        writeSelection(line, flag);
    showBasketTotals();
    focusSearchBox();
    // One batch on one connection, stopped (and told once) at the first
    // failure; then one load shows what the server holds.
    beginChange(startedBy);
    CallServerAsync(CallTarget::CloneOf(session()), {},
                    [lines, flag](ServerMethodsClient& proxy) {
                        for (int line : lines)
                            proxy.SepetSecimGuncelle(line, flag);
                    },
                    this, [this](CallResult<void>) {
                        // The result is not checked. On success or failure, one load replaces the
                        // local ticks with what the server holds, so a batch stopped midway shows
                        // which lines it reached.
                        loadBasket();
                        endChange();
                    });
}

void BasketTab::onSelectAllClicked()
{
    // Ignored while a change or load runs; loading the order panel's kinds does not block it.
    if (linesInFlux())
        return;
    selectAll(1, selectAllButton);
}

void BasketTab::onClearSelectionClicked()
{
    if (linesInFlux())
        return;
    selectAll(0, clearSelectionButton);
}

void BasketTab::onGridDoubleClicked()
{
    onChangeLineTriggered();
}

void BasketTab::onChangeLineTriggered()
{
    if (linesInFlux())
        return;
    // The line comes from the focused row's SIRANO; locate makes it the current record, so SEC
    // below is read from that line.
    const std::optional<QVariant> sirano = focusedValue(QStringLiteral("SIRANO"));
    if (!sirano || !sirano->isValid())
        return;
    ClientDataSet& sepet = *dataSet();
    if (!sepet.locate(QStringLiteral("SIRANO"), *sirano))
        return;
    const int column = grid()->focusedColumn();
    // Only the cell under the column captioned kSelectionCaption toggles the tick; a negative
    // focused column means no cell, and the line opens for change.
    const bool selectionCell = column >= 0 && grid()->columns()[size_t(column)].caption == kSelectionCaption;
    if (!selectionCell) {
        editBasketLine(sirano->toInt());
        return;
    }
    // Example: a SEC of 0 becomes 1, while a SEC of 1 or any other nonzero value becomes 0.
    const int flag = sepet.fieldByName(QStringLiteral("SEC")).asInteger() == 0 ? 1 : 0;
    setSelection(sirano->toInt(), flag);
}

void BasketTab::onDeleteLineTriggered()
{
    if (linesInFlux())
        return;
    const std::optional<QVariant> sirano = focusedValue(QStringLiteral("SIRANO"));
    // locate makes the focused line current, so BARKOD and STOKADI below are read from it.
    if (!sirano || !sirano->isValid() || !dataSet()->locate(QStringLiteral("SIRANO"), *sirano))
        return;
    // No is the default answer, so confirming without choosing keeps the line.
    if (ShowMessageDialog(QStringLiteral("Satırı silmek istiyor musunuz "), MsgDlgType::Confirmation, mbYes | mbNo,
                          mbNo) != mrYes)
        return;
    const ClientDataSet& sepet = *dataSet();
    // The server gets the line number and a text of BARKOD and STOKADI joined by one hyphen, e.g.
    // 4001 and FILTER give 4001-FILTER.
    const QString line = sepet.fieldByName(QStringLiteral("BARKOD")).asString() + QStringLiteral("-")
        + sepet.fieldByName(QStringLiteral("STOKADI")).asString();
    beginChange(grid());
    CallServerAsync(CallTarget::CloneOf(session()), {},
                    [sirano = sirano->toInt(), line](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
                        proxy.SepetSatirSil(CopyLoginRecord(bilgi), sirano, line);
                    },
                    this, [this](CallResult<void> deleted) {
                        // Only a deletion the server took reloads the basket; endChange comes
                        // before the modal message, so the change count is already down while the
                        // message is shown.
                        if (deleted)
                            loadBasket();
                        endChange();
                        if (deleted)
                            ShowMessageDialog(QStringLiteral("Satır silindi !"), MsgDlgType::Information, mbOK, mbOK);
                    });
}

void BasketTab::onDeleteAllTriggered()
{
    if (linesInFlux())
        return;
    if (!DataSetHasRows(*dataSet()))
        return;
    if (ShowMessageDialog(QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz "), MsgDlgType::Confirmation,
                          mbYes | mbNo, mbNo) != mrYes)
        return;
    beginChange(grid());
    CallServerAsync(CallTarget::CloneOf(session()), {},
                    [](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
                        proxy.SepetHepsiniSil(CopyLoginRecord(bilgi));
                    },
                    this, [this](CallResult<void> deleted) {
                        // Here the message is shown before the load starts, so the grid keeps the
                        // old lines until the message is closed; a failed call leaves them as they
                        // were.
                        if (deleted) {
                            ShowMessageDialog(QStringLiteral("Sepet Silindi !"), MsgDlgType::Information, mbOK, mbOK);
                            loadBasket();
                        }
                        endChange();
                    });
}

void BasketTab::onExportClicked()
{
    SaveGridAsSpreadsheet(*grid(), window());
}

void BasketTab::checkOverdueBalance()
{
    // The call runs quietly on a cloned session target captured by value, and Await hands its
    // result back with the tab as context.
    Async([target = CallTarget::CloneOf(session())] {
        return CallServer(target, CallOptions::Quiet(), [](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
            return proxy.CariVadeGunGecmismiBul(bilgi.CARINO());
        });
    })->Await([this](CallResult<QString> warning) {
        // Only a connection that could not be opened leaves the old text, and then
        // overdueWarningShown is not emitted.
        if (!warning && warning.failure().kind() == CallFailure::Kind::NotOpened)
            return; // no connection: the label keeps its text
        balanceWarning->setText(warning ? *warning : QString()); // a failed call clears it
        emit overdueWarningShown();
    }, this);
}
