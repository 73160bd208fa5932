// The customer selection window against a scripted server: the exact text
// sent, the counter captions and rows the reference data does not have.
#include "platform/dataset/clientdataset.h"
#include "platform/dsclient/dsconnection.h"
#include "platform/dsclient/tablecodec.h"
#include "platform/grid/datagrid.h"
#include "platform/widgets/busymark.h"
#include "sales/customerchoicedialog.h"
#include "server/session.h"
#include "server/records.h"
#include "support/faults.h"
#include "support/heldcall.h"
#include "support/recordingserver.h"
#include "support/sampletables.h"
#include "support/scriptedmessages.h"
#include "support/workers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QKeyEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using testsupport::RecordingServer;
using testsupport::ScriptedAnswer;

// Wraps one JSON value in the envelope the scripted answers use; for example resultOf(5) gives
// {"result":[5]}.
std::string resultOf(const QJsonValue& value)
{
    return QJsonDocument(QJsonObject{{"result", QJsonArray{value}}}).toJson(QJsonDocument::Compact).toStdString();
}

// Uses the same envelope as resultOf, but builds it by joining strings, because
// dsclient::encodeTable already returns the table as encoded text.
std::string tableAnswer(const DataTable& table)
{
    return "{\"result\":[" + dsclient::encodeTable(table) + "]}";
}

// Customers whose numbers cannot be chosen (0, empty) before one that can.
DataTable customersTable()
{
    // The rows are in this order on purpose: row 0 has number 0 and row 1 has no number, so
    // neither can be chosen, while row 2 (number 7) can. Row 1's null district and balance are
    // what the details labels later show as empty pieces.
    return makeTable({{"CARINO", FieldType::Int32}, {"CARIKOD", FieldType::WideString},
                      {"CARIADI", FieldType::WideString}, {"TLBAKIYE", FieldType::Double},
                      {"DURUM", FieldType::WideString}, {"ILCE", FieldType::WideString},
                      {"IL", FieldType::WideString}},
                     {{0, "120.0000", "Merkez Şube", 10.0, "Aktif", "Kadıköy", "İstanbul"},
                      {QVariant(), "120.9999", "Numarasız Cari", QVariant(), "Pasif", QVariant(), "Bursa"},
                      {7, "120.0007", "Işık Oto Ltd. Şti.", 1234.5, "Aktif", "Çankaya", "Ankara"}});
}

// Types each character as a key press with its text (Turkish letters included).
void typeInto(QWidget* box, const QString& text)
{
    // The key code is Qt::Key_unknown, so the box can only go by each event's text. That is how
    // letters such as "ı" or "İ" reach it one by one.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
    }
}

// Each test gets a new recording server, session and shown window. Every customer search is
// answered with the three-row table unless a test sets another answer or holds the call.
class CustomerChoiceScriptedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.setDefault("CariAra", ScriptedAnswer::Json(tableAnswer(customersTable())));
        // The session's connection is pointed at the recording server on loopback before the
        // window is built from the session.
        bag.setHostName("127.0.0.1");
        bag.setPort(QString::number(server.port()));
        // Only these login fields are set. A later test compares the whole record before and after
        // a choice, so any field the window changes shows up there.
        loginRecord.setADI("SATICI");
        loginRecord.setMusteriTipi(1);
        loginRecord.setSaticiNo(1);
        loginRecord.setBILGISAYARID("M1");
        window = std::make_unique<CustomerChoiceDialog>(session);
        window->resize(1200, 600);
        window->show();
    }

    QString sentSearchText()
    {
        const auto requests = server.requests("CariAra");
        if (requests.empty())
            return "<none>";
        const QJsonArray params = QJsonDocument::fromJson(QByteArray::fromStdString(requests.back().body))
                                      .object()
                                      .value("_parameters")
                                      .toArray();
        return params.at(1).toString();
    }

    // The single click focuses the row before the double click. Both land in the middle of the
    // CARIKOD cell, because CARINO is hidden.
    void doubleClickRow(int row)
    {
        QTableView* view = window->customerGrid->view();
        // CARIKOD: CARINO is hidden.
        const QModelIndex index = view->model()->index(row, window->customerGrid->columnIndex("CARIKOD"));
        // Scrolling first keeps the cell's rectangle inside the viewport, so the clicks hit the
        // row.
        view->scrollTo(index);
        const QPoint at = view->visualRect(index).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    // Every call the window started has answered.
    void settle() { ASSERT_TRUE(testsupport::WaitUntil([this] { return !window->isBusy(); })); }

    // Members are destroyed in reverse order. The window therefore goes before the session and the
    // server it was built against.
    RecordingServer server;
    Session session;
    dsclient::DSConnection& bag = session.connection();
    TSonucBilgisi& loginRecord = session.loginRecord();
    std::unique_ptr<CustomerChoiceDialog> window;
    ScriptedMessages messages;
};

} // namespace

