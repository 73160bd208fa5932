/*
 * Tests the main window shell against a fresh MainWindow built and shown by the ShellTest fixture
 * for each test. The fixture swaps the process-end handler for one that records exit codes, and
 * holds a ScriptedMessages whose recorded messages and preset answers the tests read and set.
 * Controls are looked up by object name. The tests check the tab order and texts, the initial
 * visibility of named controls, the legend and menu layouts, upper-casing in the search box, the
 * exit question, the font, and the tab bar layout at 1152 pixels wide.
 */
#include "app/mainwindow.h"
#include "content/homecontent.h"
#include "support/named.h"
#include "platform/os/processend.h"
#include "catalogue/stocklisttab.h"
#include "platform/widgets/busypicture.h"
#include "platform/widgets/pagecontrol.h"
#include "platform/widgets/wrappingtabbar.h"
#include "support/scriptedmessages.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A shown main window with the process end recorded instead of performed.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handler is installed before the window is built, so any process end the window asks
        // for is appended to m_endCodes instead of ending the test run.
        processend::SetHandler([this](int code) { m_endCodes.append(code); });
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get(), 30000));
    }
    void TearDown() override
    {
        // The window is destroyed while the recording handler is still in place, so anything its
        // destruction triggers is still recorded rather than ending the process.
        m_window.reset();
        processend::SetHandler({});
    }

    // findChild searches all descendants. It returns nullptr both for a missing name and for an
    // object that is not a T.
    template <typename T>
    T* named(const QString& name) const
    {
        return m_window->findChild<T*>(name);
    }

    // Members are destroyed in reverse order, so m_messages outlives m_window and can still record
    // messages while the window is being destroyed.
    ScriptedMessages m_messages;
    QList<int> m_endCodes;
    std::unique_ptr<MainWindow> m_window;
};

const QString kExitQuestion = QStringLiteral("Programdan Çıkmak İstiyor musunuz ?");

// ASSERT_EQ here returns only from this helper. When the count is not exactly one, the field
// checks are skipped but the calling test goes on.
void ExpectExitQuestion(const ScriptedMessages& messages)
{
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, kExitQuestion);
    EXPECT_EQ(messages.last().type, MsgDlgType::Confirmation);
    EXPECT_EQ(messages.last().buttons, mbYes | mbNo);
    EXPECT_EQ(messages.last().defaultButton, mbYes);
}

} // namespace

TEST_F(ShellTest, TabsInOrderWithTheStockListActive)
{
    auto* tabs = named<QTabWidget>("pageControl");
    ASSERT_NE(tabs, nullptr);
    const QList<std::pair<QString, QString>> expected{
        {"stockListTab", "Stok Listesi"},    {"basketTab", "Sepet"},
        {"previousOrdersTab", "Önceki Siparişler"},    {"statementTab", "Cari Ekstre"},
        {"newProductsTab", "Yeni Stoklar"},        {"campaignProductsTab", "Kampanyalı Stoklar"},
        {"announcementsTab", "Duyurular"},    {"balancesTab", "Bakiyeler"},
        {"virtualPosTab", "Sanal Pos"},
    };
    // The tabs are compared by index, so both the page object names and the tab texts must appear
    // in exactly this order.
    ASSERT_EQ(tabs->count(), expected.size());
    for (int i = 0; i < tabs->count(); ++i) {
        EXPECT_EQ(tabs->widget(i)->objectName(), expected[i].first);
        EXPECT_EQ(tabs->tabText(i), expected[i].second);
    }
    EXPECT_EQ(tabs->currentIndex(), 0);
    // The page counts as visible only because the fixture has shown the window.
    EXPECT_TRUE(tabs->widget(0)->isVisible());
}

