/*
 * A window that turns pasted text, an opened sheet file or scanned codes into quick-order lines,
 * hands them to a QuickOrder object and shows that object's entries in a grid. The input handlers
 * parse text or rows into lines and pass them to m_order. Each entriesChanged from m_order
 * restarts a zero-interval single-shot timer that rebuilds the grid through LineRows, and also
 * lets reportScans settle the results of open scans. Every grid row carries its entry's index in
 * the hidden SIRA column, which is how the menu actions find the entry again. While lines are
 * being added to the basket, updateControls disables input and closeEvent refuses to close.
 */
#include "basket/quickorderwindow.h"

#include "basket/matchchoice.h"
#include "basket/quickorder.h"
#include "frame/datasetutils.h"
#include "frame/stockstateicons.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datatable.h"
#include "platform/sheet/sheetrows.h"
#include "platform/widgets/filedialogs.h"
#include "platform/widgets/messagedialog.h"
#include "platform/widgets/namedmenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr auto kShown = ColumnVisibility::Shown;
constexpr auto kOffered = ColumnVisibility::HiddenOffered;
constexpr auto kHidden = ColumnVisibility::HiddenNotOffered;

// Each row gives field name, caption, visibility and a width weight for fitColumnsByWeight. The
// order must stay that of the Field enum, because LineColumns indexes this table by those values.
const ColumnRow kLineColumns[] = {
    {"SATIR", "Satır", kShown, 1},
    {"KOD", "Parça Kodu", kShown, 3},
    {"ADET", "Adet", kShown, 1},
    {"DURUM", "Durum", kShown, 1, DisplayKind::Icon},
    {"BARKOD", "Barkod", kShown, 2},
    {"ADI", "Açıklama", kShown, 4, DisplayKind::WrappedText},
    {"MARKA", "Marka", kOffered, 2},
    {"NETFIYAT", "Net Fiyatı", kShown, 2},
    {"TUTAR", "Tutar", kShown, 2},
    {"SONUC", "Sonuç", kShown, 4, DisplayKind::WrappedText},
    {"SIRA", "", kHidden},
};

constexpr int kWeightMargin = 30;

// Column indexes in the order of kLineColumns and of the fields added in LineRows; reordering one
// without the others puts values under the wrong column.
enum Field { Satir, Kod, Adet, Durum, Barkod, Adi, Marka, NetFiyat, Tutar, Sonuc, Sira };

ColumnTable LineColumns()
{
    ColumnTable table = MakeColumnTable(kLineColumns);
    // The icon function set here is captured by value below, so the wrapper calls the stock-state
    // function rather than itself.
    UseStockStateIcons(table[Durum]);
    // A line without an item has no state to show.
    table[Durum].icon = [stateIcon = table[Durum].icon](const QVariant& value) {
        return value.isNull() ? QIcon() : stateIcon(value);
    };
    return table;
}

// Builds one row per entry, in the entries' order, with SIRA holding the entry's index so a
// focused row maps back to m_order->entries(). When an entry has no matched item, the item columns
// stay empty and ADI shows the entry's wantedName instead.
DataTable LineRows(const std::vector<QuickOrderEntry>& entries)
{
    DataTable table;
    table.addField(QStringLiteral("SATIR"), FieldType::Int32);
    table.addField(QStringLiteral("KOD"), FieldType::WideString);
    table.addField(QStringLiteral("ADET"), FieldType::Int32);
    table.addField(QStringLiteral("DURUM"), FieldType::Int32);
    table.addField(QStringLiteral("BARKOD"), FieldType::WideString);
    table.addField(QStringLiteral("ADI"), FieldType::WideString);
    table.addField(QStringLiteral("MARKA"), FieldType::WideString);
    table.addField(QStringLiteral("NETFIYAT"), FieldType::Double);
    table.addField(QStringLiteral("TUTAR"), FieldType::Double);
    table.addField(QStringLiteral("SONUC"), FieldType::WideString);
    table.addField(QStringLiteral("SIRA"), FieldType::Int32);
    int place = 0;
    for (const QuickOrderEntry& entry : entries) {
        const StockItem* item = entry.matched();
        table.column(Satir).appendValue(entry.line.source);
        table.column(Kod).appendValue(entry.line.code);
        // A refused line has no quantity; its reason quotes what was typed.
        table.column(Adet).appendValue(entry.state == QuickOrderState::Refused ? QVariant() : QVariant(entry.line.quantity));
        table.column(Durum).appendValue(item ? item->durum : QVariant());
        table.column(Barkod).appendValue(item ? item->barkod : QString());
        table.column(Adi).appendValue(item ? item->adi : entry.wantedName);
        table.column(Marka).appendValue(item ? item->marka : QString());
        table.column(NetFiyat).appendValue(item ? QVariant(item->netFiyat) : QVariant());
        // The amount is net price times quantity, e.g. 12.5 × 4 = 50, and stays empty without an
        // item.
        table.column(Tutar).appendValue(item ? QVariant(item->netFiyat * entry.line.quantity) : QVariant());
        table.column(Sonuc).appendValue(QuickOrderStateText(entry));
        table.column(Sira).appendValue(place++);
    }
    return table;
}

} // namespace