TEST_F(CustomerChoiceScriptedTest, DotlessIAndDottedISearchAlikeAndBlanksAreTrimmed)
{
    // Typed letters become capitals, "ı" and "i" alike; what is left of a
    // dotless "ı" in the text is searched as "i".
    const std::pair<QString, QString> cases[] = {{"  kırmızı ", "KIRMIZI"}, {"kirmizi", "KIRMIZI"},
                                                 {"ılık  İzmir", "ILIK  İZMIR"}, {"   ", ""}, {"", ""}};
    // The box is cleared before each case, so typed text never adds to the previous case's text.
    for (const auto& [typed, sent] : cases) {
        SCOPED_TRACE(typed.toStdString());
        window->searchBox->clear();
        typeInto(window->searchBox, typed);
        QTest::keyClick(window->searchBox, Qt::Key_Return);
        settle();
        EXPECT_EQ(sentSearchText(), sent);
        // After Return the whole text is selected, so the next typing replaces it.
        EXPECT_EQ(window->searchBox->selectedText(), window->searchBox->text());
    }
    EXPECT_EQ(CustomerChoiceDialog::replaceDotlessI("ılık Işık"), "ilik Işik");
    // "Tüm Carileri Listeler" clears the box and lists everything.
    window->searchBox->setText("OTO");
    // Listing everything sends an empty search text and brings back all three rows.
    QTest::mouseClick(window->listAllButton, Qt::LeftButton);
    settle();
    EXPECT_EQ(window->searchBox->text(), "");
    EXPECT_EQ(sentSearchText(), "");
    EXPECT_EQ(window->customers().recordCount(), 3);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CustomerChoiceScriptedTest, BasketCountBelowOneLeavesItsCaptionEmptyWhileStateCountersShowZero)
{
    TTusSonuclari counters;
    counters.setOnaylandi(3);
    counters.setSevkEdildi(12);
    // The counters set only approved and shipped. The other state buttons must show the default 0.
    server.setDefault("TusSonuclariVer", ScriptedAnswer::Json(resultOf(counters.toJson())));
    window->showStateCounts();
    settle();
    EXPECT_EQ(window->receivedButton->text(), "0");
    EXPECT_EQ(window->approvedButton->text(), "3");
    EXPECT_EQ(window->seenButton->text(), "0");
    EXPECT_EQ(window->partlyPreparedButton->text(), "0");
    EXPECT_EQ(window->preparedButton->text(), "0");
    EXPECT_EQ(window->shippedButton->text(), "12");

    // Each round replaces the default basket answer: 0 leaves the caption empty, 5 shows "5", -2
    // leaves it empty and 1 shows "1".
    for (const auto& [count, caption] : {std::pair{0, ""}, std::pair{5, "5"}, std::pair{-2, ""}, std::pair{1, "1"}}) {
        server.setDefault("SepetSayisi", ScriptedAnswer::Json(resultOf(count)));
        window->showBasketCount();
        settle();
        EXPECT_EQ(window->inBasketButton->text(), caption) << count;
    }
}

TEST_F(CustomerChoiceScriptedTest, OnlyARowWithAPositiveNumberCanBeChosen)
{
    const TSonucBilgisi before = loginRecord;
    QTest::keyClick(window->searchBox, Qt::Key_Return);
    settle();
    ASSERT_EQ(window->customers().recordCount(), 3);
    // The details follow the focused row, null values shown empty.
    EXPECT_EQ(window->findChild<QLabel*>("ilce")->text(), "Kadıköy/İstanbul");
    EXPECT_EQ(window->findChild<QLabel*>("cariadi")->text(), "Merkez Şube");

    // Row 0 (number 0) and row 1 (null number) are each refused: the window stays open with result
    // 0 and the login record is unchanged.
    for (int row : {0, 1}) {
        doubleClickRow(row);
        EXPECT_TRUE(window->isVisible()) << row;
        EXPECT_EQ(window->result(), 0) << row;
        EXPECT_EQ(loginRecord, before) << row;
    }
    // Focus is left on row 1, so its null district appears as nothing before "/Bursa". Its null
    // balance appears as nothing before " Pasif".
    EXPECT_EQ(window->findChild<QLabel*>("ilce")->text(), "/Bursa");
    EXPECT_EQ(window->findChild<QLabel*>("bakiye")->text(), " Pasif");

    // Row 2 accepts the window and copies its number, code and name into the login record. The
    // other fields keep their values.
    doubleClickRow(2);
    EXPECT_EQ(window->result(), QDialog::Accepted);
    TSonucBilgisi expected = before;
    expected.setCARINO(7);
    expected.setcarikod("120.0007");
    expected.setCariAdi("Işık Oto Ltd. Şti.");
    EXPECT_EQ(loginRecord, expected);
}

