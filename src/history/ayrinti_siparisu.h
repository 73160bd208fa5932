#pragma once

#include "frame/gridwindow.h"
#include "server/baglantiu.h"

class OrderFooterPanel;

// The order detail "Sipariş Ayrıntısı": the lines of one order, its footer
// (state, kinds, cargo, who gave it, both sides' messages and the
// salesperson's note) and its totals with the fixed 18 % VAT.
class Tayrinti_siparis : public GridWindow {
    Q_OBJECT
public:
    Tayrinti_siparis(Session& session, QWidget* parent = nullptr);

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
};

// "Siparişi İncele": the detail window of order `idno`, shown modally; it
// does not open when the lines cannot be loaded.
void ShowOrderDetail(Session& session, QWidget* parent, int idno);
