#pragma once

#include <QDialog>

#include <QVariant>

#include <functional>
#include <optional>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QToolButton;
class CallsUnderWay;
class ClientDataSet;
class DataGrid;
class DataTable;
class NamedMenu;
class Session;
class ServerMethodsClient;
class TSonucBilgisi;
struct PdfReportRequest;

// Customer selection of a salesperson ("Cari Seçimi"): find a customer by text
// or by the state of its orders, look at its details and choose the customer
// to act for. Choosing writes only CARINO, carikod and CariAdi of the login
// record and closes the window with Accepted (mrOk); every other way of
// closing the window leaves the record unchanged and returns Rejected.
// "Vazgeç" ends the whole program at once.
//
// Openers: construct with the session (kept by reference and outliving the
// window), call showBasketCount() and showStateCounts(), then exec(). Server calls
// run off the main thread on clones of the main connection, the control that
// started one marked busy; a failed call shows its message and leaves the
// grid, the details and the counters as they were. Of lists asked for one
// after the other, the last one asked for is shown.
class CustomerChoiceDialog : public QDialog {
    Q_OBJECT
public:
    explicit CustomerChoiceDialog(Session& session, QWidget* parent = nullptr);
    ~CustomerChoiceDialog() override;

    // Count of customers with a filled basket into the caption of inBasketButton
    // (empty when below 1), when it arrives.
    void showBasketCount();
    // The six order-state counters into the captions of the state buttons
    // ("0" included), when they arrive.
    void showStateCounts();
    // Calls under way; settled() when the last of them has ended.
    bool isBusy() const;

    // Handlers of the window.
    void onSearchBoxKeyPressed(QKeyEvent* event);
    void onListAllClicked();
    void onBasketsClicked();
    void onReceivedClicked();
    void onApprovedClicked();
    void onSeenClicked();
    void onPartlyPreparedClicked();
    void onPreparedClicked();
    void onShippedClicked();
    void onGridFocusedRowChanged();
    void onChooseClicked();
    void onGridDoubleClicked();
    void onCancelClicked();
    // The customer reports as PDF documents (the date dialog first); the first
    // two need a focused customer.
    void onCustomerSummaryTriggered();
    void onPurchasesAndSalesTriggered();
    void onReceivablesDueTriggered();
    // "Bakiyelerini Göster": the open balances of the focused customer.
    void onShowBalancesTriggered();

    // The customers listed now.
    ClientDataSet& customers() const { return *m_customers; }

    // "ı" becomes "i"; nothing else changes.
    static QString replaceDotlessI(const QString& text);

signals:
    void settled();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeOnScreen();
    void buildLayout();
    QToolButton* makeStateButton(const char* name, const QString& hint);
    using CustomerFetch = std::function<DataTable(ServerMethodsClient&, const TSonucBilgisi&)>;
    void searchCustomers(QWidget* starter);
    void listCustomersByState(QWidget* starter, int code);
    // The customers `fetch` answers, the first focused.
    void showCustomers(QWidget* starter, CustomerFetch fetch);
    void startReport(const PdfReportRequest& request);
    bool hasFocusedCustomer() const;
    int focusedCustomerNumber() const; // 0 without one
    std::optional<QVariant> focusedValue(const char* field) const;
    void focusSearchBox();
    void chooseCustomer();
    QString focusedText(const char* field) const;
    void setDetail(const char* label, const QString& text);

    Session& m_session;
    ClientDataSet* m_customers = nullptr;
    CallsUnderWay* m_calls = nullptr;
    quint64 m_listRequest = 0;

public:
    // Controls, named as the rest of the program refers to them.
    QToolButton* listAllButton = nullptr;
    QToolButton* inBasketButton = nullptr;
    QToolButton* receivedButton = nullptr;
    QToolButton* approvedButton = nullptr;
    QToolButton* seenButton = nullptr;
    QToolButton* partlyPreparedButton = nullptr;
    QToolButton* preparedButton = nullptr;
    QToolButton* shippedButton = nullptr;
    QLineEdit* searchBox = nullptr;
    DataGrid* customerGrid = nullptr;
    QSplitter* splitter = nullptr;
    QGroupBox* customerInfo = nullptr;
    QPushButton* chooseButton = nullptr;
    QPushButton* cancelButton = nullptr;
    NamedMenu* gridMenu = nullptr;
};