TEST_F(CustomerChoiceScriptedTest, AServerErrorIsShownAndKeepsTheList)
{
    QTest::keyClick(window->searchBox, Qt::Key_Return);
    settle();
    ASSERT_EQ(window->customers().recordCount(), 3);
    // The two queued answers are used in order by the two clicks: first an error that has a text,
    // then a result that is not a table. For the second, only the error type is checked.
    server.enqueue("CariSepetVer", ScriptedAnswer::Error("Satıcı bulunamadı"));
    server.enqueue("CariSepetVer", ScriptedAnswer::Json(R"({"result":[{"table":"not a table"}]})"));
    for (const char* shown : {"Satıcı bulunamadı", ""}) {
        QTest::mouseClick(window->preparedButton, Qt::LeftButton);
        settle();
        ASSERT_GT(messages.count(), 0);
        if (*shown) {
            EXPECT_EQ(messages.last().text, shown);
        }
        EXPECT_EQ(messages.last().type, MsgDlgType::Error);
        EXPECT_EQ(window->customers().recordCount(), 3);
    }
    // Each failure gave exactly one message.
    EXPECT_EQ(messages.count(), 2);
}

// However the customer search fails: one error message, the list and the
// typed text as they were.
class CustomerChoiceFaultTest : public CustomerChoiceScriptedTest, public ::testing::WithParamInterface<testsupport::Fault> {};

TEST_P(CustomerChoiceFaultTest, OneMessageTheListAndTheTextKept)
{
    QTest::keyClick(window->searchBox, Qt::Key_Return);
    settle();
    ASSERT_EQ(window->customers().recordCount(), 3);
    // The fault is played on the next customer search, after the first list has arrived, so the
    // three rows that were shown must survive it.
    testsupport::FaultPlayer faults(server, bag);
    faults.play(GetParam(), "CariAra");
    typeInto(window->searchBox, "yıldız");
    QTest::keyClick(window->searchBox, Qt::Key_Return);
    settle();
    EXPECT_EQ(messages.count(), 1) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(messages.last().type, MsgDlgType::Error);
    EXPECT_EQ(window->customers().recordCount(), 3);
    // The box turned the typed lowercase text into capitals, and the failure left that text in
    // place.
    EXPECT_EQ(window->searchBox->text(), "YILDIZ"); // as the box wrote it
}

// Runs the test once for each fault the support code defines.
INSTANTIATE_FOR_EVERY_FAULT(CustomerChoiceFaultTest);

TEST_F(CustomerChoiceScriptedTest, TheWindowPaintsWhileAListIsOnItsWayAndTheListAskedForLastIsShown)
{
    EXPECT_TRUE(testsupport::RepaintsWhileHeld(server, "CariAra", window.get(), [this] {
        QTest::keyClick(window->searchBox, Qt::Key_Return);
        // While the search is held, the search box carries the busy mark.
        EXPECT_TRUE(busymark::Mark::isMarked(window->searchBox));
    }));
    settle();
    ASSERT_EQ(window->customers().recordCount(), 3);

    // A search held while a state list is asked for and answered: the state
    // list stays, the late search does not replace it.
    server.setDefault("CariSepetVer", ScriptedAnswer::Json(tableAnswer(makeTable(
                                          {{"CARINO", FieldType::Int32}, {"CARIKOD", FieldType::WideString}},
                                          {{9, "120.0009"}}))));
    // The search is held, and the test waits until the server really holds it. Only then is the
    // shipped button clicked, so the state list is certainly asked for after the search.
    server.setHold("CariAra", 60000);
    QTest::keyClick(window->searchBox, Qt::Key_Return);
    ASSERT_TRUE(testsupport::WaitUntil([this] { return server.held("CariAra") > 0; }));
    QTest::mouseClick(window->shippedButton, Qt::LeftButton);
    // The one-row state list arrives while the search is still held.
    ASSERT_TRUE(testsupport::WaitUntil([this] { return window->customers().recordCount() == 1; }));
    // The late search answer with three rows is released now and must not replace the state list.
    server.release("CariAra");
    settle();
    ASSERT_EQ(window->customers().recordCount(), 1);
    EXPECT_EQ(window->customers().fieldByName("CARIKOD").asString(), "120.0009");
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CustomerChoiceScriptedTest, EnterPressedTwiceWhileTheListIsOnItsWayStillShowsIt)
{
    server.setHold("CariAra", 60000);
    QTest::keyClick(window->searchBox, Qt::Key_Return);
    ASSERT_TRUE(testsupport::WaitUntil([this] { return server.held("CariAra") > 0; }));
    // The first search is still held, so this second Return sends nothing. Only one request is
    // recorded, and its three rows are shown once it is released.
    QTest::keyClick(window->searchBox, Qt::Key_Return); // asks nothing: the first is on its way
    server.release("CariAra");
    settle();
    EXPECT_EQ(server.requests("CariAra").size(), 1u);
    EXPECT_EQ(window->customers().recordCount(), 3);
}
