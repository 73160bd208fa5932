/*
 * Shows one order in a modal grid window: its lines, a footer counting dates and summing
 * quantities, a panel with the server's footer record and the totals computed from the lines, and
 * an optional reorder button. ShowOrderDetail loads the lines, then the footer, then computes the
 * totals and shows the footer before running the window, because the totals are read from the
 * loaded lines. Each resize of the grid refits the columns by weight. FetchOrderLines sends the
 * same lines request without building a window.
 */
#include "history/ayrinti_siparisu.h"

#include "frame/datasetutils.h"
#include "history/orderfooterpanel.h"
#include "history/orderlinecolumns.h"
#include "history/ordertotals.h"
#include "platform/dataset/clientdataset.h"
#include "platform/grid/gridstyle.h"
#include "server/proxim.h"
#include "server/servercall.h"
#include "server/session.h"

#include <QEvent>
#include <QPushButton>

namespace {

constexpr int kWeightMargin = 30;

// The customer is the CARINO of the login record handed to the call, so the window and
// FetchOrderLines ask for the lines in the same way.
DataTable OrderLinesOf(TServerMethods1Client& proxy, const TSonucBilgisi& bilgi, int idno)
{
    return proxy.SiparisAyrintisi2(bilgi.CARINO(), idno);
}

} // namespace

Tayrinti_siparis::Tayrinti_siparis(Session& session, QWidget* parent, ReorderHandler reorder)
    : GridWindow(session, QStringLiteral("ayrinti_siparis"), QStringLiteral("Sipariş Ayrıntısı"), parent),
      m_reorder(std::move(reorder))
{
    GridOptions options;
    options.showFooter = true;
    setUpGrid(QStringLiteral("cxGrid2"), QStringLiteral("sepet"), OrderDetailColumns(), options,
              {{QStringLiteral("VERILISTARIHI"), FooterSummary::Kind::Count},
               {QStringLiteral("MIKTAR"), FooterSummary::Kind::Sum},
               {QStringLiteral("KALAN"), FooterSummary::Kind::Sum}});
    grid()->applyGridStyle(GridStyle::skin(QStringLiteral("VS2010")));
    grid()->installEventFilter(this);
    m_footer = new OrderFooterPanel(this);
    addBelowGrid(m_footer);
    // Without a handler no button is added, and tekrarSiparisClick returns at once if it is
    // reached another way.
    if (m_reorder) {
        QPushButton* tekrarSiparis = addButton(QStringLiteral("tekrarSiparis"), QStringLiteral("Tekrar Sipariş Ver"));
        connect(tekrarSiparis, &QPushButton::clicked, this, &Tayrinti_siparis::tekrarSiparisClick);
    }
}

void Tayrinti_siparis::tekrarSiparisClick()
{
    // An empty grid hands nothing on and the window stays open.
    if (!m_reorder || dataSet()->recordCount() == 0)
        return;
    const std::optional<std::vector<OrderedLine>> lines =
        ReadReporting([&] { return OrderedLinesOf(dataSet()->data()); });
    // When the lines cannot be read, the window stays open and the handler is not called.
    if (!lines)
        return;
    // The lines were already copied out of the data set, so the handler gets them after the dialog
    // has been accepted.
    accept();
    m_reorder(*lines);
}

bool Tayrinti_siparis::LoadOrderLines(int idno)
{
    return CallServer(CallTarget::MainOf(session()), {}, [&](TServerMethods1Client& proxy, const TSonucBilgisi& bilgi) {
               FillDataSet(*dataSet(), OrderLinesOf(proxy, bilgi, idno));
           })
        .ok();
}

bool Tayrinti_siparis::LoadOrderFooter(int idno)
{
    return CallServer(CallTarget::MainOf(session()), {}, [&](TServerMethods1Client& proxy) {
               // The first argument is passed as 0. An empty answer leaves asagi as it was, and
               // the call still counts as a success.
               if (const auto footer = proxy.SiparisAytintisiDip(0, idno))
                   asagi.Kopyala(*footer);
           })
        .ok();
}

void Tayrinti_siparis::SepetHesapla()
{
    // The totals are computed from the rows in the data set, so LoadOrderLines must run first.
    m_footer->totals()->showTotals(ComputeOrderTotals(*dataSet()));
    ShowOrderFooter();
}

void Tayrinti_siparis::ShowOrderFooter()
{
    m_footer->showFooter(asagi, true);
    sizeToScreen(100, 150);
}

void Tayrinti_siparis::FitColumnsByWeight()
{
    grid()->fitColumnsByWeight(kWeightMargin);
}

bool Tayrinti_siparis::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid() && event->type() == QEvent::Resize)
        FitColumnsByWeight(); // cxGrid2Resize
    return GridWindow::eventFilter(watched, event);
}

std::optional<DataTable> FetchOrderLines(Session& session, int idno)
{
    CallResult<DataTable> lines =
        CallServer(CallTarget::MainOf(session), {}, [&](TServerMethods1Client& proxy, const TSonucBilgisi& bilgi) {
            return OrderLinesOf(proxy, bilgi, idno);
        });
    if (!lines)
        return std::nullopt;
    return std::move(*lines);
}

void ShowOrderDetail(Session& session, QWidget* parent, int idno, Tayrinti_siparis::ReorderHandler reorder)
{
    Tayrinti_siparis window(session, parent, std::move(reorder));
    if (!window.LoadOrderLines(idno))
        return;
    window.LoadOrderFooter(idno); // without it the footer stays empty
    window.SepetHesapla();
    window.exec();
}