QuickOrderWindow::QuickOrderWindow(Session& session, QWidget* parent)
    : GridWindow(session, QStringLiteral("quickOrderWindow"), QStringLiteral("Hızlı Sipariş"), parent)
{
    // The order object is parented to the window and is deleted with it.
    m_order = new QuickOrder(session, this);

    GridOptions options;
    options.rowHeight = 40;
    options.showFooter = true;
    // The footer shows a count of codes and the sums of quantity and amount.
    setUpGrid(QStringLiteral("quickOrderGrid"), QStringLiteral("satirlar"), LineColumns(), options,
              {{QStringLiteral("KOD"), FooterSummary::Kind::Count},
               {QStringLiteral("ADET"), FooterSummary::Kind::Sum, QStringLiteral("#,##0")},
               {QStringLiteral("TUTAR"), FooterSummary::Kind::Sum}});
    // The filter lets eventFilter refit the column widths whenever the grid is resized.
    grid()->installEventFilter(this);
    // A double click acts like the "Eşleşme Seç" menu entry.
    connect(grid(), &DataGrid::rowDoubleClicked, this, [this](int) { onChooseMatchTriggered(); });

    NamedMenu* menu = createContextMenu(QStringLiteral("quickOrderMenu"));
    menu->addEntry(QStringLiteral("chooseMatchEntry"), QStringLiteral("Eşleşme Seç"), [this] { onChooseMatchTriggered(); });
    menu->addSeparator();
    menu->addEntry(QStringLiteral("deleteRowEntry"), QStringLiteral("Satırı Sil"), [this] { onDeleteRowTriggered(); });

    // The box the dealer pastes into, with its buttons beside it.
    auto* top = new QWidget(this);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    pasteBox = new QPlainTextEdit(top);
    pasteBox->setObjectName(QStringLiteral("pasteBox"));
    pasteBox->setAccessibleName(QStringLiteral("Parça Listesi"));
    pasteBox->setTabChangesFocus(true); // Tab goes on; a pasted list keeps its tabs
    pasteBox->setPlaceholderText(QStringLiteral("Her satıra bir parça: parça kodu ve adet (ör. VK100811;2 veya "
                                                "VK100811 2). Adet yazılmazsa 1 alınır."));
    pasteBox->setFixedHeight(110);
    row->addWidget(pasteBox, 1);
    // The buttons keep their width when the box beside them is hidden (scanner mode).
    auto* buttonColumn = new QWidget(top);
    buttonColumn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* buttons = new QVBoxLayout(buttonColumn);
    buttons->setContentsMargins(0, 0, 0, 0);
    addToListButton = NewWindowButton(QStringLiteral("addToListButton"), QStringLiteral("Listeye Ekle"), buttonColumn);
    openFileButton = NewWindowButton(QStringLiteral("openFileButton"), QStringLiteral("Dosya Aç..."), buttonColumn);
    clearListButton = NewWindowButton(QStringLiteral("clearListButton"), QStringLiteral("Temizle"), buttonColumn);
    for (QPushButton* b : {addToListButton, openFileButton, clearListButton})
        buttons->addWidget(b);
    scannerModeBox = new QCheckBox(QStringLiteral("Okuyucu Modu"), buttonColumn);
    scannerModeBox->setObjectName(QStringLiteral("scannerModeBox"));
    scannerModeBox->setAccessibleDescription(
        QStringLiteral("Barkod okuyucu ile okutulan her kod bir adet olarak listeye eklenir"));
    buttons->addWidget(scannerModeBox);
    buttons->addStretch(1);
    row->addStretch(0);
    row->addWidget(buttonColumn);
    addAboveGrid(top);

    // Scanner mode: one line for the scanned code and what it found.
    auto* scanRow = new QWidget(this);
    scanRow->setObjectName(QStringLiteral("scanRow"));
    auto* scanLayout = new QHBoxLayout(scanRow);
    scanLayout->setContentsMargins(0, 0, 0, 0);
    scannerBox = new QLineEdit(scanRow);
    scannerBox->setObjectName(QStringLiteral("scannerBox"));
    scannerBox->setAccessibleName(QStringLiteral("Okutulan Kod"));
    scannerBox->setPlaceholderText(QStringLiteral("Barkodu okutun veya kodu yazıp Enter'a basın"));
    scannerBox->setFixedWidth(440);
    scanResultLabel = new QLabel(scanRow);
    scanResultLabel->setObjectName(QStringLiteral("scanResultLabel"));
    scanLayout->addWidget(scannerBox);
    scanLayout->addWidget(scanResultLabel, 1);
    // The row stays hidden until scanner mode is on. setScannerMode reaches it as scannerBox's
    // parent, so scannerBox must stay a direct child of scanRow.
    scanRow->hide();
    addAboveGrid(scanRow);
    connect(scannerModeBox, &QCheckBox::toggled, this, &QuickOrderWindow::setScannerMode);
    connect(scannerBox, &QLineEdit::returnPressed, this, &QuickOrderWindow::scanned);

    summaryLabel = new QLabel(this);
    summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setFixedWidth(220);
    // Shows done and total, e.g. "3 / 10", from the addProgress values.
    progressBar->setFormat(QStringLiteral("%v / %m"));
    progressBar->hide();
    addToBasketButton = addButton(QStringLiteral("addToBasketButton"), QStringLiteral("Sepete Ekle"));
    addToButtonBar(progressBar);
    addToButtonBar(summaryLabel);

    connect(addToListButton, &QPushButton::clicked, this, &QuickOrderWindow::onAddToListClicked);
    connect(openFileButton, &QPushButton::clicked, this, &QuickOrderWindow::onOpenFileClicked);
    connect(clearListButton, &QPushButton::clicked, this, &QuickOrderWindow::onClearListClicked);
    connect(addToBasketButton, &QPushButton::clicked, this, &QuickOrderWindow::onAddToBasketClicked);

    // Many answers arrive together: the grid is rebuilt once per turn of the event loop.
    auto* redraw = new QTimer(this);
    redraw->setSingleShot(true);
    redraw->setInterval(0);
    connect(redraw, &QTimer::timeout, this, &QuickOrderWindow::showEntries);
    connect(m_order, &QuickOrder::entriesChanged, redraw, qOverload<>(&QTimer::start));
    // Scan reports are connected directly rather than through the timer, so the label follows each
    // change as it comes.
    connect(m_order, &QuickOrder::entriesChanged, this, &QuickOrderWindow::reportScans);
    // Lookups ending can make "Sepete Ekle" usable again.
    connect(m_order, &QuickOrder::lookUpFinished, this, &QuickOrderWindow::updateControls);
    connect(m_order, &QuickOrder::addProgress, this, [this](int done, int total) {
        progressBar->setRange(0, total);
        progressBar->setValue(done);
        progressBar->show();
    });
    // The grid is redrawn at once here, not through the timer. The dealer is only warned when some
    // lines failed, with both counts in the message.
    connect(m_order, &QuickOrder::addFinished, this, [this](int added, int failed) {
        progressBar->hide();
        showEntries();
        if (failed > 0)
            ShowMessageDialog(QStringLiteral("%1 parça sepete eklendi, %2 parça eklenemedi.\r\nEklenemeyenler listede "
                                             "nedenleriyle duruyor.")
                                  .arg(added)
                                  .arg(failed),
                              MsgDlgType::Warning, mbOK, mbOK);
    });

    // Shows the empty grid and sets the controls' first state.
    showEntries();
    sizeToScreen(160, 160);
}

