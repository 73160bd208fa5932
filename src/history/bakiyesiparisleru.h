#pragma once

#include "frame/gridwindow.h"
#include "server/baglantiu.h"

class OrderFooterPanel;
class QAction;

// Who opened the balances, which decides the window's form and columns.
enum class BalancesOpener {
    Tab,            // embedded in the tab "Bakiyeler"
    PreviousOrders, // "Sipariş Bakiyeleriniz", modal
    Customer,       // "Bakiyelerini Göster" of the customer window, modal and maximised
};

// "Bakiye Siparişler": the open balances of one customer, line by line, with
// the footer of the focused line's order and the totals of all lines. A
// balance can be deleted or replaced by a new quantity; a salesperson of
// kind 2 can change a line's unit price and discount. Every change is sent at
// once and the list fetched again.
class Tbakiyesiparisler : public GridWindow {
    Q_OBJECT
public:
    // `bilgi` selects the customer by its CARINO; the window keeps its own copy.
    Tbakiyesiparisler(Session& session, const TSonucBilgisi& bilgi, BalancesOpener opener, QWidget* parent = nullptr);
    ~Tbakiyesiparisler() override;

    // The balances from the server, then the totals and the footer; false
    // (reported) when they could not be had.
    bool BakiyeAlalim();
    void ComputeBalanceTotals();
    void ShowBalanceFooter();
    void cxGridDBTableView1FocusedRecordChanged();
    void FitBalanceColumns();
    void Goster();

    // "Bakiyeyi Sil", "Bakiye Değiştir", "Fiyat Değiştir".
    void B1Click();
    void B2Click();
    void F1Click();

    const TSonucBilgisi& bilgi() const { return m_bilgi; }
    TSiparisDipAyrinti asagi;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUp(BalancesOpener opener);
    bool LoadBalanceOrderFooter(int idno);

    TSonucBilgisi m_bilgi;
    OrderFooterPanel* m_footer = nullptr;
    QAction* F1 = nullptr;
};

// "Sipariş Bakiyeleriniz": the balances of the customer served now, modal.
void ShowOrderBalances(Session& session, QWidget* parent);
// "Bakiyelerini Göster": the balances of another customer, modal and
// maximised, on a copy of the login record; the session's stays as it is.
void ShowCustomerBalances(Session& session, QWidget* parent, qint32 carino);
