/*
 * Shows the opening advertisements one page at a time in a frameless dialog: a title, the picture,
 * a zoom slider, and a strip holding the paging buttons, busy picture, counter and close button.
 * Each page load runs through TabLoad on the dialog's own cloned connection. showPage(int) resets
 * the shared page and failure records, the background job fills them through FetchPage, and the
 * follow-up on the main thread reports any failure, shows the page if it arrived and emits
 * pageLoaded. Paging, keys and the picture click read m_page, m_adet and m_searchText from the
 * last page shown.
 */
#include "content/openingadvertisementdialog.h"

#include "content/hexstream.h"
#include "frame/tabload.h"
#include "platform/picture/picture.h"
#include "platform/widgets/busypicture.h"
#include "platform/widgets/gifpicture.h"
#include "server/customerrecords.h"
#include "server/servermethodsclient.h"
#include "server/servercall.h"
#include "server/session.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include <stdexcept>

// What one page load brings back to the window.
struct AdvertisementPage {
    // sira counts from 1 for the counter; FetchPage asks the server for entry sira - 1.
    int sira = 0;      // the page asked for, from 1
    // Set only as FetchPage's last act, so a page that threw part-way is never shown, even if some
    // of its fields were already filled.
    bool loaded = false;
    int adet = 0;
    QString baslik;
    QImage resim;
    QString arama;
};

namespace {

constexpr int kClientWidth = 606;
constexpr int kClientHeight = 480;
constexpr int kStripHeight = 41;
constexpr int kPagingButtonWidth = 49;
constexpr int kCloseButtonWidth = 131;

// The page from the server: entry i - 1, its picture a JPEG. Throws with a
// clear text when the entry no longer exists or its picture cannot be read.
void FetchPage(ServerMethodsClient& proxy, AdvertisementPage& page)
{
    page.adet = proxy.AcilisReklamAdet();
    const std::optional<TAcilisEkran> entry = proxy.AcilisREklamVer(page.sira - 1);
    if (!entry)
        throw std::runtime_error(QStringLiteral("%1. reklam sunucuda artık yok.").arg(page.sira).toStdString());
    page.baslik = entry->Baslik();
    // A page with no picture keeps resim null, and showPage turns that into a cleared picture
    // rather than an error.
    if (!entry->Resim().isEmpty()) {
        page.resim = picture::DecodeJpeg(HexToStream(entry->Resim()));
        if (page.resim.isNull())
            throw std::runtime_error(
                QStringLiteral("%1. reklamın resmi okunamadı.").arg(page.sira).toStdString());
    }
    page.arama = entry->Arama();
    page.loaded = true;
}

QPushButton* PictureButton(const QString& name, QStyle::StandardPixmap icon, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setFixedWidth(kPagingButtonWidth);
    // No button takes focus, so arrow and other keys reach the dialog's keyPressEvent instead of
    // moving focus or pressing a button.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

OpeningAdvertisementDialog::OpeningAdvertisementDialog(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_connection(CallTarget::CloneOf(session)),
      m_loaded(std::make_shared<AdvertisementPage>()), m_failure(std::make_shared<CallFailure>())
{
    setObjectName(QStringLiteral("openingAdvertisementDialog"));
    resize(kClientWidth, kClientHeight);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("title"));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setContentsMargins(0, 10, 0, 10);
    QFont titleFont = titleLabel->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(18);
    titleLabel->setFont(titleFont);
    column->addWidget(titleLabel);

    picture = new GifPicture(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setCursor(Qt::PointingHandCursor);
    picture->setFocusPolicy(Qt::NoFocus);
    picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(picture, &GifPicture::clicked, this, &OpeningAdvertisementDialog::onPictureClicked);
    column->addWidget(picture, 1);

    // The picture's zoom.
    m_zoom = new QSlider(Qt::Horizontal, this);
    m_zoom->setObjectName(QStringLiteral("pictureZoom"));
    m_zoom->setAccessibleName(QStringLiteral("Yakınlaştırma"));
    // Zoom runs from 100 to 300 and the slider starts at its minimum; valueChanged is connected
    // after setRange, so setting the range sends nothing to the picture.
    m_zoom->setRange(100, 300);
    m_zoom->setFocusPolicy(Qt::NoFocus);
    connect(m_zoom, &QSlider::valueChanged, picture, &GifPicture::setZoom);
    column->addWidget(m_zoom);

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("strip"));
    strip->setFixedHeight(kStripHeight);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 4, 4, 4);
    // Both paging buttons are disabled together while a page loads.
    m_paging = new QWidget(strip);
    auto* paging = new QHBoxLayout(m_paging);
    paging->setContentsMargins(0, 0, 0, 0);
    previousButton = PictureButton(QStringLiteral("previousButton"), QStyle::SP_ArrowLeft, m_paging);
    nextButton = PictureButton(QStringLiteral("nextButton"), QStyle::SP_ArrowRight, m_paging);
    previousButton->setAccessibleName(QStringLiteral("Önceki Reklam"));
    nextButton->setAccessibleName(QStringLiteral("Sonraki Reklam"));
    connect(previousButton, &QPushButton::clicked, this, &OpeningAdvertisementDialog::onPreviousClicked);
    connect(nextButton, &QPushButton::clicked, this, &OpeningAdvertisementDialog::onNextClicked);
    paging->addWidget(previousButton);
    paging->addWidget(nextButton);
    row->addWidget(m_paging);
    busyPicture = new BusyPicture(strip);
    busyPicture->setObjectName(QStringLiteral("busyPicture"));
    row->addWidget(busyPicture);
    counterLabel = new QLabel(strip);
    counterLabel->setObjectName(QStringLiteral("counter"));
    row->addWidget(counterLabel, 0, Qt::AlignVCenter);
    row->addStretch(1);
    closeButton = new QPushButton(QStringLiteral("Kapat"), strip);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setFixedWidth(kCloseButtonWidth);
    closeButton->setFocusPolicy(Qt::NoFocus);
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &OpeningAdvertisementDialog::onCloseClicked);
    row->addWidget(closeButton);
    column->addWidget(strip);

