#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// What the order confirmation summarises.
struct OrderSummary {
    QString kullanici;  // the user's name
    QString cari;       // the customer's name
    QString teslim;     // delivery kind
    QString kargoTuru;  // cargo kind
    QString tutar;      // the grand total of the lines it sends
    int kalem = 0;      // how many lines it sends
    QString kargoFirma; // cargo company
    QString aciklama;   // the order's message
};

// The summary lines joined by "\r\n", each label 11 characters wide so that
// the colons line up in a fixed-pitch font.
QString OrderSummaryText(const OrderSummary& summary);

// The order confirmation "Sipariş Onay": the summary in a fixed-pitch font,
// the question, "Evet" (accepts) and "Hayır" (rejects). Asked again because
// the basket changed, it says so above the summary.
class OrderConfirmationDialog : public QDialog {
    Q_OBJECT
public:
    explicit OrderConfirmationDialog(QWidget* parent = nullptr);

    void setSummary(const QString& text);
    QString summary() const { return m_summary; }
    // "Sepetiniz değişti": the summary is of the basket as it is now.
    void showBasketChanged();

    QLabel* summaryLabel = nullptr;
    QLabel* basketChangedNotice = nullptr;
    QPushButton* yesButton = nullptr;
    QPushButton* noButton = nullptr;

private:
    QString m_summary;
};
