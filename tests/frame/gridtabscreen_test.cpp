// The grid-tab base: the smallest possible tab is its column table, its load
// and its handlers; loading, the count caption, the context menu, the focused
// value and the user-type rules come from the base.
#include "frame/gridtabscreen.h"
#include "platform/dataset/clientdataset.h"
#include "platform/os/waits.h"
#include "platform/widgets/namedmenu.h"
#include "platform/widgets/pagecontrol.h"
#include "server/servermethodsclient.h"
#include "server/session.h"
#include "support/faults.h"
#include "support/heldcall.h"
#include "support/recordingserver.h"
#include "support/sampletables.h"
#include "support/scriptedmessages.h"
#include "platform/dsclient/tablecodec.h"

#include <QAction>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A whole tab: its columns, its load, one menu entry and its show handler.
class OrdersTab : public GridTabScreen {
public:
    // The constructor sets up everything the base needs: columns, grid and dataset names, rule
    // set, context menu and load.
    OrdersTab(const ScreenContext& context, const TabInfo& info) : GridTabScreen(context, info)
    {
        // SIRANO and KALAN start hidden and not offered; the user-type rules can later show KALAN.
        static const ColumnRow kColumns[] = {
            {"SIRANO", "", ColumnVisibility::HiddenNotOffered},
            {"ACIKLAMA", "Açıklama"},
            {"KALAN", "Kalan", ColumnVisibility::HiddenNotOffered},
        };
        // "ORDERS" becomes the dataset's object name.
        setUpGrid("ordersGrid", "ORDERS", MakeColumnTable(kColumns));
        setRuledGrid(RuledGrid::Basket); // salespersons see KALAN as "Kalan"
        // focusedValue gives an empty optional when no row has focus, so the entry leaves opened
        // empty then.
        createContextMenu("popOrders")->addEntry("Open", "Aç", [this] { opened = focusedValue("SIRANO"); });
        // The load sends the login's CARINO; with 42 set in SetUp, the request body is
        // {"_parameters":[42]}.
        setLoad({[](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
            return proxy.OncekiSiparisler(bilgi.CARINO());
        }});
    }

    std::optional<QVariant> opened;

protected:
    // Starting the load on show is what makes activating the tab load it.
    void shown() override { startLoad(); }
};

DataTable Orders()
{
    return makeTable({{"SIRANO", FieldType::Int32}, {"ACIKLAMA", FieldType::WideString}, {"KALAN", FieldType::Double}},
                     {{7, QStringLiteral("Acil"), 2.0}, {9, QStringLiteral("Normal"), 0.0}});
}

// A session pointed at the recording server with customer 42, and the orders tab added to a shown
// page control; nothing loads until a test activates the tab.
class GridTabScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        waits::SetHandler([](int) {});
        // Every OncekiSiparisler call answers the two Orders rows, encoded as a table inside the
        // result array.
        server.setDefault("OncekiSiparisler",
                          testsupport::ScriptedAnswer::Json("{\"result\":[" + dsclient::encodeTable(Orders()) + "]}"));
        session.connection().setHostName("127.0.0.1");
        session.connection().setPort(QString::number(server.port()));
        session.loginRecord().setCARINO(42);
        tabs.addTab(new QWidget, "Stok Listesi");
        // The tab is built with the caption "Siparişler"; the count is written in front of it once
        // rows are loaded.
        tab = std::make_unique<OrdersTab>(ScreenContext{session, &tabs, &tabs}, TabInfo{"sorders", "Siparişler"});
        tab->addToTabs();
        tabs.show();
    }
    void TearDown() override { waits::SetHandler({}); }

    testsupport::RecordingServer server;
    ScriptedMessages messages;
    Session session;
    PageControl tabs;
    std::unique_ptr<OrdersTab> tab;
};

} // namespace

TEST_F(GridTabScreenTest, ShowingTheTabLoadsItAndWritesTheCount)
{
    // Before any load the caption carries no count; after it, the count is written before an
    // equals sign, as in "2=Siparişler".
    EXPECT_EQ(tab->caption(), "Siparişler");
    tab->activate();
    // The load runs in the background: right after activation it is still running and the grid is
    // disabled.
    EXPECT_TRUE(tab->isLoading());
    EXPECT_FALSE(tab->grid()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!tab->isLoading(), 30000);

    EXPECT_EQ(tab->caption(), "2=Siparişler");
    EXPECT_EQ(tab->dataSet()->recordCount(), 2);
    EXPECT_EQ(tab->dataSet()->objectName(), "ORDERS");
    EXPECT_TRUE(tab->grid()->isEnabled());
    EXPECT_EQ(messages.count(), 0);
    ASSERT_EQ(server.requests("OncekiSiparisler").size(), 1u);
    EXPECT_EQ(server.requests("OncekiSiparisler")[0].body, "{\"_parameters\":[42]}");
    // Floating-point fields get the money format.
    EXPECT_EQ(tab->dataSet()->fieldByName("KALAN").displayFormat(), "#,###,##0.00");
}

