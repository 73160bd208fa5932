/*
 * Lists one customer's open order balances in a grid, with a legend strip, a panel holding the
 * focused line's order footer, and totals over all lines. The constructor copies the login record
 * and builds the grid, context menu and panels; setUp then adapts the columns and the window's
 * form to the user kind and the opener. BakiyeAlalim refills the grid and recomputes the totals,
 * and each change of the focused row fetches that line's order footer. The three menu entries read
 * the focused row, ask for confirmation or new values, send one server call and fetch the list
 * again when the call succeeds.
 */
#include "history/bakiyesiparisleru.h"

#include "frame/datasetutils.h"
#include "frame/legendstrip.h"
#include "history/bakiyedegistiru.h"
#include "history/fiyatdegistiru.h"
#include "history/orderfooterpanel.h"
#include "history/orderlinecolumns.h"
#include "history/ordertotals.h"
#include "platform/dataset/clientdataset.h"
#include "platform/widgets/messagedialog.h"
#include "platform/widgets/namedmenu.h"
#include "platform/widgets/windowplacement.h"
#include "server/proxim.h"
#include "server/servercall.h"
#include "server/session.h"

#include <QAction>
#include <QEvent>
#include <QPushButton>
#include <QScreen>

namespace {

// Screens no wider than this get a best fit instead of weighted column widths.
constexpr int kNarrowScreenWidth = 1152;
constexpr int kWeightMargin = 30;

// The window opens the main connection with one attempt; every failure is told once.
const CallOptions kPlainOpen{CallOptions::Open::Plain};

// The line of the focused row, as the three changes read it.
struct FocusedBalance {
    int stokno = 0, sirano = 0, stokharNo = 0;
    double miktar = 0, kalan = 0;
    QString barkod;
};

// Missing fields read as an empty string, 0.0 or 0, so a line without e.g. BARKOD still goes to
// the server with an empty barcode.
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

} // namespace

Tbakiyesiparisler::Tbakiyesiparisler(Session& session, const TSonucBilgisi& bilgi, BalancesOpener opener,
                                     QWidget* parent)
    : GridWindow(session, QStringLiteral("bakiyesiparisler"), QStringLiteral("Bakiye Siparişler"), parent)
{
    // The window works on its own copy of the record: setUp and every server call read m_bilgi,
    // not the session.
    m_bilgi.Kopyala(bilgi);
    GridOptions options;
    options.showFooter = true;
    setUpGrid(QStringLiteral("cxGrid2"), QStringLiteral("bakiyesepet"), BalanceColumns(), options,
              {{QStringLiteral("VERILISTARIHI"), FooterSummary::Kind::Count},
               {QStringLiteral("MIKTAR"), FooterSummary::Kind::Sum},
               {QStringLiteral("KALAN"), FooterSummary::Kind::Sum}});
    grid()->installEventFilter(this);
    connect(grid(), &DataGrid::focusedRowChanged, this, &Tbakiyesiparisler::cxGridDBTableView1FocusedRecordChanged);

    NamedMenu* menu = createContextMenu(QStringLiteral("popbakiye"));
    menu->addEntry(QStringLiteral("B1"), QStringLiteral("Bakiyeyi Sil"), [this] { B1Click(); });
    menu->addSeparator();
    menu->addEntry(QStringLiteral("B2"), QStringLiteral("Bakiye Değiştir"), [this] { B2Click(); });
    menu->addSeparator();
    F1 = menu->addEntry(QStringLiteral("F1"), QStringLiteral("Fiyat Değiştir"), [this] { F1Click(); });
    // Hidden until setUp finds a user of kind 2.
    F1->setVisible(false);

    // This window knows no code 6 ("Az var").
    addBelowGrid(CreateLegendStrip(this, QStringLiteral("bakiyelegend"), {1, 2, 3, 5, 4, 0}));
    m_footer = new OrderFooterPanel(this);
    addBelowGrid(m_footer);
    // setUp runs last because it needs the grid's columns and the F1 entry.
    setUp(opener);
}

Tbakiyesiparisler::~Tbakiyesiparisler() = default;

