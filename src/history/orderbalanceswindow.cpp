/*
 * Shows the open order balances of one customer and lets the user delete a line, give it a new
 * quantity or, for kind 2, change its price. Every server call goes through m_calls on a clone of
 * the session's connection. The completions read and write the window's request counters, its busy
 * mark and its footer record. A load fills the grid and then the totals, a focus change fetches
 * the footer of that line's order, and a change sends the edit on a snapshot of the record and
 * then reloads. ShowOrderBalances and ShowCustomerBalances create the window on the heap and load
 * it first. They run it modally only when the list came in, and delete it in either case.
 */
#include "history/orderbalanceswindow.h"

#include "frame/callsunderway.h"
#include "frame/datasetutils.h"
#include "frame/legendstrip.h"
#include "history/balancechangedialog.h"
#include "history/pricechangedialog.h"
#include "history/orderfooterpanel.h"
#include "history/orderlinecolumns.h"
#include "history/ordertotals.h"
#include "platform/dataset/clientdataset.h"
#include "platform/widgets/messagedialog.h"
#include "platform/widgets/namedmenu.h"
#include "platform/widgets/windowplacement.h"
#include "server/servermethodsclient.h"
#include "server/session.h"

#include <QAction>
#include <QEvent>
#include <QPushButton>
#include <QScreen>

#include <memory>

namespace {

// Screens wider than this get weighted column widths, narrower or equal ones bestFit. For example,
// 1280 pixels are weighted and 1152 are best-fitted.
constexpr int kNarrowScreenWidth = 1152;
constexpr int kWeightMargin = 30;

// The window opens the main connection with one attempt; every failure is told once.
const CallOptions kPlainOpen{CallOptions::Open::Plain};

// The line of the focused row, as the three changes read it.
struct FocusedBalance {
    // The price change leaves stokno at 0, because it sends no stock number.
    int stokno = 0, sirano = 0, stokharNo = 0;
    double miktar = 0, kalan = 0;
    QString barkod;
};

// These field readers use the data set's current row. A field missing from the data set gives an
// empty string, 0.0 or 0 instead of failing.
QString Text(const ClientDataSet& ds, const char* name)
{
    const Field* field = ds.findField(QString::fromLatin1(name));
    return field ? field->asString() : QString();
}

double Number(const ClientDataSet& ds, const char* name)
{
    const Field* field = ds.findField(QString::fromLatin1(name));
    return field ? field->asFloat() : 0.0;
}

int Whole(const ClientDataSet& ds, const char* name)
{
    const Field* field = ds.findField(QString::fromLatin1(name));
    return field ? int(field->asInteger()) : 0;
}

// The window's record as it is now, for a call that runs on a pool thread.
std::shared_ptr<const TSonucBilgisi> Snapshot(const TSonucBilgisi& bilgi)
{
    // Made when a change starts. The worker holds it through a shared pointer to a const record
    // instead of reaching into m_user, which the window may change meanwhile.
    auto copy = std::make_shared<TSonucBilgisi>();
    copy->copyFrom(bilgi);
    return copy;
}

} // namespace

OrderBalancesWindow::OrderBalancesWindow(Session& session, const TSonucBilgisi& bilgi, BalancesOpener opener,
                                     QWidget* parent)
    : GridWindow(session, QStringLiteral("orderBalancesWindow"), QStringLiteral("Bakiye Siparişler"), parent)
{
    // The window keeps its own copy, so ShowCustomerBalances can pass a short-lived record whose
    // CARINO differs from the session's.
    m_user.copyFrom(bilgi);
    GridOptions options;
    options.showFooter = true;
    // The footer counts the lines by delivery date and sums the ordered and remaining quantities.
    setUpGrid(QStringLiteral("balancesGrid"), QStringLiteral("bakiyesepet"), BalanceColumns(), options,
              {{QStringLiteral("VERILISTARIHI"), FooterSummary::Kind::Count},
               {QStringLiteral("MIKTAR"), FooterSummary::Kind::Sum},
               {QStringLiteral("KALAN"), FooterSummary::Kind::Sum}});
    // The filter refits the columns whenever the grid is resized; see eventFilter.
    grid()->installEventFilter(this);
    // Each change of the focused row fetches that line's order footer.
    connect(grid(), &DataGrid::focusedRowChanged, this, &OrderBalancesWindow::onGridFocusedRowChanged);

    NamedMenu* menu = createContextMenu(QStringLiteral("balancesMenu"));
    menu->addEntry(QStringLiteral("deleteBalanceEntry"), QStringLiteral("Bakiyeyi Sil"), [this] { onDeleteBalanceTriggered(); });
    menu->addSeparator();
    menu->addEntry(QStringLiteral("changeBalanceEntry"), QStringLiteral("Bakiye Değiştir"), [this] { onChangeBalanceTriggered(); });
    menu->addSeparator();
    changePriceEntry = menu->addEntry(QStringLiteral("changePriceEntry"), QStringLiteral("Fiyat Değiştir"), [this] { onChangePriceTriggered(); });
    // Hidden unless setUp finds a user of kind 2.
    changePriceEntry->setVisible(false);

    // This window knows no code 6 ("Az var").
    addBelowGrid(CreateLegendStrip(this, QStringLiteral("balancesLegend"), {1, 2, 3, 5, 4, 0}));
    m_footer = new OrderFooterPanel(this);
    // setUp runs last, so the grid, the menu entry and the footer all exist when it changes them.
    m_calls = new CallsUnderWay(this);
    addBelowGrid(m_footer);
    setUp(opener);
}

