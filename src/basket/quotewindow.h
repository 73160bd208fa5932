#pragma once

#include "basket/quote.h"
#include "frame/gridwindow.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

// "Teklif Hazırla": a price quote for the dealer's own customer from the
// basket's lines (all, or only the selected ones): the customer's name and
// phone, a markup over the dealer's net price for all lines and changeable
// per line, prices with or without KDV, a validity in days and a note.
// "PDF Kaydet" writes the quote into the Documents folder and opens it. The
// dealer's own price is never shown. The last markup and validity are
// remembered per user.
class QuoteWindow : public GridWindow {
    Q_OBJECT
public:
    // `selected` tells which of `lines` are selected in the basket.
    QuoteWindow(Session& session, std::vector<QuoteLine> lines, std::vector<bool> selected, QWidget* parent = nullptr);

    // The lines on the quote now, and their prices.
    const std::vector<QuoteLine>& lines() const { return m_shown; }
    const PricedQuote& priced() const { return m_priced; }
    QuoteDocument document() const;

    // "Satıra Uygula": the per-line markup on the focused line; "Genel Kâr"
    // gives it back the quote's own.
    void onApplyToLineClicked();
    void onOverallMarginClicked();
    // "PDF Kaydet": the saved file's path, empty when it could not be written.
    QString onSavePdfClicked();

    QLineEdit* customerBox = nullptr;
    QLineEdit* phoneBox = nullptr;
    QDoubleSpinBox* marginBox = nullptr;
    QCheckBox* vatIncludedBox = nullptr;
    QCheckBox* selectedOnlyBox = nullptr;
    QSpinBox* validityBox = nullptr;
    QPlainTextEdit* notesBox = nullptr;
    QDoubleSpinBox* lineMarginBox = nullptr;
    QPushButton* applyToLineButton = nullptr;
    QPushButton* overallMarginButton = nullptr;
    QLabel* totalsLabel = nullptr;
    QPushButton* savePdfButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadFirm();
    void reprice();
    int focusedLine() const;
    QString settingsKey(const char* name) const;

    std::vector<QuoteLine> m_all;
    std::vector<bool> m_selected;
    std::vector<QuoteLine> m_shown;
    std::vector<size_t> m_shownIndex; // position in m_all of each shown line
    PricedQuote m_priced;
    QString m_firmName;
    QStringList m_firmAddress;
};
