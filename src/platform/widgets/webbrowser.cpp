/*
 * Shows web pages either in an embedded browser view loaded from an optional module or, without
 * that module, as a note label while the system browser opens the page. LoadBrowserModule finds
 * the module's factory once per process; isEmbedded and each control's embedded() share that
 * result. A control makes its view on the first allowed navigate, hides the note and gives the
 * view the stretching slot under the address strip. Both navigate and the view's own navigation
 * check go through http::PageAllowed with m_allowedHosts. showHost updates the strip when a page
 * is requested and again when a load finishes, and a user agent set before the view exists waits
 * in m_userAgent until the view is made.
 */
#include "platform/widgets/webbrowser.h"

#include "platform/http/trust.h"
#include "platform/os/shellopen.h"
#include "platform/http/webaddress.h"
#include "platform/widgets/embeddedview.h"
#include "platform/widgets/paintedicon.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QPainter>
#include <QLabel>
#include <QLibrary>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>
#include <unistd.h>

namespace {

// Takes the factory from the first candidate library that exports kCreateEmbeddedViewSymbol. The
// function-local static runs the search once per process, so later calls return the same answer, a
// null one included, without looking again. Builds without VELKORA_BROWSER_MODULE_NAME always get
// null.
CreateEmbeddedView LoadBrowserModule()
{
#ifdef VELKORA_BROWSER_MODULE_NAME
    static const CreateEmbeddedView create = [] {
        for (const QString& path : WebBrowser::moduleCandidates()) {
            auto* module = new QLibrary(path); // never unloaded
            // A file that fails to load also resolves nothing, so a missing file and a library
            // without the symbol both move on to the next candidate.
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


// A closed padlock in the text colour.
QIcon lockIcon(const QColor& colour)
{
    return PaintedIcon([colour](QPainter& p, const QRectF& r) {
        const qreal w = r.width();
        // For a 20-pixel square the body spans x 3.6 to 16.4 and y 9 to 18, and the pen is 2.2
        // wide; the qMax keeps the pen at least 1 pixel on tiny icons.
        const QRectF body(r.left() + w * 0.18, r.top() + r.height() * 0.45, w * 0.64, r.height() * 0.45);
        QPen pen(colour, qMax<qreal>(1.0, w * 0.11));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const QRectF shackle(r.left() + w * 0.3, r.top() + r.height() * 0.1, w * 0.4, r.height() * 0.5);
        // Angles are in sixteenths of a degree, so this draws the upper half of a 6..14 by 2..12
        // ellipse (for 20 pixels), and the two lines carry its ends from y 7 down to the body's
        // top at y 9.
        p.drawArc(shackle, 0, 180 * 16);
        p.drawLine(QPointF(shackle.left(), shackle.center().y()), QPointF(shackle.left(), body.top()));
        p.drawLine(QPointF(shackle.right(), shackle.center().y()), QPointF(shackle.right(), body.top()));
        // The body is filled with no outline, so the pen width does not make it larger than its
        // rectangle.
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(body, w * 0.06, w * 0.06);
    });
}

} // namespace

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    // Zero margins and spacing keep the strip, the note and the later view flush against each
    // other.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_addressStrip = new QWidget(this);
    m_addressStrip->setObjectName(QStringLiteral("addressStrip"));
    m_addressStrip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The style sheet is scoped by object name, so it colours only the strip. WA_StyledBackground
    // lets a plain QWidget paint that background.
    m_addressStrip->setAttribute(Qt::WA_StyledBackground);
    m_addressStrip->setStyleSheet(QStringLiteral(
        "#addressStrip { background: palette(window); border-bottom: 1px solid palette(mid); }"));
    auto* stripLayout = new QHBoxLayout(m_addressStrip);
    stripLayout->setContentsMargins(8, 4, 8, 4);
    m_lock = new QLabel(m_addressStrip);
    m_lock->setObjectName(QStringLiteral("lockIcon"));
    m_host = new QLabel(m_addressStrip);
    m_host->setObjectName(QStringLiteral("hostLabel"));
    m_host->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stripLayout->addWidget(m_lock);
    // Stretch 1 gives the host label all spare width and keeps the lock at its own size on the
    // left.
    stripLayout->addWidget(m_host, 1);
    // The strip stays hidden until setShowsAddress(true).
    m_addressStrip->hide();
    layout->addWidget(m_addressStrip);
    // The embedded view comes with the first page; the note stands in for it
    // without the browser module.
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("noteLabel"));
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_note);
}

WebBrowser::~WebBrowser()
{
    // The view comes from the module's factory and is deleted here explicitly.
    delete m_embedded;
}