OrderBalancesWindow::~OrderBalancesWindow() = default;

void OrderBalancesWindow::setUp(BalancesOpener opener)
{
    DataGrid* lines = grid();
    // Kind 2 gets ILKFIYAT and the price entry. Kinds 1 and 2 count as salesperson for the stock
    // and order columns. Kind 3 loses DURUM everywhere except in the customer window.
    const int kind = m_user.MusteriTipi();
    auto offer = [lines](const char* field) {
        lines->setColumnVisibility(lines->columnIndex(QString::fromLatin1(field)), ColumnVisibility::Shown);
    };
    if (kind == 2) {
        offer("ILKFIYAT");
        changePriceEntry->setVisible(true);
    }
    const bool salesperson = kind == 1 || kind == 2;
    // For example, a kind 0 user from PreviousOrders gets none of these columns, and from Customer
    // gets ELDEKI, ALINANSIPARIS and VERILENSIPARIS. A kind 1 user from PreviousOrders gets ELDEKI
    // only.
    if (opener == BalancesOpener::Customer || salesperson) {
        offer("ELDEKI");
        if (opener != BalancesOpener::PreviousOrders) {
            offer("ALINANSIPARIS");
            offer("VERILENSIPARIS");
        }
    }
    if (kind == 3 && opener != BalancesOpener::Customer)
        lines->withholdColumn(lines->columnIndex(QStringLiteral("DURUM")));
    if (opener == BalancesOpener::Tab) {
        setWindowFlags(Qt::Widget); // a part of the tab: no frame, no "Kapat"
        closeButton()->hide();
    }
}

void OrderBalancesWindow::loadBalances(std::function<void(bool loaded)> then)
{
    const qint32 carino = m_user.CARINO();
    // Numbers only grow, and a completion fills the list only if its number is still the latest.
    // With loads 3 and 4 under way, the rows of 3 are dropped and those of 4 shown, whichever
    // finishes first.
    const quint64 request = ++m_loadRequest;
    // One busy mark on the grid covers any number of overlapping loads. Only the completion of the
    // latest load drops it.
    if (!m_loadMark)
        m_loadMark.emplace(grid());
    m_calls->start(CallTarget::CloneOf(session()), kPlainOpen,
                   [carino](ServerMethodsClient& proxy) { return proxy.BakiyelerVer2(carino); },
                   [this, request, then = std::move(then)](CallResult<DataTable> rows) {
                       // Only the load asked for last writes the list.
                       if (request == m_loadRequest) {
                           // Reset even when the latest load failed, so a failure does not leave
                           // the grid marked.
                           m_loadMark.reset();
                           if (rows) {
                               FillDataSet(*dataSet(), std::move(*rows));
                               computeBalanceTotals();
                           }
                       }
                       // `then` runs for every load, stale ones too, with that load's own outcome.
                       if (then)
                           then(rows.ok());
                   });
}

bool OrderBalancesWindow::isBusy() const
{
    return m_calls->isBusy();
}

void OrderBalancesWindow::computeBalanceTotals()
{
    // Totals are computed over every row. The footer is then redrawn from m_footerRecord, which
    // still holds the last order footer fetched.
    m_footer->totals()->showTotals(ComputeOrderTotals(*dataSet()));
    showBalanceFooter();
}

