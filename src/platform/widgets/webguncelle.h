#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class EmbeddedView;
class QLabel;

// The browser control of the program: a web page inside the window when the
// program is built with the embedded browser (Qt WebEngine); otherwise the
// page is handed to the system's browser and the control shows its address.
// The embedded browser (and the browser processes behind it) is made when the
// control shows its first page, never before. UserAgent, when set, replaces
// the browser's own user-agent text for this control's pages only; empty (the
// default) keeps the browser's own.
class WebBrowser : public QWidget {
    Q_OBJECT
public:
    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    // Whether pages show inside the program: the browser module is there and
    // loads (it is loaded, with the browser engine, on the first call).
    static bool isEmbedded();
    // Before the application object is made: the embedded browser draws with
    // a graphics context shared with the windows. Its sandbox cannot start for
    // the root user: for root it is turned off, and that is said in one line on
    // standard error.
    static void prepareApplication();
    // Whether this control has made its embedded browser yet.
    bool hasBrowser() const;

    // Shows the page at the address as written (what must be encoded is
    // encoded on the way out).
    void navigate(const QString& address);
    // The address last asked for, as written.
    const QString& address() const { return m_address; }

    const QString& UserAgent() const { return FUserAgent; }
    void setUserAgent(const QString& userAgent);

    // The page's title, and its text through `done` (empty without the
    // embedded browser).
    QString title() const;
    void toPlainText(std::function<void(const QString&)> done) const;

signals:
    // A page has loaded (ok) or failed to.
    void loadFinished(bool ok);

private:
    // The embedded view, made on first use; none without the browser module.
    EmbeddedView* embedded();

    QString m_address;
    QString FUserAgent;
    EmbeddedView* m_embedded = nullptr;
    QLabel* m_note = nullptr;
};