QuickOrderWindow::~QuickOrderWindow() = default;

// A blank box only gets the focus back and keeps its text. Otherwise the parsed lines go to the
// order and the box is emptied.
void QuickOrderWindow::onAddToListClicked()
{
    const QString text = pasteBox->toPlainText();
    if (text.trimmed().isEmpty()) {
        pasteBox->setFocus();
        return;
    }
    m_order->addLines(ParseQuickOrderText(text));
    pasteBox->clear();
    updateControls();
}

// Scanner mode swaps the paste box for the scan row. The button column keeps its fixed width
// either way.
void QuickOrderWindow::setScannerMode(bool on)
{
    pasteBox->setVisible(!on);
    scannerBox->parentWidget()->setVisible(on);
    if (on)
        scannerBox->setFocus();
}

// The box is cleared at once so the next scan starts empty. Scans are dropped while lines are
// going to the basket. The code stays in m_openScans until reportScans finds its entry settled.
void QuickOrderWindow::scanned()
{
    const QString code = scannerBox->text().trimmed();
    scannerBox->clear();
    if (code.isEmpty() || m_order->isAdding())
        return;
    m_openScans << code;
    m_order->scan(code);
    updateControls();
}

// Walks the open scans and keeps any whose entry is still Waiting or LookingUp. Each settled scan
// is removed and reported in the label and with a flash. A code with no entry counts as not found.
// Matched and Ambiguous count as found; an ambiguous entry without a matched item shows its state
// text instead of a name.
void QuickOrderWindow::reportScans()
{
    for (qsizetype i = 0; i < m_openScans.size();) {
        const QuickOrderEntry* entry = m_order->entryForCode(m_openScans[i]);
        const QuickOrderState state = entry ? entry->state : QuickOrderState::NotFound;
        if (state == QuickOrderState::Waiting || state == QuickOrderState::LookingUp) {
            ++i;
            continue;
        }
        const bool found = state == QuickOrderState::Matched || state == QuickOrderState::Ambiguous;
        // takeAt removes the code, so the next one moves into index i; that is why i is not
        // increased on this path.
        const QString code = m_openScans.takeAt(i);
        scanResultLabel->setText(found ? QStringLiteral("✓ %1: %2 (%3 adet)")
                                          .arg(code, entry->matched() ? entry->matched()->adi : QuickOrderStateText(*entry))
                                          .arg(entry->line.quantity)
                                    : QStringLiteral("✗ %1: %2").arg(code, entry ? QuickOrderStateText(*entry)
                                                                                 : QStringLiteral("Bulunamadı")));
        flash(found);
    }
}

