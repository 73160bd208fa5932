#pragma once

#include <QWidget>

class OrderTotalsGroup;
class QLabel;
class QPlainTextEdit;
class TSiparisDipAyrinti;

// Below the lines of an order: the group "Sipariş Bilgileri" (state, delivery
// kind, cargo kind, cargo, who gave it), the customer's message ("Mesajınız:"),
// the note of whoever took the order ("Siparişi Alanın Notu:") and the totals.
// The two text boxes can be typed in; nothing typed is sent anywhere.
class OrderFooterPanel : public QWidget {
    Q_OBJECT
public:
    explicit OrderFooterPanel(QWidget* parent = nullptr);

    OrderTotalsGroup* totals() const { return m_totals; }

    // Fills the footer from the record; with `salespersonNote` a non-blank
    // note of the salesperson follows the taker's note after a separator.
    void showFooter(const TSiparisDipAyrinti& asagi, bool salespersonNote);

private:
    QLabel* _sipdurun = nullptr;
    QLabel* _teslimcinsi = nullptr;
    QLabel* _kargocinsi = nullptr;
    QLabel* _kargo = nullptr;
    QLabel* _veren = nullptr;
    QPlainTextEdit* _sizin = nullptr;
    QPlainTextEdit* _bizim = nullptr;
    OrderTotalsGroup* m_totals = nullptr;
};
