/*
 * Shows the order lines of the logged-in customer, or of one stock item, in a modal grid window.
 * Its footer counts the dates and sums MIKTAR and KALAN. ShowAllOrders fetches the lines through a
 * clone of the session's connection. Only when they arrive does it build the window, apply the
 * user kind's columns, fill the grid, size the window and run it. The window keeps the stock
 * number it was built for.
 */
#include "history/allorderswindow.h"

#include "frame/busycall.h"
#include "frame/datasetutils.h"
#include "history/orderlinecolumns.h"
#include "platform/grid/gridstyle.h"
#include "server/servermethodsclient.h"
#include "server/session.h"

#include <QGuiApplication>
#include <QScreen>

AllOrdersWindow::AllOrdersWindow(Session& session, int stokno, QWidget* parent)
    : GridWindow(session, QStringLiteral("allOrdersWindow"), QStringLiteral("Sipariş Hareketleri"), parent),
      m_stokno(stokno)
{
    GridOptions options;
    options.showFooter = true;
    setUpGrid(QStringLiteral("orderLinesGrid"), QStringLiteral("bakiyesepet"), AllOrdersColumns(), options,
              {{QStringLiteral("VERILISTARIHI"), FooterSummary::Kind::Count},
               {QStringLiteral("MIKTAR"), FooterSummary::Kind::Sum},
               {QStringLiteral("KALAN"), FooterSummary::Kind::Sum}});
    grid()->applyGridStyle(GridStyle::skin(QStringLiteral("VS2010")));
}

// Only kinds 1 and 2 get ELDEKI shown and only kind 3 loses DURUM; every other kind keeps the
// grid's column defaults.
void AllOrdersWindow::applyUserType(int musteriTipi)
{
    DataGrid* lines = grid();
    if (musteriTipi == 1 || musteriTipi == 2)
        lines->setColumnVisibility(lines->columnIndex(QStringLiteral("ELDEKI")), ColumnVisibility::Shown);
    if (musteriTipi == 3)
        lines->withholdColumn(lines->columnIndex(QStringLiteral("DURUM")));
}

void AllOrdersWindow::showLines(DataTable lines)
{
    FillDataSet(*dataSet(), std::move(lines));
}

void AllOrdersWindow::placeOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // The window sits 50 pixels from the left and top edges and is 100 pixels narrower and 150
    // pixels lower than the screen, but never under 400 by 300. A 1920×1080 screen gives 1820×930;
    // a 450×400 screen gives 400×300.
    setGeometry(50, 50, qMax(area.width() - 100, 400), qMax(area.height() - 150, 300));
}

void ShowAllOrders(Session& session, QWidget* starter, int stokno)
{
    // The customer number is read here and captured by value for the call, together with the stock
    // number; stokno 0 is passed on unchanged.
    const qint32 carino = session.loginRecord().CARINO();
    CallServerFrom(
        starter, CallTarget::CloneOf(session), {CallOptions::Open::Plain},
        [carino, stokno](ServerMethodsClient& proxy) { return proxy.TumSiparislerVer(carino, stokno); },
        [&session, starter, stokno](CallResult<DataTable> lines) {
            // A failed call leaves the result empty and no window is built.
            if (!lines)
                return;
            AllOrdersWindow window(session, stokno, starter->window());
            window.applyUserType(session.loginRecord().MusteriTipi());
            window.showLines(std::move(*lines));
            window.placeOnScreen();
            window.exec();
        });
}