void Tbakiyesiparisler::setUp(BalancesOpener opener)
{
    DataGrid* lines = grid();
    const int kind = m_bilgi.MusteriTipi();
    // offer switches one named column to Shown.
    auto offer = [lines](const char* field) {
        lines->setColumnVisibility(lines->columnIndex(QString::fromLatin1(field)), ColumnVisibility::Shown);
    };
    if (kind == 2) {
        offer("ILKFIYAT");
        F1->setVisible(true);
    }
    const bool salesperson = kind == 1 || kind == 2;
    // Kind 0 opened from the customer window gets ELDEKI, ALINANSIPARIS and VERILENSIPARIS. Kind 1
    // opened from "Sipariş Bakiyeleriniz" gets only ELDEKI. Kind 0 opened in the tab gets none of
    // them.
    if (opener == BalancesOpener::Customer || salesperson) {
        offer("ELDEKI");
        if (opener != BalancesOpener::PreviousOrders) {
            offer("ALINANSIPARIS");
            offer("VERILENSIPARIS");
        }
    }
    // Kind 3 loses DURUM unless the customer window opened the list.
    if (kind == 3 && opener != BalancesOpener::Customer)
        lines->withholdColumn(lines->columnIndex(QStringLiteral("DURUM")));
    if (opener == BalancesOpener::Tab) {
        setWindowFlags(Qt::Widget); // a part of the tab: no frame, no "Kapat"
        closeButton()->hide();
    }
}

bool Tbakiyesiparisler::BakiyeAlalim()
{
    const qint32 carino = m_bilgi.CARINO();
    // One connect attempt; on failure the grid and the totals stay as they were.
    if (!CallServer(CallTarget::MainOf(session()), kPlainOpen,
                    [&](TServerMethods1Client& proxy) { FillDataSet(*dataSet(), proxy.BakiyelerVer2(carino)); }))
        return false;
    ComputeBalanceTotals();
    return true;
}

void Tbakiyesiparisler::ComputeBalanceTotals()
{
    m_footer->totals()->showTotals(ComputeOrderTotals(*dataSet()));
    ShowBalanceFooter();
}

void Tbakiyesiparisler::ShowBalanceFooter()
{
    m_footer->showFooter(asagi, false);
}

bool Tbakiyesiparisler::LoadBalanceOrderFooter(int idno)
{
    return CallServer(CallTarget::MainOf(session()), kPlainOpen, [&](TServerMethods1Client& proxy) {
               // The first argument is passed as 0; an empty answer keeps the previous asagi.
               if (const auto footer = proxy.SiparisAytintisiDip(0, idno))
                   asagi.Kopyala(*footer);
           })
        .ok();
}

void Tbakiyesiparisler::cxGridDBTableView1FocusedRecordChanged()
{
    const std::optional<QVariant> idno = grid()->focusedValue(QStringLiteral("IDNO"));
    // An empty grid or a row without IDNO keeps the footer shown so far, and so does a failed
    // footer call.
    if (!idno || !idno->isValid())
        return;
    if (LoadBalanceOrderFooter(idno->toInt()))
        ShowBalanceFooter();
}

void Tbakiyesiparisler::FitBalanceColumns()
{
    const QScreen* screen = this->screen();
    // On a 1920-wide screen the columns get weighted widths with a margin of 30. On a 1152-wide
    // screen, or with no screen, they get a best fit.
    if (screen && screen->geometry().width() > kNarrowScreenWidth)
        grid()->fitColumnsByWeight(kWeightMargin);
    else
        grid()->bestFit();
}

bool Tbakiyesiparisler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid() && event->type() == QEvent::Resize)
        FitBalanceColumns(); // cxGrid2Resize
    return GridWindow::eventFilter(watched, event);
}

void Tbakiyesiparisler::Goster()
{
    sizeToScreen(100, 150);
}