void OrderBalancesWindow::showBalanceFooter()
{
    m_footer->showFooter(m_footerRecord, false);
}

void OrderBalancesWindow::onGridFocusedRowChanged()
{
    // No IDNO column, or an empty value there, starts no call.
    const std::optional<QVariant> idno = grid()->focusedValue(QStringLiteral("IDNO"));
    if (!idno || !idno->isValid())
        return;
    // The footer of the row focused last.
    const quint64 request = ++m_footerRequest;
    m_calls->start(CallTarget::CloneOf(session()), kPlainOpen,
                   [idno = idno->toInt()](ServerMethodsClient& proxy) {
                       TSiparisDipAyrinti footer;
                       // An empty answer leaves a default footer, which still replaces the one
                       // shown.
                       if (const auto answer = proxy.SiparisAytintisiDip(0, idno))
                           footer.copyFrom(*answer);
                       return footer;
                   },
                   [this, request](const CallResult<TSiparisDipAyrinti>& footer) {
                       // A failed or stale fetch leaves the shown footer as it was.
                       if (!footer || request != m_footerRequest)
                           return;
                       m_footerRecord.copyFrom(*footer);
                       showBalanceFooter();
                   });
}

void OrderBalancesWindow::change(const QString& done, std::function<void(ServerMethodsClient&, LoginRecordCopy)> send)
{
    // The snapshot is taken when the change starts, so later edits to m_user do not reach the
    // record that is sent.
    m_calls->startFrom(grid(), CallTarget::CloneOf(session()), kPlainOpen,
                       [record = Snapshot(m_user), send = std::move(send)](ServerMethodsClient& proxy) {
                           send(proxy, CopyLoginRecord(*record));
                       },
                       [this, done](const CallResult<void>& sent) {
                           // A failed send reloads nothing and shows no message.
                           if (!sent)
                               return;
                           // The message waits for the reload and shows whatever the reload's
                           // outcome, since the bool is ignored. The delete passes an empty
                           // `done`, so it shows nothing.
                           loadBalances([done](bool) {
                               if (!done.isEmpty())
                                   ShowMessageDialog(done, MsgDlgType::Information, mbOK, mbOK);
                           });
                       });
}

void OrderBalancesWindow::fitBalanceColumns()
{
    const QScreen* screen = this->screen();
    // Without a screen, the columns fall back to bestFit.
    if (screen && screen->geometry().width() > kNarrowScreenWidth)
        grid()->fitColumnsByWeight(kWeightMargin);
    else
        grid()->bestFit();
}

bool OrderBalancesWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid() && event->type() == QEvent::Resize)
        fitBalanceColumns();
    // Every event is passed on; the filter only watches for resizes.
    return GridWindow::eventFilter(watched, event);
}

void OrderBalancesWindow::placeOnScreen()
{
    sizeToScreen(100, 150);
}

void OrderBalancesWindow::onDeleteBalanceTriggered()
{
    // Does nothing without a focused row, or while the grid is still marked busy, as it is during
    // a load.
    if (grid()->focusedRow() < 0 || busymark::Mark::isMarked(grid()))
        return;
    const ClientDataSet& line = *dataSet();
    // Read before the question, so the line sent is the one focused when the entry was chosen.
    const FocusedBalance b{Whole(line, "STOK_STOKNO"), Whole(line, "SIRANO"), Whole(line, "STOKHAR_NO"),
                           Number(line, "MIKTAR"), Number(line, "KALAN"), Text(line, "BARKOD")};
    // Defaults to No, while the balance change question defaults to Yes.
    if (ShowMessageDialog(QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?"), MsgDlgType::Confirmation,
                          mbYes | mbNo, mbNo) != mrYes)
        return;
    // DeleteBalance
    change({}, [b](ServerMethodsClient& proxy, LoginRecordCopy record) {
        // The delete sends the line's own quantities and identifiers unchanged.
        proxy.BakiyeDuzenle(std::move(record), b.stokno, b.sirano, b.stokharNo, b.miktar, b.kalan, b.barkod);
    });
}

