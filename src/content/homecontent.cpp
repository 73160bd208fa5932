/*
 * Loads the home screen's content as a chain of steps from homesteps::All(). Each step runs off
 * the main thread through Async, and its result's show is applied to this object before the next
 * step starts. A step whose goOn is false ends the chain early. load calls made while a load runs
 * are counted in m_queued and replayed one at a time by finishLoad. After the steps, the caller's
 * callback runs, then the opening advertisements, then loadFinished. The single load* methods
 * instead run one step right away on the calling thread.
 */
#include "content/homecontent.h"

#include "content/openingadvertisementdialog.h"
#include "content/badges.h"
#include "content/bannerpictures.h"
#include "content/homesteps.h"
#include "content/searchtext.h"
#include "platform/widgets/gifpicture.h"
#include "platform/widgets/marquee.h"
#include "platform/widgets/pagecontrol.h"
#include "server/background.h"
#include "server/session.h"

#include <QLabel>
#include <QTabWidget>

namespace {

// The bottom area without a banner: the text line alone.
constexpr int kTextLineHeight = 40;

} // namespace

HomeContent::HomeContent(const ScreenContext& context, const HomeControls& controls, QObject* parent)
    : QObject(parent),
      m_context(context),
      userCaption(controls.userCaption),
      customerCaption(controls.customerCaption),
      salespersonCaption(controls.salespersonCaption),
      headerBanner(controls.headerBanner),
      topBanner(controls.topBanner),
      bottomPanel(controls.bottomPanel),
      scrollingText(controls.scrollingText),
      bottomBannerLine(controls.bottomBannerLine),
      bottomBannerPicture(controls.bottomBannerPicture)
{
    setObjectName(QStringLiteral("homeContent"));
    if (bottomBannerLine)
        connect(bottomBannerLine, &Marquee::drawItem, this, &HomeContent::drawBottomBannerItem);
}

HomeContent::~HomeContent() = default;

void HomeContent::load(std::function<void()> beforeAdvertisements)
{
    // Each extra request counts once. Queued reloads later run without a beforeAdvertisements
    // callback.
    if (m_loading) {
        ++m_queued;
        return;
    }
    startLoad(std::move(beforeAdvertisements));
}

void HomeContent::notificationReceived()
{
    // Called on the channel's thread; the load is asked for on the main
    // thread, only while the window still exists.
    QPointer<HomeContent> self(this);
    RunOnMainThreadQueued([self] {
        if (self)
            self->load();
    });
}

void HomeContent::startLoad(std::function<void()> beforeAdvertisements)
{
    m_loading = true;
    // The inputs are taken once per load and shared by all of its steps.
    runStep(0, HomeLoadInputs::Take(m_context.session), std::move(beforeAdvertisements));
}

void HomeContent::runStep(size_t index, std::shared_ptr<const HomeLoadInputs> inputs,
                          std::function<void()> beforeAdvertisements)
{
    const std::vector<HomeStep>& steps = homesteps::All();
    if (index >= steps.size()) {
        endSteps(beforeAdvertisements);
        return;
    }
    Async([step = steps[index], inputs] { return step(*inputs); })
        ->Await(
            [this, index, inputs, beforeAdvertisements](HomeStepResult result) {
                // A step may give no show, in which case nothing on screen changes for it.
                if (result.show)
                    result.show(*this);
                if (result.goOn)
                    runStep(index + 1, inputs, beforeAdvertisements);
                else
                    endSteps(beforeAdvertisements);
            },
            this);
}

void HomeContent::endSteps(const std::function<void()>& beforeAdvertisements)
{
    // Both the callback and the modal dialog may end this object's life (exec runs a nested event
    // loop), so the object is checked after each call.
    QPointer<HomeContent> self(this);
    if (beforeAdvertisements)
        beforeAdvertisements();
    if (self)
        showOpeningAdvertisements();
    if (self)
        finishLoad();
}

void HomeContent::finishLoad()
{
    m_loading = false;
    emit loadFinished();
    // A handler of loadFinished may already have started a new load through load(); a queued load
    // is then left for the end of that one.
    if (m_queued > 0 && !m_loading) {
        --m_queued;
        startLoad({});
    }
}

void HomeContent::runStepHere(HomeStepResult (*step)(const HomeLoadInputs&))
{
    // Fresh inputs are taken for each call. goOn is ignored, since only this one step runs.
    const HomeStepResult result = step(*HomeLoadInputs::Take(m_context.session));
    if (result.show)
        result.show(*this);
}

void HomeContent::loadContactLine()
{
    showContactLine();
}

void HomeContent::loadScrollingText()
{
    runStepHere(homesteps::LoadScrollingText);
}

void HomeContent::loadHeaderBanner()
{
    runStepHere(homesteps::LoadHeaderBanner);
}

void HomeContent::loadTopBanner()
{
    runStepHere(homesteps::LoadTopBanner);
}