// A short green or red flash of the scan box; a not-found code also beeps,
// for a dealer looking at the shelf rather than the screen.
void QuickOrderWindow::flash(bool found)
{
    scannerBox->setStyleSheet(found ? QStringLiteral("QLineEdit { background: #c8f0c8; }")
                                 : QStringLiteral("QLineEdit { background: #f6c4c4; }"));
    if (!found)
        QApplication::beep();
    // The timer uses scannerBox as its context, so the reset is dropped if the box is destroyed
    // within the 400 ms.
    QTimer::singleShot(400, scannerBox, [box = scannerBox] { box->setStyleSheet(QString()); });
}

void QuickOrderWindow::onOpenFileClicked()
{
    const QString path = filedialogs::GetOpenFileName(this, QStringLiteral("Parça Listesi Aç"), QString(),
                                                      QStringLiteral("Parça listeleri (*.xlsx *.csv *.txt);;"
                                                                     "Tüm dosyalar (*)"));
    // An empty path means no file was chosen.
    if (!path.isEmpty())
        openFile(path);
}

// Returns false, after a message, when the file cannot be read or yields no lines. Returns true
// once the lines are handed to the order.
bool QuickOrderWindow::openFile(const QString& path)
{
    const SheetRows sheet = ReadSheetRows(path);
    if (!sheet.error.isEmpty()) {
        ShowMessageDialog(sheet.error, MsgDlgType::Error, mbOK, mbOK);
        return false;
    }
    std::vector<QuickOrderLine> lines = ParseQuickOrderRows(sheet.rows);
    if (lines.empty()) {
        ShowMessageDialog(QStringLiteral("Dosyada parça satırı bulunamadı."), MsgDlgType::Warning, mbOK, mbOK);
        return false;
    }
    m_order->addLines(std::move(lines));
    updateControls();
    return true;
}

