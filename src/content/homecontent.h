#pragma once

#include "frame/navigator.h"
#include "frame/screencontext.h"

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class Marquee;
class QLabel;
class GifPicture;
struct BannerPicture;
struct HomeLoadInputs;
struct HomeStepResult;

// The controls of the main window that the home content fills.
struct HomeControls {
    QLabel* userCaption = nullptr;      // user name
    QLabel* customerCaption = nullptr;        // customer name
    QLabel* salespersonCaption = nullptr;         // the salesperson to contact
    GifPicture* headerBanner = nullptr;      // header banner
    GifPicture* topBanner = nullptr; // top banner strip, 0 high without a banner
    QWidget* bottomPanel = nullptr;           // bottom area: banner line above the text line
    Marquee* scrollingText = nullptr;        // scrolling text
    Marquee* bottomBannerLine = nullptr; // bottom banner line
    QLabel* bottomBannerPicture = nullptr;            // holds the bottom banner bitmap, never shown itself
};

// The home content of the main window: contact line, scrolling text, the three
// banners, the opening-advertisement count, the tab badges, then the opening
// advertisements. One load runs them in this fixed order at start-up and again
// for every server notification.
//
// The steps of a load run one after another: each makes its server call on a
// pool thread, on the load's clone of the main connection, and its change to
// the controls is shown on the main thread, pictures already decoded, before
// the next step starts; so the window stays responsive however slowly the
// server answers. Loads never overlap: a
// notification that arrives while one runs (its advertisement window
// included) queues a full load that starts when the running one has ended;
// notifications are never merged or dropped.
class HomeContent : public QObject {
    Q_OBJECT
public:
    HomeContent(const ScreenContext& context, const HomeControls& controls, QObject* parent);
    ~HomeContent() override;

    // Starts a load now, or after the running one; `beforeAdvertisements`
    // runs on the main thread between the steps and the advertisements.
    void load(std::function<void()> beforeAdvertisements = {});
    // A server notification (any thread): queues one full load for the main
    // thread and returns at once.
    void notificationReceived();
    bool isLoading() const { return m_loading; }
    // Loads asked for and not started yet.
    int queuedLoads() const { return m_queued; }

    // The steps of a load, each on its own here and now (a load runs their
    // calls on a pool thread); each reports its own failures.
    void loadContactLine();
    void loadScrollingText();
    void loadHeaderBanner();
    void loadTopBanner();
    void loadBottomBanner();
    void loadAdvertisementCount();
    void loadBadges();
    // The advertisement window when the server has advertisements.
    void showOpeningAdvertisements();

    // Opening advertisements the server last reported; 0 before the first
    // answer and after a failed one.
    int advertisementCount() const { return m_advertisementCount; }
    void setAdvertisementCount(int adet) { m_advertisementCount = adet; }

    // What the steps hand to the main thread (main thread only).
    void showContactLine();
    void showScrollingText(const QString& text);
    void showHeaderBanner(const BannerPicture& picture);
    void removeTopBanner();
    void showTopBanner(const BannerPicture& picture);
    void shrinkBottomArea();
    void showBottomBanner(const BannerPicture& picture);
    void showAnnouncementCount(int adet);
    void showBadgeCaptions(const QStringList& captions);

    // The owner-drawn item of the bottom banner line: the banner bitmap.
    void drawBottomBannerItem(int index, QPixmap* bitmap);

signals:
    // A load has ended, its advertisement window closed.
    void loadFinished();

private:
    void startLoad(std::function<void()> beforeAdvertisements);
    // Step `index` of a load and, once it has shown its change, the next.
    void runStep(size_t index, std::shared_ptr<const HomeLoadInputs> inputs,
                 std::function<void()> beforeAdvertisements);
    void endSteps(const std::function<void()>& beforeAdvertisements);
    void finishLoad();
    // One step run here and now, with inputs taken now.
    void runStepHere(HomeStepResult (*step)(const HomeLoadInputs&));
    void setTabCaption(ScreenId screen, const QString& caption);

    ScreenContext m_context;
    QPointer<QLabel> userCaption;
    QPointer<QLabel> customerCaption;
    QPointer<QLabel> salespersonCaption;
    QPointer<GifPicture> headerBanner;
    QPointer<GifPicture> topBanner;
    QPointer<QWidget> bottomPanel;
    QPointer<Marquee> scrollingText;
    QPointer<Marquee> bottomBannerLine;
    QPointer<QLabel> bottomBannerPicture;
    QImage m_bottomBanner; // what bottomBannerPicture holds, for comparing

    int m_advertisementCount = 0;
    bool m_loading = false;
    int m_queued = 0;
};
