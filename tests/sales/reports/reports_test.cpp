// The salespersons' reports window against a scripted server.
#include "platform/dataset/clientdataset.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridgrouping.h"
#include "platform/os/waits.h"
#include "platform/widgets/busymark.h"
#include "sales/reportswindow.h"
#include "sales/daterangedialog.h"
#include "server/session.h"
#include "support/faults.h"
#include "support/heldcall.h"
#include "support/workers.h"
#include "support/named.h"
#include "support/scriptedwindow.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {

DataTable OrdersReport()
{
    // Seventeen columns are declared, and each row's values are appended column by column, so the
    // order of values below must match this declaration.
    DataTable table = makeTable({{"SATICIADI", FieldType::WideString}, {"IDNO", FieldType::Double},
                                 {"CARINO", FieldType::Int32},        {"TARIH", FieldType::Date},
                                 {"KUR", FieldType::WideString},      {"KURTL", FieldType::Double},
                                 {"VERENIDNO", FieldType::Int32},     {"KARGO", FieldType::WideString},
                                 {"TESLIM", FieldType::WideString},   {"VEREN", FieldType::WideString},
                                 {"CARIKOD", FieldType::WideString},  {"CARIADI", FieldType::WideString},
                                 {"DURUM", FieldType::WideString},    {"KARGOADI", FieldType::WideString},
                                 {"VERGI", FieldType::Double},        {"NETTUTAR", FieldType::Double},
                                 {"TUTAR", FieldType::Double}},
                                {});
    const std::tuple<const char*, int, double> rows[] = {
        {"Murat Erdem", 1, 100.0}, {"Selin Aksoy", 2, 250.5}, {"Murat Erdem", 3, 1000.25}};
    for (const auto& [satici, idno, tutar] : rows) {
        // TARIH is day idno of December 2026, and VERGI and NETTUTAR are 0.18 and 0.9 of TUTAR.
        const QVariantList values{QString::fromUtf8(satici), double(idno), 7, QDate(2026, 12, idno), "TL", 1.0, 5,
                                  "Alıcı Ödemeli", "Kargo ile", "BAYI", "120.0007", "Işık Oto", "Alındı",
                                  "Yurtiçi", tutar * 0.18, tutar * 0.9, tutar};
        for (int c = 0; c < values.size(); ++c)
            table.column(c).appendValue(values[c]);
    }
    return table;
}

class ReportsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        waits::SetHandler([](int) {});
        // Turkish number format is expected: 1100.25 is shown as "1.100,25"; TearDown restores the
        // system locale.
        SetCurrentLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        server.setDefault("RaporAlinanSiparisler", testsupport::ScriptedAnswer::Json(ResultOf(OrdersReport())));
        session.connection().setHostName(QStringLiteral("127.0.0.1"));
        session.connection().setPort(QString::number(server.port()));
        session.loginRecord().setADI(QStringLiteral("SATICI"));
        session.loginRecord().setMusteriTipi(1);
        window = std::make_unique<ReportsWindow>(session);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        waits::SetHandler({});
        SetCurrentLocale(QLocale::system());
    }

    QJsonArray lastParameters(const char* method) const
    {
        // The first parameter is the login record, sent as an object with a "fields" member.
        const auto requests = server.requests(method);
        return QJsonDocument::fromJson(QByteArray::fromStdString(requests.back().body))
            .object()
            .value("_parameters")
            .toArray();
    }

    // The report asked for has answered.
    static void settle(const ReportsWindow& report)
    {
        ASSERT_TRUE(testsupport::WaitUntil([&report] { return !report.isBusy(); }));
    }

    testsupport::RecordingServer server;
    ScriptedMessages messages;
    Session session;
    std::unique_ptr<ReportsWindow> window;
};

} // namespace