// A reload held at the server: the rows on the screen stay and the tab
// paints; the new rows come in the order the grid is sorted in.
TEST_F(GridTabScreenTest, AReloadKeepsTheOldRowsOnTheScreenAndTheSortOrder)
{
    tab->activate();
    QTRY_VERIFY_WITH_TIMEOUT(!tab->isLoading(), 30000);
    DataGrid* grid = tab->grid();
    grid->view()->sortByColumn(grid->columnIndex("ACIKLAMA"), Qt::DescendingOrder);
    // Reads ACIKLAMA row by row in the view's order, mapping each view row to its dataset row so
    // the sort shows.
    const auto shown = [&] {
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r)
            texts << tab->dataSet()->value(grid->dataSetRow(r), 1).toString();
        return texts;
    };
    ASSERT_EQ(shown(), (QStringList{"Normal", "Acil"}));

    // The next answer adds a third row, Yarın.
    server.setDefault("OncekiSiparisler",
                      testsupport::ScriptedAnswer::Json(
                          "{\"result\":[" +
                          dsclient::encodeTable(makeTable({{"SIRANO", FieldType::Int32}, {"ACIKLAMA", FieldType::WideString},
                                                           {"KALAN", FieldType::Double}},
                                                          {{7, QStringLiteral("Acil"), 2.0},
                                                           {9, QStringLiteral("Normal"), 0.0},
                                                           {11, QStringLiteral("Yarın"), 1.0}})) +
                          "]}"));
    QStringList whileHeld;
    // The reload is held at the server while the lambda runs, and the helper checks that the tabs
    // repaint meanwhile.
    EXPECT_TRUE(testsupport::RepaintsWhileHeld(server, "OncekiSiparisler", &tabs, [&] {
        tab->startLoad();
        whileHeld = shown();
    }));
    EXPECT_EQ(whileHeld, (QStringList{"Normal", "Acil"}));
    QTRY_VERIFY_WITH_TIMEOUT(!tab->isLoading(), 30000);
    // The descending sort on ACIKLAMA survives the reload: Yarın, Normal, Acil, and the caption
    // counts 3.
    EXPECT_EQ(shown(), (QStringList{"Yarın", "Normal", "Acil"}));
    EXPECT_EQ(tab->caption(), "3=Siparişler");
}

TEST_F(GridTabScreenTest, MenuEntryReadsTheFocusedRow)
{
    tab->activate();
    QTRY_VERIFY_WITH_TIMEOUT(!tab->isLoading(), 30000);
    QAction* open = tab->contextMenu()->entry("Open");
    ASSERT_NE(open, nullptr);

    open->trigger();
    EXPECT_FALSE(tab->opened.has_value()) << "no row is focused yet";

    // Row 1 is the second row, whose SIRANO is 9.
    tab->grid()->focusRow(1);
    open->trigger();
    ASSERT_TRUE(tab->opened.has_value());
    EXPECT_EQ(tab->opened->toInt(), 9);
}

TEST_F(GridTabScreenTest, FailedLoadShowsTheMessageOnceAndKeepsTheCaption)
{
    // A port nothing listens on makes the connection fail before any answer.
    session.connection().setPort(QString::number(testsupport::UnusedPort()));
    tab->activate();
    QTRY_VERIFY_WITH_TIMEOUT(!tab->isLoading(), 30000);
    // A failed load leaves the caption without a count.
    EXPECT_EQ(tab->caption(), "Siparişler");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");
}

// Every grid tab loads through the base: however the load fails, the
// connection message once, the caption without a count and the grid usable.
class GridTabFaultTest : public GridTabScreenTest, public ::testing::WithParamInterface<testsupport::Fault> {};

TEST_P(GridTabFaultTest, TheConnectionMessageOnceAndTheCaptionKept)
{
    testsupport::FaultPlayer faults(server, session.connection());
    faults.play(GetParam(), "OncekiSiparisler");
    tab->activate();
    QTRY_VERIFY_WITH_TIMEOUT(!tab->isLoading(), 30000);
    EXPECT_EQ(tab->caption(), "Siparişler");
    EXPECT_EQ(messages.texts(), QStringList{"Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"});
    EXPECT_TRUE(tab->grid()->isEnabled());
    // At most one request, since some faults may stop the call before it reaches the server.
    EXPECT_LE(server.requests("OncekiSiparisler").size(), 1u);
}

INSTANTIATE_FOR_EVERY_FAULT(GridTabFaultTest);

TEST_F(GridTabScreenTest, UserTypeRulesOfItsGrid)
{
    const int kalan = tab->grid()->columnIndex("KALAN");
    // User type 0 keeps KALAN hidden; type 1 shows it and offers it with the caption "Kalan", as
    // the basket rules of the grid decide.
    tab->applyUserType(0);
    EXPECT_FALSE(tab->grid()->isColumnShown(kalan));
    tab->applyUserType(1);
    EXPECT_TRUE(tab->grid()->isColumnShown(kalan));
    EXPECT_TRUE(tab->grid()->isColumnOffered(kalan));
    EXPECT_EQ(tab->grid()->columns()[size_t(kalan)].caption, "Kalan");
}
