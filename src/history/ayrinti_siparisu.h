#pragma once

#include "frame/gridwindow.h"
#include "server/baglantiu.h"
#include "server/basketitems.h"

#include <functional>
#include <optional>
#include <vector>

class OrderFooterPanel;

// The order detail "Sipariş Ayrıntısı": the lines of one order, its footer
// (state, kinds, cargo, who gave it, both sides' messages and the
// salesperson's note) and its totals, each line with its own VAT.
class Tayrinti_siparis : public GridWindow {
    Q_OBJECT
public:
    using ReorderHandler = std::function<void(const std::vector<OrderedLine>& orderLines)>;

    // With a reorder handler the window offers "Tekrar Sipariş Ver".
    Tayrinti_siparis(Session& session, QWidget* parent = nullptr, ReorderHandler reorder = {});

    // "Tekrar Sipariş Ver": the window closes and hands its lines on.
    void tekrarSiparisClick();

    // The order's lines and footer from the server; false (reported) when
    // they could not be had.
    bool LoadOrderLines(int idno);
    bool LoadOrderFooter(int idno);
    // The totals, then the footer.
    void SepetHesapla();
    void ShowOrderFooter();
    void FitColumnsByWeight();

    // The footer record of the order.
    TSiparisDipAyrinti asagi;

    OrderFooterPanel* footer() const { return m_footer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OrderFooterPanel* m_footer = nullptr;
    ReorderHandler m_reorder;
};

// "Siparişi İncele": the detail window of order `idno`, shown modally; it
// does not open when the lines cannot be loaded.
void ShowOrderDetail(Session& session, QWidget* parent, int idno, Tayrinti_siparis::ReorderHandler reorder = {});

// The lines of order `idno` as the detail window shows them; none (reported)
// when they could not be had.
std::optional<DataTable> FetchOrderLines(Session& session, int idno);
