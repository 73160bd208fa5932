#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class QPushButton;
class WebBrowser;

// The request-form window: a web page of the distributor (the registration
// request) in the browser control `browser` (inside the window with the
// embedded browser, otherwise in the system's browser with the address shown).
// "Kapat" closes the window (Rejected).
//
// Opener: construct, setWindowTitle(...), navigate(address), exec().
class RequestFormDialog : public QDialog {
    Q_OBJECT
public:
    explicit RequestFormDialog(QWidget* parent = nullptr);
    ~RequestFormDialog() override;

    // Shows the page (embedded, kept to the distributor's hosts), or hands it
    // to the system browser.
    void navigate(const QUrl& address);
    // The address last asked for, encoded.
    QString address() const;

    void onCloseClicked();

    WebBrowser* browser = nullptr;
    QPushButton* closeButton = nullptr;
};
