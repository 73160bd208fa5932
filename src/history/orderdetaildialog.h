#pragma once

#include "frame/gridwindow.h"
#include "server/records.h"
#include "server/basketitems.h"

#include <functional>
#include <optional>
#include <vector>

class OrderFooterPanel;

// The order detail "Sipariş Ayrıntısı": the lines of one order, its footer
// (state, kinds, cargo, who gave it, both sides' messages and the
// salesperson's note) and its totals, each line with its own VAT.
class OrderDetailDialog : public GridWindow {
    Q_OBJECT
public:
    using ReorderHandler = std::function<void(const std::vector<OrderedLine>& orderLines)>;

    // With a reorder handler the window offers "Tekrar Sipariş Ver".
    OrderDetailDialog(Session& session, QWidget* parent = nullptr, ReorderHandler reorder = {});

    // "Tekrar Sipariş Ver": the window closes and hands its lines on.
    void onReorderClicked();

    // The order's lines and footer record as the server sent them, the
    // totals and the footer shown.
    void showOrder(DataTable lines, const TSiparisDipAyrinti& footer);
    // The totals, then the footer.
    void showOrderTotals();
    void showOrderFooter();
    void fitColumnsByWeight();

    // The footer record of the order.
    TSiparisDipAyrinti m_footerRecord;

    OrderFooterPanel* footer() const { return m_footer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OrderFooterPanel* m_footer = nullptr;
    ReorderHandler m_reorder;
};

// "Siparişi İncele": the lines and footer of order `idno` fetched off the
// main thread while `starter` is marked busy, then its detail window shown
// modally over the starter's window; it does not open when they cannot be had
// (reported).
void ShowOrderDetail(Session& session, QWidget* starter, int idno, OrderDetailDialog::ReorderHandler reorder = {});
// The lines of order `idno` as the detail window shows them, fetched the same
// way and handed to `then`; `then` is not called when they cannot be had
// (reported).
void FetchOrderLines(Session& session, QWidget* starter, int idno, std::function<void(const DataTable& lines)> then);
