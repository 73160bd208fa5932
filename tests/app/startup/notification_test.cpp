// Server notifications against the reference server: every notification is
// one full reload of the home content in its fixed order, read from the
// server's own log of calls.
#include "startupfixture.h"

#include "content/openingadvertisementdialog.h"
#include "content/homecontent.h"
#include "database.h"

#include <QDialog>

namespace {

// The calls a load of the home content makes, in order; the advertisement
// window adds the count and its first page.
const QStringList kLoad = {"KayanYaziGetir",  "BannerResimVer",   "BannerResimVer2",
                           "BannerResimVer3", "AcilisReklamAdet", "BalonGetir"};
const QStringList kAdvertisementPage = {"AcilisReklamAdet", "AcilisREklamVer"};

class NotificationTest : public StartupTest {
protected:
    void SetUp() override
    {
        // Each advertisement window closes once its first page is in.
        env.onAdvertisements = [this](QDialog* window) {
            ++advertisementWindows;
            auto* ad = qobject_cast<OpeningAdvertisementDialog*>(window);
            if (ad && ad->isLoading())
                QObject::connect(ad, &OpeningAdvertisementDialog::pageLoaded, ad, &QDialog::reject, Qt::SingleShotConnection);
            else
                window->reject();
        };
    }

    // The content calls the server answered since `from` calls.
    QStringList contentCallsSince(int from) const
    {
        QStringList calls;
        const QStringList all = env.server.calledMethods();
        for (int i = from; i < all.size(); ++i)
            if (kLoad.contains(all[i]) || kAdvertisementPage.contains(all[i]))
                calls << all[i];
        return calls;
    }

    // Notifies until the window's channel stands and takes the message.
    void notifyOnce()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return env.server.notify() == 1; }, kLimitMs));
    }

    bool waitForLoads(int count)
    {
        return QTest::qWaitFor([&] { return loaded->count() >= count; }, kLimitMs) && loaded->count() == count
               && !form->homeContent()->isLoading() && form->homeContent()->queuedLoads() == 0;
    }

    int advertisementWindows = 0;
};

} // namespace

TEST_F(NotificationTest, EachNotificationReloadsEverythingOnceInTheFixedOrder)
{
    start(QStringLiteral("BAYI"));
    ASSERT_TRUE(waitForHomeContent());
    ASSERT_TRUE(waitForLoads(1));
    EXPECT_EQ(advertisementWindows, 1); // at the end of the start-up
    EXPECT_EQ(contentCallsSince(0), kLoad + kAdvertisementPage);

    int mark = env.server.calledMethods().size();
    testsupport::Named<QLabel>(form.get(), "userCaption")->clear();
    notifyOnce();
    ASSERT_TRUE(waitForLoads(2));
    EXPECT_EQ(contentCallsSince(mark), kLoad + kAdvertisementPage);
    EXPECT_EQ(advertisementWindows, 2);
    EXPECT_EQ(testsupport::Named<QLabel>(form.get(), "userCaption")->text(), "BAYI");

    // Two in quick succession: two whole reloads, one after the other.
    mark = env.server.calledMethods().size();
    ASSERT_EQ(env.server.notify(), 1);
    ASSERT_EQ(env.server.notify(), 1);
    ASSERT_TRUE(waitForLoads(4));
    EXPECT_EQ(contentCallsSince(mark), kLoad + kAdvertisementPage + kLoad + kAdvertisementPage);
    EXPECT_EQ(advertisementWindows, 4);
    EXPECT_EQ(env.messages.count(), 0);
}

TEST_F(NotificationTest, WithoutAdvertisementsAReloadShowsNoWindow)
{
    {
        appserver::Connection db(env.server.databaseFile());
        db.run(QStringLiteral("DELETE FROM duyuru WHERE REKLAM = 1"));
    }
    start(QStringLiteral("BAYI"));
    ASSERT_TRUE(waitForLoads(1));
    EXPECT_EQ(form->homeContent()->advertisementCount(), 0);

    const int mark = env.server.calledMethods().size();
    testsupport::Named<QLabel>(form.get(), "userCaption")->clear();
    auto* tabs = testsupport::Named<QTabWidget>(form.get(), "pageControl");
    const int duyuru = tabs->indexOf(testsupport::Named<QWidget>(form.get(), "announcementsTab"));
    tabs->setTabText(duyuru, QStringLiteral("Duyurular"));
    notifyOnce();
    ASSERT_TRUE(waitForLoads(2));
    EXPECT_EQ(contentCallsSince(mark), kLoad);
    EXPECT_EQ(advertisementWindows, 0);
    EXPECT_EQ(testsupport::Named<QLabel>(form.get(), "userCaption")->text(), "BAYI");
    // The badge table has the last word on the announcements' count.
    EXPECT_EQ(tabs->tabText(duyuru), "4=Duyurular");
}