void OrderBalancesWindow::onChangeBalanceTriggered()
{
    if (grid()->focusedRow() < 0 || busymark::Mark::isMarked(grid()))
        return;
    const ClientDataSet& line = *dataSet();
    const FocusedBalance b{Whole(line, "STOK_STOKNO"), Whole(line, "SIRANO"), Whole(line, "STOKHAR_NO"),
                           Number(line, "MIKTAR"), Number(line, "KALAN"), Text(line, "BARKOD")};
    BalanceLine shown;
    shown.barkod = b.barkod;
    shown.aciklama = Text(line, "ACIKLAMA");
    shown.finishkod = Text(line, "FINISHKOD");
    shown.marka = Text(line, "MARKA");
    shown.model = Text(line, "MODEL");
    shown.eldeki = Text(line, "ELDEKI");
    shown.miktar = b.miktar;
    shown.teslimEdilen = Number(line, "TESLIMEDILEN");
    shown.kalan = b.kalan;
    if (ShowMessageDialog(QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"), MsgDlgType::Confirmation,
                          mbYes | mbNo, mbYes) != mrYes)
        return;
    // Built on the stack with this window as parent; exec blocks until it closes.
    BalanceChangeDialog dialog(this);
    dialog.showLine(shown, m_user.MusteriTipi());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Read only after acceptance; a rejected dialog sends nothing.
    const double quantity = dialog.newBalance();
    // ChangeBalance: both quantities carry the new value.
    change(QStringLiteral("Bakiye Değiştirildi !"), [b, quantity](ServerMethodsClient& proxy, LoginRecordCopy record) {
        proxy.BakiyeDegistir(std::move(record), b.stokno, b.sirano, b.stokharNo, quantity, quantity, b.barkod);
    });
}

void OrderBalancesWindow::onChangePriceTriggered()
{
    if (grid()->focusedRow() < 0 || busymark::Mark::isMarked(grid()))
        return;
    const ClientDataSet& line = *dataSet();
    const FocusedBalance b{0, Whole(line, "SIRANO"), Whole(line, "STOKHAR_NO"), Number(line, "MIKTAR"),
                           Number(line, "KALAN"), Text(line, "BARKOD")};
    PriceChangeDialog dialog(this);
    // Prefilled with the line's unit price, its first discount rate and KDV.
    dialog.setValues(Number(line, "BIRIMFIYAT"), Number(line, "INDIRIMORANI1"), Number(line, "KDV"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const double price = dialog.fiyat(), rate = dialog.iskonto();
    // ChangePrice: no stock number, the quantity as both amounts.
    change(QStringLiteral("Fiyat Değiştirildi !"), [b, price, rate](ServerMethodsClient& proxy, LoginRecordCopy record) {
        proxy.BakiyeFiyatDegistir(std::move(record), 0, b.sirano, b.stokharNo, b.miktar, b.miktar, b.barkod, price,
                                  rate);
    });
}

namespace {

// A modal balances window opens once its list is in; while it is on its way
// the control that asked is marked busy, and it does not open when the list
// cannot be had (reported).
void OpenWhenLoaded(OrderBalancesWindow* window, QWidget* starter, bool maximised)
{
    // Held through a shared pointer so the copied lambda can own it. It is reset first in the
    // callback, so the starter is free again before exec blocks.
    auto mark = std::make_shared<busymark::Mark>(starter);
    // mutable because the lambda resets its own copy of `mark`.
    window->loadBalances([window, mark, maximised](bool loaded) mutable {
        mark.reset();
        if (loaded) {
            if (maximised)
                MaximizeWindow(window);
            else
                window->placeOnScreen();
            // Blocks until the user closes the window; by then the list is already in.
            window->exec();
        }
        // deleteLater runs in every case, so a failed load frees the window without ever showing
        // it.
        window->deleteLater();
    });
}

} // namespace

void ShowOrderBalances(Session& session, QWidget* starter)
{
    // A starter still marked by an earlier request starts nothing, so a double click opens only
    // one window.
    if (busymark::Mark::isMarked(starter))
        return;
    // Parented to the starter's top-level window. The session's own login record selects the
    // customer served now.
    OpenWhenLoaded(new OrderBalancesWindow(session, session.loginRecord(), BalancesOpener::PreviousOrders, starter->window()),
                   starter, false);
}

void ShowCustomerBalances(Session& session, QWidget* starter, qint32 carino)
{
    if (busymark::Mark::isMarked(starter))
        return;
    TSonucBilgisi copy;
    // This copy differs from the session's record only in CARINO. The window copies it again in
    // its constructor, so this local may go away when the function returns.
    copy.copyFrom(session.loginRecord());
    copy.setCARINO(carino);
    OpenWhenLoaded(new OrderBalancesWindow(session, copy, BalancesOpener::Customer, starter->window()), starter, true);
}
