#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// The embedded browser view, as the browser module makes it. The module links
// the browser engine; the program loads it only when a page is first shown,
// so the engine costs nothing until then.
class EmbeddedView {
public:
    virtual ~EmbeddedView() = default;
    virtual QWidget* widget() = 0;
    virtual void setUrl(const QUrl& url) = 0;
    // The page's present address.
    virtual QUrl url() const = 0;
    // Empty: the browser's own text.
    virtual void setUserAgent(const QString& userAgent) = 0;
    virtual QString title() const = 0;
    virtual void toPlainText(std::function<void(const QString&)> done) const = 0;

    // A page whose certificate the browser's own authorities do not vouch
    // for is shown when this says yes for its chain (DER, the server's first)
    // and host: the authority the deployment trusts beside the system's.
    using CertificateCheck = std::function<bool(const QList<QByteArray>& chain, const QString& host)>;
    virtual void setCertificateCheck(CertificateCheck check) = 0;

    // Asked before the page or one of its frames goes to another address
    // (a link, a form, a script, a new window); false stops it there.
    using NavigationCheck = std::function<bool(const QUrl& url, bool mainFrame)>;
    virtual void setNavigationCheck(NavigationCheck check) = 0;
};

// The one function the module exports: a view inside `parent` that calls
// `loadFinished` when a page has loaded (or failed to).
using CreateEmbeddedView = EmbeddedView* (*)(QWidget* parent, std::function<void(bool ok)> loadFinished);
inline constexpr const char* kCreateEmbeddedViewSymbol = "velkora_create_embedded_view";