// Without VELKORA_BROWSER_MODULE_NAME the list is empty, and LoadBrowserModule then finds no
// module.
QStringList WebBrowser::moduleCandidates()
{
    QStringList candidates;
#ifdef VELKORA_BROWSER_MODULE_NAME
#ifdef VELKORA_TEST_HOOKS
    // A test program is no installation: the test run names the module it built.
    if (const QString named = qEnvironmentVariable("VELKORA_BROWSER_MODULE"); !named.isEmpty())
        candidates << named;
#endif
    const QString file = QStringLiteral(VELKORA_BROWSER_MODULE_NAME);
    const QDir program(QCoreApplication::applicationDirPath());
    // cleanPath folds the relative folder's "." and ".." steps, so removeDuplicates can spot a
    // path that reaches the same file as another candidate and try it only once.
    candidates << program.filePath(file)
               << QDir::cleanPath(program.filePath(QStringLiteral(VELKORA_BROWSER_MODULE_FROM_PROGRAM "/") + file))
               << QDir(QStringLiteral(VELKORA_BROWSER_MODULE_FOLDER)).filePath(file);
    candidates.removeDuplicates();
#endif
    return candidates;
}

bool WebBrowser::isEmbedded()
{
    // The first call may load the module and the browser engine with it.
    return LoadBrowserModule() != nullptr;
}

bool WebBrowser::hasBrowser() const
{
    // This becomes true only after embedded() succeeds, which means after a first allowed
    // navigate.
    return m_embedded != nullptr;
}

EmbeddedView* WebBrowser::embedded()
{
    if (m_embedded)
        return m_embedded;
    const CreateEmbeddedView create = LoadBrowserModule();
    if (!create)
        return nullptr;
    // The load callback reads m_embedded, which is set by the time any load can finish. It
    // refreshes the strip from the view's own url rather than from m_address.
    m_embedded = create(this, [this](bool ok) {
        showHost(m_embedded->url());
        emit loadFinished(ok);
    });
    m_embedded->setUserAgent(m_userAgent);
    m_embedded->setCertificateCheck(&http::VouchedForByTrustedAuthority);
    // The view asks this control about every navigation, so allowNavigation applies the same host
    // rules that navigate does.
    m_embedded->setNavigationCheck([this](const QUrl& url, bool mainFrame) { return allowNavigation(url, mainFrame); });
    m_note->hide();
    // The cast relies on the QVBoxLayout made in the constructor. Stretch 1 lets the view take all
    // the height below the strip.
    static_cast<QVBoxLayout*>(layout())->addWidget(m_embedded->widget(), 1);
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

void WebBrowser::navigate(const QUrl& url)
{
    // Every request is recorded, refused ones included, in fully encoded form.
    m_address = url.toString(QUrl::FullyEncoded);
    // The check comes before embedded(), so a refused first page never makes the view or loads the
    // engine. The note shows the refused address.
    if (!http::PageAllowed(url, m_allowedHosts)) {
        m_note->setText(QStringLiteral("Bu sayfa güvenli bir bağlantı (https) ile açılamadığı için gösterilmedi:\n") +
                        m_address);
        m_note->show();
        return;
    }
    if (EmbeddedView* view = embedded()) {
        showHost(url);
        view->setUrl(url);
        return;
    }
    // Without the module, the note shows the address while the system browser opens the page.
    m_note->setText(m_address);
    shellopen::OpenUrl(url);
}

bool WebBrowser::allowNavigation(const QUrl& url, bool mainFrame)
{
    if (http::PageAllowed(url, m_allowedHosts, mainFrame))
        return true;
    // A page of another site is the system browser's, where the dealer sees
    // whose it is; what is not a web page at all goes nowhere.
    const QString scheme = url.scheme().toLower();
    // Only a refused main-frame http or https load is handed to the system browser. Refused
    // subframes and other schemes are just blocked. The view stays on its page either way.
    if (mainFrame && (scheme == QLatin1String("https") || scheme == QLatin1String("http")))
        shellopen::OpenUrl(url);
    return false;
}

void WebBrowser::setShowsAddress(bool shows)
{
    m_addressStrip->setVisible(shows);
}

void WebBrowser::showHost(const QUrl& url)
{
    // Empty and about: addresses leave the strip showing what it showed before.
    if (url.isEmpty() || url.scheme() == QLatin1String("about"))
        return;
    const bool secure = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    // The lock is drawn at the label's font height and in its text colour, so it matches the host
    // text. The https test ignores case.
    const int side = m_host->fontMetrics().height();
    m_lock->setPixmap(secure ? lockIcon(m_host->palette().color(QPalette::WindowText)).pixmap(side, side) : QPixmap());
    m_lock->setVisible(secure);
    m_lock->setAccessibleName(secure ? QStringLiteral("Güvenli bağlantı") : QString());
    // For a page that is not https, the lock pixmap is cleared and hidden, the lock's accessible
    // name is emptied and the host text gets a suffix.
    m_host->setText(secure ? url.host() : url.host() + QStringLiteral(" (şifresiz bağlantı)"));
    m_host->setAccessibleName(QStringLiteral("Sayfanın adresi"));
}

void WebBrowser::setUserAgent(const QString& userAgent)
{
    m_userAgent = userAgent;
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
