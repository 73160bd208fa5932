/*
 * Shows a page in an embedded browser view, made on the first navigate from a module that is
 * loaded once per process. Without the module it shows the address in a note label and hands the
 * page to the system browser. LoadBrowserModule is shared by isEmbedded and embedded(). The view's
 * load callback only re-emits loadFinished. The user agent is kept in FUserAgent, so a value set
 * before the first page reaches the view when the view is made.
 */
#include "platform/widgets/webguncelle.h"

#include "platform/http/trust.h"
#include "platform/os/shellopen.h"
#include "platform/widgets/embeddedview.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>
#include <unistd.h>

namespace {

// The browser module's file: named by VELKORA_BROWSER_MODULE, or beside the
// program, or in the installed library folder, or in the build tree.
CreateEmbeddedView LoadBrowserModule()
{
#ifdef VELKORA_BROWSER_MODULE_NAME
    // The candidates are tried in the order listed and the first that resolves wins. The static
    // runs this search once, so a failed search is not repeated.
    static const CreateEmbeddedView create = [] {
        QStringList candidates;
        // The environment variable, when set and non-empty, is tried before every built-in place.
        if (const QString named = qEnvironmentVariable("VELKORA_BROWSER_MODULE"); !named.isEmpty())
            candidates << named;
        const QString file = QStringLiteral(VELKORA_BROWSER_MODULE_NAME);
        const QDir program(QCoreApplication::applicationDirPath());
        candidates << program.filePath(file) << program.filePath(QStringLiteral("../lib/velkora/modules/") + file)
                   << QStringLiteral(VELKORA_BROWSER_MODULE_INSTALLED) << QStringLiteral(VELKORA_BROWSER_MODULE_BUILT);
        for (const QString& path : candidates) {
            auto* module = new QLibrary(path); // never unloaded
            if (auto found = reinterpret_cast<CreateEmbeddedView>(module->resolve(kCreateEmbeddedViewSymbol)))
                return found;
            delete module;
        }
        // The cast gives the lambda one return type, matching the branch that returns a found
        // factory.
        return CreateEmbeddedView(nullptr);
    }();
    return create;
#else
    return nullptr;
#endif
}

} // namespace

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    // The note is the only child until the view is made. Zero margins let the note and then the
    // view fill the control.
    layout->setContentsMargins(0, 0, 0, 0);
    // The embedded view comes with the first page; the note stands in for it
    // without the browser module.
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("adres"));
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_note);
}

WebBrowser::~WebBrowser()
{
    delete m_embedded;
}

bool WebBrowser::isEmbedded()
{
    return LoadBrowserModule() != nullptr;
}

bool WebBrowser::hasBrowser() const
{
    return m_embedded != nullptr;
}

EmbeddedView* WebBrowser::embedded()
{
    if (m_embedded)
        return m_embedded;
    const CreateEmbeddedView create = LoadBrowserModule();
    if (!create)
        return nullptr;
    // The callback only re-emits loadFinished. The stored user agent is applied right after, so a
    // value set before the first page still takes effect.
    m_embedded = create(this, [this](bool ok) { emit loadFinished(ok); });
    m_embedded->setUserAgent(FUserAgent);
    m_embedded->setCertificateCheck(&http::VouchedForByTrustedAuthority);
    m_note->hide();
    // The view is appended under the hidden note.
    layout()->addWidget(m_embedded->widget());
    return m_embedded;
}

void WebBrowser::prepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#ifdef VELKORA_BROWSER_MODULE_NAME
    // A QTWEBENGINE_DISABLE_SANDBOX value already in the environment is left as it is, and then
    // nothing is printed.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fputs("Running as root: the embedded browser's sandbox is turned off.\n", stderr);
    }
#endif
}

void WebBrowser::navigate(const QString& address)
{
    m_address = address;
    // Tolerant parsing turns a hand-typed address, with spaces or unencoded characters, into a
    // QUrl. m_address keeps the text as it was given.
    const QUrl url(address, QUrl::TolerantMode);
    if (EmbeddedView* view = embedded()) {
        view->setUrl(url);
        return;
    }
    // Without the module, the note shows the address while the system browser opens the page.
    m_note->setText(address);
    shellopen::OpenUrl(url);
}

void WebBrowser::setUserAgent(const QString& userAgent)
{
    FUserAgent = userAgent;
    if (m_embedded)
        m_embedded->setUserAgent(userAgent); // empty: the browser's own text again
}

QString WebBrowser::title() const
{
    // Empty before the first page has made the view.
    return m_embedded ? m_embedded->title() : QString();
}

void WebBrowser::toPlainText(std::function<void(const QString&)> done) const
{
    // Without a view, `done` is called at once with an empty string. Otherwise the view calls it,
    // possibly later.
    if (!m_embedded) {
        done({});
        return;
    }
    m_embedded->toPlainText(std::move(done));
}
