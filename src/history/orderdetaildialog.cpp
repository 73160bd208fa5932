/*
 * Shows one order in a modal dialog: its lines in a grid with count and sum footers, then a footer
 * panel with the order's record and money totals. A reorder button appears when a handler is
 * given. ShowOrderDetail fetches the lines and the footer record in one server call on a clone of
 * the session and only then builds and runs the dialog. FetchOrderLines makes the same lines call
 * but hands the table to a callback instead. showOrder must be called before exec; it fills the
 * dataset, keeps the footer record, shows the totals and the footer, and sizes the window in that
 * order.
 */
#include "history/orderdetaildialog.h"

#include "frame/busycall.h"
#include "frame/datasetutils.h"
#include "history/orderfooterpanel.h"
#include "history/orderlinecolumns.h"
#include "history/ordertotals.h"
#include "platform/dataset/clientdataset.h"
#include "platform/grid/gridstyle.h"
#include "server/servermethodsclient.h"
#include "server/session.h"

#include <QEvent>
#include <QPushButton>

namespace {

// Margin handed to the grid's weight-based column fitting each time the grid is resized.
constexpr int kWeightMargin = 30;

// Both fetch paths go through here, so the dialog and a direct reorder read the same lines, keyed
// by the customer number from the call's result info and the order id.
DataTable OrderLinesOf(ServerMethodsClient& proxy, const TSonucBilgisi& bilgi, int idno)
{
    return proxy.SiparisAyrintisi2(bilgi.CARINO(), idno);
}

} // namespace

OrderDetailDialog::OrderDetailDialog(Session& session, QWidget* parent, ReorderHandler reorder)
    : GridWindow(session, QStringLiteral("orderDetailDialog"), QStringLiteral("Sipariş Ayrıntısı"), parent),
      m_reorder(std::move(reorder))
{
    GridOptions options;
    options.showFooter = true;
    setUpGrid(QStringLiteral("orderLinesGrid"), QStringLiteral("sepet"), OrderDetailColumns(), options,
              {{QStringLiteral("VERILISTARIHI"), FooterSummary::Kind::Count},
               {QStringLiteral("MIKTAR"), FooterSummary::Kind::Sum},
               {QStringLiteral("KALAN"), FooterSummary::Kind::Sum}});
    grid()->applyGridStyle(GridStyle::skin(QStringLiteral("VS2010")));
    // Lets eventFilter see the grid's resize events and refit the columns.
    grid()->installEventFilter(this);
    m_footer = new OrderFooterPanel(this);
    addBelowGrid(m_footer);
    // Without a handler there is no button; onReorderClicked also returns early in that case.
    if (m_reorder) {
        QPushButton* reorderButton = addButton(QStringLiteral("reorderButton"), QStringLiteral("Tekrar Sipariş Ver"));
        connect(reorderButton, &QPushButton::clicked, this, &OrderDetailDialog::onReorderClicked);
    }
}

void OrderDetailDialog::onReorderClicked()
{
    // An empty order has nothing to reorder, and the window stays open.
    if (!m_reorder || dataSet()->recordCount() == 0)
        return;
    // An empty optional means the lines could not be read; the window then stays open.
    const std::optional<std::vector<OrderedLine>> lines =
        ReadReporting([&] { return OrderedLinesOf(dataSet()->data()); });
    if (!lines)
        return;
    // accept() only ends the modal loop once control returns to it, so the handler still runs
    // while the dialog exists.
    accept();
    m_reorder(*lines);
}

void OrderDetailDialog::showOrder(DataTable lines, const TSiparisDipAyrinti& footer)
{
    FillDataSet(*dataSet(), std::move(lines));
    // Kept in a member so showOrderFooter can show the record again without the server.
    m_footerRecord.copyFrom(footer);
    showOrderTotals();
}

void OrderDetailDialog::showOrderTotals()
{
    // Totals are worked out from the dataset just filled, so they always match the grid.
    m_footer->totals()->showTotals(ComputeOrderTotals(*dataSet()));
    showOrderFooter();
}

void OrderDetailDialog::showOrderFooter()
{
    m_footer->showFooter(m_footerRecord, true);
    sizeToScreen(100, 150);
}

void OrderDetailDialog::fitColumnsByWeight()
{
    grid()->fitColumnsByWeight(kWeightMargin);
}

bool OrderDetailDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the grid refit columns; every event still goes on to the base class.
    if (watched == grid() && event->type() == QEvent::Resize)
        fitColumnsByWeight();
    return GridWindow::eventFilter(watched, event);
}

void FetchOrderLines(Session& session, QWidget* starter, int idno, std::function<void(const DataTable& lines)> then)
{
    CallServerFrom(
        starter, CallTarget::CloneOf(session), {},
        [idno](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) { return OrderLinesOf(proxy, bilgi, idno); },
        [then = std::move(then)](const CallResult<DataTable>& lines) {
            // On a failed call `then` is never run.
            if (lines)
                then(*lines);
        });
}

void ShowOrderDetail(Session& session, QWidget* starter, int idno, OrderDetailDialog::ReorderHandler reorder)
{
    struct Order {
        DataTable lines;
        TSiparisDipAyrinti footer; // empty when the server has none
    };
    CallServerFrom(
        starter, CallTarget::CloneOf(session), {},
        [idno](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
            // The footer starts empty and stays so when the server returns none.
            Order order{OrderLinesOf(proxy, bilgi, idno), {}};
            if (const auto footer = proxy.SiparisAytintisiDip(0, idno))
                order.footer.copyFrom(*footer);
            return order;
        },
        [&session, starter, reorder = std::move(reorder)](CallResult<Order> order) mutable {
            if (!order)
                return;
            // The dialog lives on the stack and exec blocks until it closes; the handler is moved
            // in, which is why the lambda is mutable.
            OrderDetailDialog window(session, starter->window(), std::move(reorder));
            window.showOrder(std::move(order->lines), order->footer);
            window.exec();
        });
}