TEST_F(ShellTest, NamedControlsExistAndStartInTheirDesignState)
{
    const char* const visible[] = {"userCaption", "customerCaption", "salespersonCaption", "headerBanner",
                                   "searchBox", "clearButton", "searchButton", "scrollingText",
                                   "legendStrip"};
    for (const char* name : visible) {
        auto* widget = named<QWidget>(name);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_TRUE(widget->isVisible()) << name;
    }
    const char* const hidden[] = {"stockListBusy", "newProductsBusy", "campaignProductsBusy", "announcementsBusy",
                                  "statementBusy", "previousOrdersBusy", "changeCustomerButton",
                                  "bottomBannerLine"};
    for (const char* name : hidden) {
        auto* widget = named<QWidget>(name);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_FALSE(widget->isVisible()) << name;
    }
    for (const char* name : {"stockListBusy", "previousOrdersBusy"})
        EXPECT_NE(named<BusyPicture>(name), nullptr) << name;

    EXPECT_EQ(named<QPushButton>("changeCustomerButton")->text(), "Başka Cari Seç");
    EXPECT_EQ(named<QToolButton>("searchButton")->toolTip(), "Ara");
    EXPECT_EQ(named<QToolButton>("clearButton")->toolTip(), "Temizle");
    // The top banner starts collapsed to zero height, while the legend strip has a fixed 27
    // pixels.
    EXPECT_EQ(named<QWidget>("topBanner")->height(), 0);
    EXPECT_EQ(named<QWidget>("legendStrip")->height(), 27);

    // The header's caption labels, in their rows.
    QStringList captions;
    // The labels are named caption1 to caption3, one per header row.
    for (int i = 1; i <= 3; ++i)
        captions.append(named<QLabel>(QStringLiteral("caption%1").arg(i))->text());
    EXPECT_EQ(captions, (QStringList{"Kullanıcı: ", "Firma: ", "Temsilci: "}));
}