void Tbakiyesiparisler::B1Click()
{
    // With no focused row there is nothing to delete.
    if (grid()->focusedRow() < 0)
        return;
    const ClientDataSet& line = *dataSet();
    // The line is read from the data set's current record before the question is asked.
    const FocusedBalance b{Whole(line, "STOK_STOKNO"), Whole(line, "SIRANO"), Whole(line, "STOKHAR_NO"),
                           Number(line, "MIKTAR"), Number(line, "KALAN"), Text(line, "BARKOD")};
    // No is the default button, so pressing Enter keeps the balance.
    if (ShowMessageDialog(QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?"), MsgDlgType::Confirmation,
                          mbYes | mbNo, mbNo) != mrYes)
        return;
    // DeleteBalance
    if (CallServer(CallTarget::MainOf(session()), kPlainOpen, [&](TServerMethods1Client& proxy) {
            // The stock number, sequence number, movement number, both amounts and the barcode go
            // with a copy of the login record. The list is fetched again only when the call
            // succeeds.
            proxy.BakiyeDuzenle(CopyLoginRecord(m_bilgi), b.stokno, b.sirano, b.stokharNo, b.miktar, b.kalan, b.barkod);
        }))
        BakiyeAlalim();
}

void Tbakiyesiparisler::B2Click()
{
    if (grid()->focusedRow() < 0)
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
    // Unlike deleting, Yes is the default here.
    if (ShowMessageDialog(QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"), MsgDlgType::Confirmation,
                          mbYes | mbNo, mbYes) != mrYes)
        return;
    Tbakiyedegistir dialog(this);
    dialog.showLine(shown, m_bilgi.MusteriTipi());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The server is called only after the dialog was accepted.
    const double quantity = dialog.newBalance();
    // ChangeBalance: both quantities carry the new value.
    if (!CallServer(CallTarget::MainOf(session()), kPlainOpen, [&](TServerMethods1Client& proxy) {
            proxy.BakiyeDegistir(CopyLoginRecord(m_bilgi), b.stokno, b.sirano, b.stokharNo, quantity, quantity,
                                 b.barkod);
        }))
        return;
    BakiyeAlalim();
    ShowMessageDialog(QStringLiteral("Bakiye Değiştirildi !"), MsgDlgType::Information, mbOK, mbOK);
}

void Tbakiyesiparisler::F1Click()
{
    if (grid()->focusedRow() < 0)
        return;
    const ClientDataSet& line = *dataSet();
    // The stock number is not read for a price change and goes as 0.
    const FocusedBalance b{0, Whole(line, "SIRANO"), Whole(line, "STOKHAR_NO"), Number(line, "MIKTAR"),
                           Number(line, "KALAN"), Text(line, "BARKOD")};
    Tfiyatdegistir dialog(this);
    dialog.setValues(Number(line, "BIRIMFIYAT"), Number(line, "INDIRIMORANI1"), Number(line, "KDV"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const double price = dialog.fiyat(), rate = dialog.iskonto();
    // ChangePrice: no stock number, the quantity as both amounts.
    if (!CallServer(CallTarget::MainOf(session()), kPlainOpen, [&](TServerMethods1Client& proxy) {
            proxy.BakiyeFiyatDegistir(CopyLoginRecord(m_bilgi), 0, b.sirano, b.stokharNo, b.miktar, b.miktar, b.barkod,
                                      price, rate);
        }))
        return;
    // The list is fetched again, and the message shown, only after a successful call.
    BakiyeAlalim();
    ShowMessageDialog(QStringLiteral("Fiyat Değiştirildi !"), MsgDlgType::Information, mbOK, mbOK);
}

void ShowOrderBalances(Session& session, QWidget* parent)
{
    Tbakiyesiparisler window(session, session.sbilgi(), BalancesOpener::PreviousOrders, parent);
    // When the first fetch fails, no window is shown.
    if (!window.BakiyeAlalim())
        return;
    window.Goster();
    window.exec();
}

void ShowCustomerBalances(Session& session, QWidget* parent, qint32 carino)
{
    // setUp and every change in this window then act for the given customer number.
    TSonucBilgisi copy;
    copy.Kopyala(session.sbilgi());
    copy.setCARINO(carino);
    Tbakiyesiparisler window(session, copy, BalancesOpener::Customer, parent);
    if (!window.BakiyeAlalim())
        return;
    MaximizeWindow(&window);
    window.exec();
}