    for (QPushButton* button : {previousButton, nextButton})
        button->setAutoDefault(false);
    // With every child set to NoFocus, the dialog itself takes the keyboard focus.
    setFocusPolicy(Qt::StrongFocus);

    TabLoadSpec spec;
    spec.busyPicture = busyPicture;
    spec.input = m_paging;
    // The bool the follow-up receives is ignored; only m_loaded->loaded decides whether to show.
    // On a failure the previous page's title and picture stay.
    spec.followUp = [this](bool) {
        // Told here, on the main thread, once, in their own words; the page stays unloaded.
        servercall::Tell(*m_failure, {});
        if (m_loaded->loaded)
            showPage(*m_loaded);
        emit pageLoaded();
    };
    m_load = new TabLoad(std::move(spec), this);

    // Centred on the main window.
    if (parent) {
        // For example, a parent centre at global (800, 450) and a 606 by 480 dialog, whose rect
        // centre is (302, 239), give a top-left of (498, 211).
        const QPoint centre = parent->mapToGlobal(parent->rect().center());
        move(centre - rect().center());
    }
    m_page = 1;
    showPage(1);
}

OpeningAdvertisementDialog::~OpeningAdvertisementDialog() = default;

bool OpeningAdvertisementDialog::isLoading() const
{
    return m_load->isRunning();
}

void OpeningAdvertisementDialog::showPage(int i)
{
    // The window's one connection serves one load at a time.
    if (m_load->isRunning())
        return;
    *m_loaded = AdvertisementPage();
    m_loaded->sira = i;
    *m_failure = CallFailure();
    // The job captures the target and its own copies of the shared pointers, never this, and
    // writes only into those records; the follow-up reads them on the main thread after the job
    // ends.
    m_load->start([target = m_connection, page = m_loaded, failure = m_failure] {
        // The failure goes back with the page, for the follow-up to tell.
        *failure = CallServer(target, CallOptions::Quiet(), [&](ServerMethodsClient& proxy) {
                       FetchPage(proxy, *page);
                   }).failure();
        return CallResult<void>::Done();
    });
}

void OpeningAdvertisementDialog::showPage(const AdvertisementPage& page)
{
    // m_adet and m_searchText change only here, so a failed load leaves the last page's count and
    // search text in place.
    m_adet = page.adet;
    titleLabel->setText(page.baslik);
    if (page.resim.isNull())
        picture->clear();
    else
        picture->setImage(page.resim);
    m_searchText = page.arama;
    showCounter();
}

void OpeningAdvertisementDialog::showCounter()
{
    counterLabel->setText(QStringLiteral("%1 / %2").arg(m_page).arg(m_adet));
}

void OpeningAdvertisementDialog::onPreviousClicked()
{
    if (m_load->isRunning() || m_page == 1)
        return;
    --m_page;
    // showCounter runs right after the page is requested, so the counter shows the new page number
    // with the last known count before the page itself arrives.
    showPage(m_page);
    showCounter();
}

void OpeningAdvertisementDialog::onNextClicked()
{
    // With m_adet 3, next stops at page 3; with m_adet 0, before any page has loaded, it never
    // moves.
    if (m_load->isRunning() || m_page >= m_adet)
        return;
    ++m_page;
    showPage(m_page);
    showCounter();
}

void OpeningAdvertisementDialog::onCloseClicked()
{
    reject();
}

void OpeningAdvertisementDialog::onPictureClicked()
{
    // Blank means empty after trimming, the same test TargetOfSearchText uses for Nothing.
    if (m_searchText.trimmed().isEmpty())
        reject();
    else
        accept();
}

void OpeningAdvertisementDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        onPreviousClicked();
        break;
    case Qt::Key_Right:
        onNextClicked();
        break;
    // A modifier held down for a shortcut is no key of its own.
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        break;
    // Every other key, Escape and Enter included, closes with reject.
    default:
        reject();
    }
    event->accept();
}
