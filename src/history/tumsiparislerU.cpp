/*
 * Shows a modal grid of order movements for one stock item of the session's current account. The
 * constructor sets up the grid with a footer that counts dates and sums the quantity and remaining
 * columns. ShowAllOrders then adjusts the columns for the customer type and fills the data set
 * from the server. It sizes the window and runs it, and when the fetch fails it shows nothing.
 */
#include "history/tumsiparislerU.h"

#include "frame/datasetutils.h"
#include "history/orderlinecolumns.h"
#include "platform/grid/gridstyle.h"
#include "server/proxim.h"
#include "server/servercall.h"
#include "server/session.h"

#include <QGuiApplication>
#include <QScreen>

Ttumsiparisler::Ttumsiparisler(Session& session, int stokno, QWidget* parent)
    : GridWindow(session, QStringLiteral("tumsiparisler"), QStringLiteral("Sipariş Hareketleri"), parent),
      m_stokno(stokno)
{
    GridOptions options;
    options.showFooter = true;
    setUpGrid(QStringLiteral("cxGrid2"), QStringLiteral("bakiyesepet"), AllOrdersColumns(), options,
              {{QStringLiteral("VERILISTARIHI"), FooterSummary::Kind::Count},
               {QStringLiteral("MIKTAR"), FooterSummary::Kind::Sum},
               {QStringLiteral("KALAN"), FooterSummary::Kind::Sum}});
    grid()->applyGridStyle(GridStyle::skin(QStringLiteral("VS2010")));
}

// Types 1 and 2 reveal the ELDEKI column, type 3 withholds DURUM, and any other type keeps the
// grid's default columns.
void Ttumsiparisler::applyUserType(int musteriTipi)
{
    DataGrid* lines = grid();
    if (musteriTipi == 1 || musteriTipi == 2)
        lines->setColumnVisibility(lines->columnIndex(QStringLiteral("ELDEKI")), ColumnVisibility::Shown);
    if (musteriTipi == 3)
        lines->withholdColumn(lines->columnIndex(QStringLiteral("DURUM")));
}

bool Ttumsiparisler::Getir()
{
    // The account number is read from the session at call time; the stock number is the one given
    // to the constructor.
    const qint32 carino = session().sbilgi().CARINO();
    return CallServer(CallTarget::MainOf(session()), {CallOptions::Open::Plain}, [&](TServerMethods1Client& proxy) {
               FillDataSet(*dataSet(), proxy.TumSiparislerVer(carino, m_stokno));
           })
        .ok();
}

void Ttumsiparisler::Goster()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // On a 1920x1080 screen the window is 1820x930 at (50,50); small screens are floored at
    // 400x300.
    setGeometry(50, 50, qMax(area.width() - 100, 400), qMax(area.height() - 150, 300));
}

void ShowAllOrders(Session& session, QWidget* parent, int stokno)
{
    Ttumsiparisler window(session, stokno, parent);
    window.applyUserType(session.sbilgi().MusteriTipi());
    // When the call fails the window is never sized or shown.
    if (!window.Getir())
        return;
    window.Goster();
    window.exec();
}