void HomeContent::loadBottomBanner()
{
    runStepHere(homesteps::LoadBottomBanner);
}

void HomeContent::loadAdvertisementCount()
{
    runStepHere(homesteps::LoadAdvertisementCount);
}

void HomeContent::loadBadges()
{
    runStepHere(homesteps::LoadBadges);
}

void HomeContent::showOpeningAdvertisements()
{
    // No advertisements means no dialog.
    if (advertisementCount() == 0)
        return;
    QString searchText;
    {
        OpeningAdvertisementDialog window(m_context.session, m_context.window);
        // A dialog closed without acceptance starts no search.
        if (window.exec() != QDialog::Accepted)
            return;
        searchText = window.searchText();
    }
    // The window is gone before the search starts.
    FollowSearchText(m_context, searchText);
}

void HomeContent::showContactLine()
{
    const TSonucBilgisi& loginRecord = m_context.session.loginRecord();
    // Each caption label is optional; a missing one is skipped.
    if (userCaption)
        userCaption->setText(loginRecord.ADI());
    if (customerCaption)
        customerCaption->setText(loginRecord.CariAdi());
    if (salespersonCaption)
        salespersonCaption->setText(loginRecord.SaticiAdi() + QStringLiteral(" Telefonu: ") + loginRecord.SaticiTelefon()
                           + QStringLiteral(" email: ") + loginRecord.SaticiMail());
}

void HomeContent::showScrollingText(const QString& text)
{
    if (!scrollingText)
        return;
    scrollingText->stop();
    scrollingText->clear();
    // The text as received, its spaces included; its markup is drawn.
    if (!text.trimmed().isEmpty())
        scrollingText->addItem(text, Marquee::ItemStyle::Html);
    scrollingText->start();
}

void HomeContent::showHeaderBanner(const BannerPicture& picture)
{
    if (!headerBanner)
        return;
    // The same animation again keeps running as it is.
    if (!picture.gif.isEmpty() && picture.gif == headerBanner->gifBytes())
        return;
    // Animation is paused while the picture is swapped and turned back on afterwards, even for a
    // still image.
    headerBanner->setAnimate(false);
    if (!picture.animation.isEmpty())
        headerBanner->setAnimation(picture.animation, picture.gif);
    else
        headerBanner->setImage(picture.still);
    headerBanner->setAnimate(true);
}

void HomeContent::removeTopBanner()
{
    if (!topBanner)
        return;
    topBanner->clear();
    topBanner->setFixedHeight(0);
}

void HomeContent::showTopBanner(const BannerPicture& picture)
{
    if (!topBanner)
        return;
    // A new GIF that cannot be set leaves the banner as it was, height included. The same bytes
    // skip setAnimation and the banner is shown again at its current size.
    if (picture.gif != topBanner->gifBytes() && !topBanner->setAnimation(picture.animation, picture.gif))
        return;
    topBanner->setFixedHeight(topBanner->pictureSize().height());
    topBanner->setAnimate(true);
}

void HomeContent::shrinkBottomArea()
{
    // The banner line stays, without room (it is never hidden again once shown).
    if (bottomPanel)
        bottomPanel->setFixedHeight(kTextLineHeight);
}

void HomeContent::showBottomBanner(const BannerPicture& picture)
{
    if (!bottomBannerPicture || !bottomBannerLine || !bottomPanel)
        return;
    // The same banner again keeps scrolling where it is.
    if (picture.still != m_bottomBanner) {
        m_bottomBanner = picture.still;
        bottomBannerPicture->setPixmap(QPixmap::fromImage(picture.still));
        bottomBannerLine->invalidateItems();
    }
    const int height = picture.still.height();
    bottomBannerLine->setFixedHeight(height);
    bottomBannerLine->setVisible(true);
    bottomBannerLine->start();
    // The panel holds the banner plus the text line. For example, a 60-pixel banner gives a
    // 100-pixel panel.
    bottomPanel->setFixedHeight(height + kTextLineHeight);
}

void HomeContent::drawBottomBannerItem(int, QPixmap* bitmap)
{
    // Each item the marquee draws gets a copy of the banner label's current pixmap.
    if (bitmap && bottomBannerPicture)
        *bitmap = bottomBannerPicture->pixmap();
}

void HomeContent::showAnnouncementCount(int adet)
{
    // For example, a count of 7 gives "7=Duyurular".
    setTabCaption(ScreenId::Announcements, QStringLiteral("%1=Duyurular").arg(adet));
}

void HomeContent::showBadgeCaptions(const QStringList& captions)
{
    // Extra captions are ignored. With fewer captions, the remaining tabs keep their old captions.
    for (int position = 0; position < kBadgeCount && position < captions.size(); ++position)
        setTabCaption(kBadgeTabs[position].screen, captions.at(position));
}

void HomeContent::setTabCaption(ScreenId screen, const QString& caption)
{
    // Without a navigator no caption changes.
    if (m_context.navigator)
        m_context.navigator->setCaption(screen, caption);
}
