#pragma once

#include "basket/ordersend.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class BasketTotalsBlock;
class ClientDataSet;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class Session;

// The lower panel of the basket tab: the delivery kind ("Teslim Durumu"), the
// cargo kind ("Kargo Türleri") and company ("Kargo") the server offers, the
// order's message ("Mesaj") with the basket totals beside it, and "Gönder",
// which confirms and sends the selected basket lines as an order. "Excel
// Kaydet" sits below "Gönder" and belongs to the basket.
class OrderPanel : public QWidget {
    Q_OBJECT
public:
    // `sepet` is the basket the order is sent from; `window` the parent of
    // the confirmation.
    OrderPanel(Session& session, ClientDataSet& sepet, QWidget* window, QWidget* parent = nullptr);

    BasketTotalsBlock* totals() const { return m_totals; }

    // Fills the delivery and cargo kinds (the second delivery kind chosen, no
    // cargo kind); the lists keep what they had when the server cannot be reached.
    void loadDeliveryAndCargoKinds();
    bool isLoadingKinds() const { return m_kindsLoading; }
    void onCargoKindClicked();
    void loadCargoCompanies(int kind);
    void onCargoCompanyChanged();
    // "Gönder": the checks, the confirmation, the order, sent in the
    // background exactly as confirmed; a basket that changed meanwhile is
    // shown and asked about again.
    void onSendClicked();

signals:
    // The basket changed on the server (an order was sent, or may have been,
    // or somebody else changed it).
    void basketChanged();
    // A send has ended, however it ended.
    void orderSendFinished(OrderSendResult::Outcome outcome);
    // "Excel Kaydet".
    void exportRequested();
    // The delivery and cargo kinds are in; the companies of a cargo kind are in.
    void kindsLoaded();
    void companiesLoaded();

private:
    void orderTabs();
    // Shows the confirmation of these lines; on "Evet" sends them.
    void confirmAndSend(const std::vector<ConfirmedLine>& lines, const MoneyTotals& totals, const OrderChoices& choices,
                        bool basketChanged);
    void finishSend(const OrderSendResult& result, const OrderChoices& choices);
    void setSending(bool sending);

    QGroupBox* deliveryBox = nullptr;
    QGroupBox* cargoBox = nullptr;
    QButtonGroup* m_deliveryKinds = nullptr;
    QButtonGroup* m_cargoKinds = nullptr;
    QComboBox* cargoCompanyBox = nullptr;
    QLabel* cargoWarning = nullptr;
    QPlainTextEdit* messageEdit = nullptr;
    BasketTotalsBlock* m_totals = nullptr;
    QPushButton* sendButton = nullptr;
    QPushButton* exportButton = nullptr;
    ClientDataSet* kargo = nullptr;

    Session& m_session;
    ClientDataSet& m_sepet;
    QWidget* m_window;
    int m_companiesAsked = 0;
    bool m_kindsLoading = false;
    std::optional<int> m_cargoChosenWhileLoading;
};
