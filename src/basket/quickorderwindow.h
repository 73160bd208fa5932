#pragma once

#include "frame/gridwindow.h"

class Session;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QuickOrder;

// "Hızlı Sipariş": the dealer pastes or types part codes with quantities, or
// opens a CSV or .xlsx list; every line is looked up and shown with the item
// it matched (or why it did not), and "Sepete Ekle" puts the matched lines
// into the basket (its order tells when the basket is to be loaded again).
// Lines that did not match stay in the window.
class QuickOrderWindow : public GridWindow {
    Q_OBJECT
public:
    explicit QuickOrderWindow(Session& session, QWidget* parent = nullptr);
    ~QuickOrderWindow() override;

    QuickOrder& order() const { return *m_order; }

    // "Listeye Ekle": the text of the box becomes lines; the box is emptied.
    void onAddToListClicked();
    // "Dosya Aç": a CSV or .xlsx file through the file dialog.
    void onOpenFileClicked();
    bool openFile(const QString& path);
    // "Sepete Ekle".
    void onAddToBasketClicked();
    // "Temizle": every line goes.
    void onClearListClicked();
    // "Eşleşme Seç" and the double click on a line with several items.
    void onChooseMatchTriggered();
    void onDeleteRowTriggered();
    // "Okuyucu Modu": a barcode scanner types a code and Enter into `scannerBox`;
    // each code becomes a line of one piece (or one more) at once.
    void setScannerMode(bool on);
    void scanned();

    QPlainTextEdit* pasteBox = nullptr;
    QPushButton* addToListButton = nullptr;
    QPushButton* openFileButton = nullptr;
    QPushButton* clearListButton = nullptr;
    QPushButton* addToBasketButton = nullptr;
    QProgressBar* progressBar = nullptr;
    QLabel* summaryLabel = nullptr;
    QCheckBox* scannerModeBox = nullptr;
    QLineEdit* scannerBox = nullptr;
    QLabel* scanResultLabel = nullptr; // what the last scan found, in words

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showEntries();
    void updateControls();
    int focusedEntry() const;
    // Says (and shows in a short flash) what became of the scans still open.
    void reportScans();
    void flash(bool found);

    QuickOrder* m_order = nullptr;
    QStringList m_openScans; // scanned codes whose lookup has not answered yet
};
