#include "platform/widgets/webguncelle.h"

#include "platform/os/shellopen.h"

#include <QCoreApplication>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#ifdef VELKORA_WITH_WEBENGINE
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

struct WebBrowser::Embedded {
    QWebEngineView* view = nullptr;
    QWebEngineProfile* profile = nullptr; // the control's own, for its user agent
};
#else
struct WebBrowser::Embedded {};
#endif

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
#ifdef VELKORA_WITH_WEBENGINE
    m_embedded = new Embedded;
    m_embedded->profile = new QWebEngineProfile(this); // off the record
    m_embedded->view = new QWebEngineView(this);
    m_embedded->view->setPage(new QWebEnginePage(m_embedded->profile, m_embedded->view));
    connect(m_embedded->view, &QWebEngineView::loadFinished, this, &WebBrowser::loadFinished);
    layout->addWidget(m_embedded->view);
#else
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("adres"));
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_note);
#endif
}

WebBrowser::~WebBrowser()
{
#ifdef VELKORA_WITH_WEBENGINE
    // The page goes before the profile it was made with.
    delete m_embedded->view;
#endif
    delete m_embedded;
}

bool WebBrowser::isEmbedded()
{
#ifdef VELKORA_WITH_WEBENGINE
    return true;
#else
    return false;
#endif
}

void WebBrowser::prepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void WebBrowser::navigate(const QString& address)
{
    m_address = address;
    const QUrl url(address, QUrl::TolerantMode);
#ifdef VELKORA_WITH_WEBENGINE
    m_embedded->view->setUrl(url);
#else
    m_note->setText(address);
    shellopen::OpenUrl(url);
#endif
}

void WebBrowser::setUserAgent(const QString& userAgent)
{
    FUserAgent = userAgent;
#ifdef VELKORA_WITH_WEBENGINE
    // Empty: the browser's own text again.
    m_embedded->profile->setHttpUserAgent(userAgent.isEmpty() ? QString() : userAgent);
#endif
}

QString WebBrowser::title() const
{
#ifdef VELKORA_WITH_WEBENGINE
    return m_embedded->view->title();
#else
    return {};
#endif
}

void WebBrowser::toPlainText(std::function<void(const QString&)> done) const
{
#ifdef VELKORA_WITH_WEBENGINE
    m_embedded->view->page()->toPlainText([done = std::move(done)](const QString& text) { done(text); });
#else
    done({});
#endif
}
