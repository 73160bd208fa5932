#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class EmbeddedView;
class QLabel;

// The browser control of the program: a web page inside the window when the
// program is built with the embedded browser (Qt WebEngine); otherwise the
// page is handed to the system's browser and the control shows its address.
// Pages come over https only (plain http on loopback aside, for the demo);
// given allowed hosts, the page stays on them and a link elsewhere opens in
// the system's browser. An address strip can show the page's host with a lock.
// The embedded browser (and the browser processes behind it) is made when the
// control shows its first page, never before. userAgent, when set, replaces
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
    // Where the browser module is looked for, in order: beside the program,
    // in its library folder relative to the program and where the build
    // installs it; nowhere else (builds made for tests first take the file
    // VELKORA_BROWSER_MODULE names).
    static QStringList moduleCandidates();
    // Before the application object is made: the embedded browser draws with
    // a graphics context shared with the windows. Its sandbox cannot start for
    // the root user: for root it is turned off, and that is said in one line on
    // standard error.
    static void prepareApplication();
    // Whether this control has made its embedded browser yet.
    bool hasBrowser() const;

    // Shows the page at the address (refused with a note when it is not a
    // page these rules allow).
    void navigate(const QUrl& address);
    // The address last asked for, encoded.
    const QString& address() const { return m_address; }

    // The hosts the page may go to; empty: any https host.
    void setAllowedHosts(const QStringList& hosts) { m_allowedHosts = hosts; }
    const QStringList& allowedHosts() const { return m_allowedHosts; }
    // Shows the strip above the page with its host and a lock.
    void setShowsAddress(bool shows);
    // What the page wants to open: true lets it; otherwise a page of another
    // site goes to the system's browser. (The embedded view asks this.)
    bool allowNavigation(const QUrl& url, bool mainFrame);

    const QString& userAgent() const { return m_userAgent; }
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
    void showHost(const QUrl& url);

    QString m_address;
    QStringList m_allowedHosts;
    QWidget* m_addressStrip = nullptr;
    QLabel* m_lock = nullptr;
    QLabel* m_host = nullptr;
    QString m_userAgent;
    EmbeddedView* m_embedded = nullptr;
    QLabel* m_note = nullptr;
};