TEST_F(ReportsWindowTest, OrdersTakenShowOneCollapsedGroupPerSalespersonWithItsSumAndCount)
{
    EXPECT_EQ(window->windowTitle(), "Raporlar");
    EXPECT_EQ(window->firstDate->date(), QDate::currentDate());
    EXPECT_EQ(window->lastDate->date(), QDate::currentDate());
    EXPECT_EQ(window->pageControl->currentWidget(), window->ordersPage);
    EXPECT_EQ(window->ordersGrid->rowCount(), 0);

    window->firstDate->setDate(QDate(2026, 12, 1));
    window->lastDate->setDate(QDate(2026, 12, 31));
    window->showButton->click();
    settle(*window);
    const QJsonArray sent = lastParameters("RaporAlinanSiparisler");
    EXPECT_EQ(sent.at(0).toObject().value("fields").toObject().value("FADI").toString(), "SATICI");
    EXPECT_EQ(sent.at(1).toDouble(), 46357.0); // 1 December 2026 as a day number
    // 31 December is 30 days after 1 December: 46357 + 30 = 46387.
    EXPECT_EQ(sent.at(2).toDouble(), 46387.0);

    DataGrid* grid = window->ordersGrid;
    const GridGrouping& groups = *grid->groupingModel();
    ASSERT_EQ(grid->rowCount(), 4); // two salespersons, title and footer each
    const int T = GridGrouping::GroupTitleRow, F = GridGrouping::GroupFooterRow;
    QList<int> kinds;
    for (int r = 0; r < grid->rowCount(); ++r)
        kinds << groups.rowKind(r);
    EXPECT_EQ(kinds, (QList<int>{T, F, T, F}));
    const QAbstractItemModel* shown = grid->view()->model();
    // The first group's footer adds 100 and 1000.25 into 1100.25, and its TARIH column counts the
    // group's two rows.
    EXPECT_EQ(shown->index(1, grid->columnIndex("TUTAR")).data().toString(), "1.100,25"); // Murat Erdem
    EXPECT_EQ(shown->index(1, grid->columnIndex("TARIH")).data().toString(), "2");
    EXPECT_EQ(shown->index(3, grid->columnIndex("TUTAR")).data().toString(), "250,50");
    // The grid footer totals all three rows: 100 + 250.5 + 1000.25 = 1350.75, and counts 3 rows.
    EXPECT_EQ(grid->footerText(grid->columnIndex("TUTAR")), "1.350,75");
    EXPECT_EQ(grid->footerText(grid->columnIndex("TARIH")), "3");
    // No captions: the field names head the columns.
    EXPECT_EQ(shown->headerData(grid->columnIndex("TUTAR"), Qt::Horizontal).toString(), "TUTAR");
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ReportsWindowTest, AStartAfterTheEndIsSentAsItIs)
{
    window->firstDate->setDate(QDate(2026, 12, 31));
    window->lastDate->setDate(QDate(2026, 12, 1));
    window->showButton->click();
    settle(*window);
    const QJsonArray sent = lastParameters("RaporAlinanSiparisler");
    // The dates are neither swapped nor refused, so the first day number is larger than the last.
    EXPECT_GT(sent.at(1).toDouble(), sent.at(2).toDouble());
}

TEST_F(ReportsWindowTest, APacketWithoutTheDeclaredFieldsIsReportedAndShowsNothing)
{
    // The answer has only BARKOD, while the soldStock page expects other fields, KOD among them.
    server.setDefault("RaporEnCokSatilanStoklar", testsupport::ScriptedAnswer::Json(ResultOf(
                                                      makeTable({{"BARKOD", FieldType::WideString}}, {{"VK1"}}))));
    window->pageControl->setCurrentWidget(window->soldStockPage);
    window->showButton->click();
    settle(*window);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains("KOD"));
    EXPECT_EQ(window->soldStockGrid->rowCount(), 0);
}

TEST_F(ReportsWindowTest, AServerThatCannotBeReachedLeavesTheGridsWithoutAMessage)
{
    window->showButton->click();
    settle(*window);
    ASSERT_EQ(window->ordersGrid->rowCount(), 4);
    // Only windows built after this change use the unused port; the fixture's window keeps its
    // rows.
    session.connection().setPort(QString::number(testsupport::UnusedPort()));
    ReportsWindow other(session);
    other.showButton->click();
    settle(other);
    EXPECT_EQ(other.ordersGrid->rowCount(), 0);
    EXPECT_EQ(messages.count(), 0);
}

// However "Göster" fails: a connection that cannot be opened says nothing,
// an error of the call itself is reported once; the dates stay as chosen.
class ReportsFaultTest : public ReportsWindowTest, public ::testing::WithParamInterface<testsupport::Fault> {};

TEST_P(ReportsFaultTest, AtMostOneMessageAndTheDatesKept)
{
    const testsupport::Fault fault = GetParam();
    testsupport::FaultPlayer faults(server, session.connection());
    faults.play(fault, "RaporAlinanSiparisler");
    ReportsWindow other(session); // it works on the connection as it is when it opens
    other.firstDate->setDate(QDate(2026, 12, 1));
    other.showButton->click();
    settle(other);
    // Exactly one message is expected when the fault may have let the call reach the server, none
    // otherwise.
    EXPECT_EQ(messages.count(), testsupport::MayHaveArrived(fault) ? 1 : 0) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(other.ordersGrid->rowCount(), 0);
    EXPECT_EQ(other.firstDate->date(), QDate(2026, 12, 1));
    // The last date was never changed, so it keeps its default of today.
    EXPECT_EQ(other.lastDate->date(), QDate::currentDate());
}

INSTANTIATE_FOR_EVERY_FAULT(ReportsFaultTest);

TEST(OleDayNumber, CountsDaysFromTheEndOf1899)
{
    // Day 0 is 30 December 1899, so 1 January 1900 is day 2.
    EXPECT_EQ(OleDayNumber(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(OleDayNumber(QDate(1900, 1, 1)), 2.0);
    EXPECT_EQ(OleDayNumber(QDate(2026, 12, 1)), 46357.0);
}

TEST_F(ReportsWindowTest, TheWindowPaintsWhileAReportIsOnItsWayAndAskingAgainWaits)
{
    // The server holds the answer while the lambda runs, so the window must still repaint and the
    // button show its busy mark.
    EXPECT_TRUE(testsupport::RepaintsWhileHeld(server, "RaporAlinanSiparisler", window.get(), [this] {
        window->showButton->click();
        EXPECT_TRUE(busymark::Mark::isMarked(window->showButton));
        window->showButton->click(); // once more while the first is on its way
    }));
    settle(*window);
    // The second click while the first report was on its way sent no request of its own.
    EXPECT_EQ(server.requests("RaporAlinanSiparisler").size(), 1u);
    EXPECT_EQ(window->ordersGrid->rowCount(), 4);
}