// Refused while lookups or adds run. A false from addToBasket means there was nothing to add, and
// the dealer is told so.
void QuickOrderWindow::onAddToBasketClicked()
{
    if (m_order->isAdding() || m_order->isLookingUp())
        return;
    if (!m_order->addToBasket()) {
        ShowMessageDialog(QStringLiteral("Sepete eklenecek bulunmuş parça yok."), MsgDlgType::Information, mbOK, mbOK);
        return;
    }
    updateControls();
}

void QuickOrderWindow::onClearListClicked()
{
    if (m_order->isAdding())
        return;
    // Open scans are forgotten too, so reportScans stops looking for codes that were cleared.
    m_order->clear();
    m_openScans.clear();
    scanResultLabel->clear();
    updateControls();
}

// Reads the hidden SIRA value of the focused row, or -1 when there is none or the value is
// invalid. Callers check the index against entries() themselves.
int QuickOrderWindow::focusedEntry() const
{
    const std::optional<QVariant> place = grid()->focusedValue(QStringLiteral("SIRA"));
    return place && place->isValid() ? place->toInt() : -1;
}

// Only an Ambiguous entry offers a choice. The dialog lists its candidates, and a chosen index
// below 0 changes nothing.
void QuickOrderWindow::onChooseMatchTriggered()
{
    const int index = focusedEntry();
    if (index < 0 || index >= int(m_order->entries().size()))
        return;
    const QuickOrderEntry& entry = m_order->entries()[size_t(index)];
    if (entry.state != QuickOrderState::Ambiguous)
        return;
    MatchChoiceWindow choice(session(), entry.line.code, entry.candidates, this);
    if (choice.exec() == QDialog::Accepted && choice.chosen() >= 0)
        m_order->choose(index, choice.chosen());
}

void QuickOrderWindow::onDeleteRowTriggered()
{
    m_order->removeEntry(focusedEntry());
}

// Rebuilding the data set can move the focus, so the focused entry index is read first. The row at
// that index is focused again when it still exists; row index and entry index are taken as the
// same.
void QuickOrderWindow::showEntries()
{
    const int focused = focusedEntry();
    dataSet()->setData(LineRows(m_order->entries()));
    SetFloatDisplayFormats(*dataSet());
    if (focused >= 0 && focused < dataSet()->recordCount())
        grid()->focusRow(focused);
    updateControls();
}

void QuickOrderWindow::updateControls()
{
    const bool adding = m_order->isAdding();
    const bool looking = m_order->isLookingUp();
    // "Sepete Ekle" needs no add or lookup running and at least one Matched or AddFailed line.
    addToBasketButton->setEnabled(!adding && !looking && m_order->count(QuickOrderState::Matched) +
                                                          m_order->count(QuickOrderState::AddFailed) > 0);
    clearListButton->setEnabled(!adding);
    addToListButton->setEnabled(!adding);
    openFileButton->setEnabled(!adding);
    scannerBox->setEnabled(!adding);
    closeButton()->setEnabled(!adding);
    // "Bulunamayan" sums NotFound, Refused and LookupFailed, e.g. 2 + 1 + 0 shows 3.
    summaryLabel->setText(QStringLiteral("Bulunan: %1   Bulunamayan: %2   Seçilecek: %3   Eklenen: %4")
                      .arg(m_order->count(QuickOrderState::Matched))
                      .arg(m_order->count(QuickOrderState::NotFound) + m_order->count(QuickOrderState::Refused) +
                           m_order->count(QuickOrderState::LookupFailed))
                      .arg(m_order->count(QuickOrderState::Ambiguous))
                      .arg(m_order->count(QuickOrderState::Added)));
}

bool QuickOrderWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The columns share the grid's width by their weights.
    if (watched == grid() && event->type() == QEvent::Resize)
        grid()->fitColumnsByWeight(kWeightMargin);
    // The event always goes on to the base class, which still sees the resize.
    return GridWindow::eventFilter(watched, event);
}

void QuickOrderWindow::closeEvent(QCloseEvent* event)
{
    // Lines on their way to the basket finish first, so what they did is known.
    if (m_order->isAdding())
        event->ignore();
    else
        GridWindow::closeEvent(event);
}
