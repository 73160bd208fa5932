// The browser module: the embedded view on Qt WebEngine, loaded by the
// program when a page is first shown.
#include "platform/widgets/embeddedview.h"

#include <QSslCertificate>
#include <QWebEngineCertificateError>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// A page that asks the program before it goes anywhere.
class CheckedPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    // Asked before each navigation; while it is empty, every request goes ahead.
    EmbeddedView::NavigationCheck check;

protected:
    // Returning false stops the page from loading the address. Subframe loads are passed to the
    // check with isMainFrame false.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        return !check || check(url, isMainFrame);
    }
};

class WebEngineView : public EmbeddedView {
public:
    // The profile and the view both take the caller's widget as parent. The page is made on the
    // profile and parented to the view, so deleting the view also deletes the page.
    WebEngineView(QWidget* parent, std::function<void(bool)> loadFinished)
        : m_profile(new QWebEngineProfile(parent)), // off the record, the control's own
          m_view(new QWebEngineView(parent))
    {
        m_page = new CheckedPage(m_profile, m_view);
        m_view->setPage(m_page);
        // A link meant for a new window: this view when the check lets it.
        QObject::connect(m_page, &QWebEnginePage::newWindowRequested, m_view, [this](QWebEngineNewWindowRequest& request) {
            if (!m_page->check || m_page->check(request.requestedUrl(), true))
                m_view->setUrl(request.requestedUrl());
        });
        QObject::connect(m_view, &QWebEngineView::loadFinished, m_view,
                         [loadFinished = std::move(loadFinished)](bool ok) { loadFinished(ok); });
        // The chain reaches the certificate check as DER bytes together with the host only. With
        // no check set, or a false answer, the certificate is rejected.
        QObject::connect(m_view->page(), &QWebEnginePage::certificateError, m_view,
                         [this](QWebEngineCertificateError error) {
                             QList<QByteArray> chain;
                             for (const QSslCertificate& certificate : error.certificateChain())
                                 chain << certificate.toDer();
                             if (m_check && m_check(chain, error.url().host()))
                                 error.acceptCertificate();
                             else
                                 error.rejectCertificate();
                         });
    }
    // The page goes before the profile it was made with.
    ~WebEngineView() override
    {
        delete m_view;
        delete m_profile;
    }

    QWidget* widget() override { return m_view; }
    void setUrl(const QUrl& url) override { m_view->setUrl(url); }
    QUrl url() const override { return m_view->url(); }
    void setNavigationCheck(NavigationCheck check) override { m_page->check = std::move(check); }
    void setUserAgent(const QString& userAgent) override { m_profile->setHttpUserAgent(userAgent); }
    QString title() const override { return m_view->title(); }
    void setCertificateCheck(CertificateCheck check) override { m_check = std::move(check); }
    // The call returns at once; the text arrives later through done, once the page has produced
    // it.
    void toPlainText(std::function<void(const QString&)> done) const override
    {
        m_view->page()->toPlainText([done = std::move(done)](const QString& text) { done(text); });
    }

private:
    QWebEngineProfile* m_profile;
    QWebEngineView* m_view;
    CheckedPage* m_page = nullptr;
    CertificateCheck m_check;
};

} // namespace

// Exported with C linkage so the factory has an unmangled name. The view is allocated here and
// released through its virtual destructor.
extern "C" Q_DECL_EXPORT EmbeddedView* velkora_create_embedded_view(QWidget* parent,
                                                                      std::function<void(bool)> loadFinished)
{
    return new WebEngineView(parent, std::move(loadFinished));
}