TEST_F(ShellTest, LegendExplainsTheStatesInOrder)
{
    auto* legend = named<QWidget>("legendStrip");
    QStringList texts;
    // FindDirectChildrenOnly leaves out labels nested deeper inside the strip. Direct children
    // come back in creation order, which is the order checked below.
    for (QLabel* label : legend->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        texts.append(label->text());
    EXPECT_EQ(texts, (QStringList{"Durum Açıklaması:    ", " Stok mevcut  ", "  Az var    ",
                                  " Telefon Açınız  ", " Yolda  ", " Tedarik Sürecinde ",
                                  " Özel Sipariş  ", " Yok  "}));
}

TEST_F(ShellTest, GeneralMenuEntriesInOrderWithSeparators)
{
    auto* menu = named<QMenu>("generalMenu");
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    // Separators are recorded as "-" so that their positions between entries are checked too.
    for (QAction* action : menu->actions())
        entries.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
    EXPECT_EQ(entries, (QStringList{"quickOrderEntry", "-", "mailEntry", "-", "passwordRequestEntry", "-", "webSiteEntry",
                                    "-", "exitEntry", "-", "reportsEntry"}));
    // Entries sit at the even indices 0, 2 and 4 because each is followed by a separator.
    EXPECT_EQ(menu->actions()[0]->text(), "Hızlı Sipariş");
    EXPECT_EQ(menu->actions()[2]->text(), "Mail Gönder");
    EXPECT_EQ(menu->actions()[4]->text(), "Şifre Değiştirme İsteği");
    EXPECT_EQ(testsupport::Named<QAction>(m_window.get(), "exitEntry")->text(), "Çıkış");
    EXPECT_EQ(testsupport::Named<QAction>(m_window.get(), "reportsEntry")->text(), "Raporlar");
    EXPECT_FALSE(testsupport::Named<QAction>(m_window.get(), "reportsEntry")->isVisible());

    // The split button opens this menu; pressing the button itself does nothing.
    auto* button = named<QToolButton>("generalMenuButton");
    EXPECT_EQ(button->menu(), menu);
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    // x = 4 clicks the main part of the split button rather than its arrow. The expectations show
    // that this raises no message and leaves the window open.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    EXPECT_EQ(m_messages.count(), 0);
    EXPECT_TRUE(m_window->isVisible());
}

TEST_F(ShellTest, SearchBoxTakesCapitals)
{
    auto* edit = named<QLineEdit>("searchBox");
    QTest::keyClicks(edit, "fren balata");
    // Lower-case keys typed into the box come out as capitals: "fren balata" reads back as "FREN
    // BALATA".
    EXPECT_EQ(edit->text(), "FREN BALATA");
}

TEST_F(ShellTest, NoToTheExitQuestionKeepsTheWindow)
{
    // Moving to tab 3 first shows that refusing the exit does not reset the current page.
    testsupport::Named<QTabWidget>(m_window.get(), "pageControl")->setCurrentIndex(3);
    m_messages.answer(mrNo);
    // close() returns false because the window ignores the close event after the No answer.
    EXPECT_FALSE(m_window->close());
    ExpectExitQuestion(m_messages);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(testsupport::Named<QTabWidget>(m_window.get(), "pageControl")->currentIndex(), 3);
    EXPECT_TRUE(m_endCodes.isEmpty());
    EXPECT_EQ(m_window->homeContent()->advertisementCount(), 0);
}

TEST_F(ShellTest, YesToTheExitQuestionEndsTheProcessWithZero)
{
    m_messages.answer(mrYes);
    // The return value of close() is not checked; only the question and the recorded exit code 0
    // matter.
    m_window->close();
    ExpectExitQuestion(m_messages);
    EXPECT_EQ(m_endCodes, QList<int>{0});
}

TEST_F(ShellTest, CikisAsksTheSameQuestion)
{
    m_messages.answer(mrNo);
    testsupport::Named<QAction>(m_window.get(), "exitEntry")->trigger();
    ExpectExitQuestion(m_messages);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(m_endCodes.isEmpty());

    // Clearing the recorded messages lets ExpectExitQuestion's count-of-one check hold for the
    // second round.
    m_messages.clear();
    m_messages.answer(mrYes);
    testsupport::Named<QAction>(m_window.get(), "exitEntry")->trigger();
    ExpectExitQuestion(m_messages);
    EXPECT_EQ(m_endCodes, QList<int>{0});
}

TEST_F(ShellTest, ShellFontIsBoldThirteenPixels)
{
    const QFont font = named<QLabel>("userCaption")->font();
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_TRUE(font.families().contains("Tahoma"));
}

TEST_F(ShellTest, NineTabsInOneRowAt1152WithTheCountAsABadge)
{
    // The window is taken out of any maximised or minimised state so the resize can apply. QTRY
    // then waits, because the width may settle only after events are processed.
    m_window->setWindowState(Qt::WindowNoState);
    m_window->resize(1152, 864);
    auto* tabs = named<PageControl>("pageControl");
    ASSERT_NE(tabs, nullptr);
    WrappingTabBar* bar = tabs->wrappingTabBar();
    QTRY_COMPARE_WITH_TIMEOUT(m_window->width(), 1152, 30000);
    // At this width all nine tabs fit on one row, and every tab rectangle must lie fully inside
    // the bar.
    EXPECT_EQ(bar->rowCount(), 1);
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_TRUE(bar->rect().contains(bar->tabRectAt(i))) << i;

    // The program's look switches the badges on (velkora.qss).
    bar->setDrawBadges(true);
    // A count of 232 puts "232=Stok Listesi" in the tab text. With badges drawn, the bar splits it
    // at "=" and shows the title "Stok Listesi" with the badge "(232)".
    m_window->tabScreen<StockListTab>()->setCountCaption(232);
    EXPECT_EQ(tabs->tabText(0), "232=Stok Listesi");
    EXPECT_EQ(bar->shownTitle(0), "Stok Listesi");
    EXPECT_EQ(bar->shownBadge(0), "(232)");
}
