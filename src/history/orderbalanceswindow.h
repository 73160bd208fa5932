#pragma once

#include "frame/gridwindow.h"
#include "platform/widgets/busymark.h"
#include "server/records.h"
#include "server/servermethodsclient.h"

#include <functional>
#include <optional>

class CallsUnderWay;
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
class OrderBalancesWindow : public GridWindow {
    Q_OBJECT
public:
    // `bilgi` selects the customer by its CARINO; the window keeps its own copy.
    OrderBalancesWindow(Session& session, const TSonucBilgisi& bilgi, BalancesOpener opener, QWidget* parent = nullptr);
    ~OrderBalancesWindow() override;

    // The balances fetched off the main thread, the list marked busy, then
    // the totals and the footer; `then(loaded)` afterwards. Of loads asked
    // for one after the other, the last one asked for is shown. A failure is
    // reported and leaves the list as it was.
    void loadBalances(std::function<void(bool loaded)> then = {});
    // Calls under way (a load, a change, a footer).
    bool isBusy() const;
    CallsUnderWay* calls() const { return m_calls; }
    void computeBalanceTotals();
    void showBalanceFooter();
    void onGridFocusedRowChanged();
    void fitBalanceColumns();
    void placeOnScreen();

    // "Bakiyeyi Sil", "Bakiye Değiştir", "Fiyat Değiştir".
    void onDeleteBalanceTriggered();
    void onChangeBalanceTriggered();
    void onChangePriceTriggered();

    const TSonucBilgisi& bilgi() const { return m_user; }
    TSiparisDipAyrinti m_footerRecord;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUp(BalancesOpener opener);
    // Sends a change of the focused line, then fetches the list again and
    // shows `done` (when not empty).
    void change(const QString& done, std::function<void(ServerMethodsClient&, LoginRecordCopy)> send);

    TSonucBilgisi m_user;
    CallsUnderWay* m_calls = nullptr;
    std::optional<busymark::Mark> m_loadMark;
    quint64 m_loadRequest = 0;
    quint64 m_footerRequest = 0;
    OrderFooterPanel* m_footer = nullptr;
    QAction* changePriceEntry = nullptr;
};

// "Sipariş Bakiyeleriniz": the balances of the customer served now, modal,
// once they are in; `starter` is marked busy meanwhile.
void ShowOrderBalances(Session& session, QWidget* starter);
// "Bakiyelerini Göster": the balances of another customer, modal and
// maximised, on a copy of the login record; the session's stays as it is.
void ShowCustomerBalances(Session& session, QWidget* starter, qint32 carino);
