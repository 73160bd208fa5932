// The stock search against a scripted server: the exact text sent, searches
// that are still running, and packets the reference data never sends.
#include "stocktabfixture.h"
#include "support/named.h"

#include "platform/dsclient/tablecodec.h"
#include "support/faults.h"
#include "support/heldcall.h"
#include "support/recordingserver.h"
#include "support/sampletables.h"

#include <QJsonArray>
#include <QTableView>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using testsupport::RecordingServer;
using testsupport::ScriptedAnswer;

// The warning for a search with fewer than three letters.
const QString kTooShort = QStringLiteral("Lütfen en az 3 harf giriniz !");

// Without IND1, the packet has only a stock number and a name; the failure cases use it as an
// answer the search refuses.
DataTable stockTable(bool withInd1)
{
    if (!withInd1)
        return makeTable({{"STOK_STOKNO", FieldType::Int32}, {"ADI", FieldType::WideString}},
                         {{1, QStringLiteral("Fren balatası")}});
    return StockPacket({{1, "VK100811", "Fren balatası", 100.0, 5.0, 20, 1, "ARDEN", "", 0, 3.0},
                        {2, "VK101625", "Fren diski", 250.5, 0.0, 20, 1, "ARDEN", "", 0, 9.0}});
}

// Wraps one encoded table in the server's {"result":[...]} envelope.
std::string answerOf(const DataTable& table)
{
    return "{\"result\":[" + dsclient::encodeTable(table) + "]}";
}

class StockSearchScriptedTest : public StockTabFixture {
protected:
    void SetUp() override
    {
        server.setDefault("StokAraGetir", ScriptedAnswer::Json(answerOf(stockTable(true))));
        openWindow(server.port());
    }

    // Reads the first element of _parameters from each recorded body, oldest first, so its size
    // counts the calls made.
    std::vector<QString> sentTexts() const
    {
        std::vector<QString> texts;
        for (const auto& request : server.requests("StokAraGetir"))
            texts.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(request.body))
                                .object()
                                .value(QStringLiteral("_parameters"))
                                .toArray()
                                .at(0)
                                .toString());
        return texts;
    }

    RecordingServer server;
};

TEST_F(StockSearchScriptedTest, LetterMappingAndTheThreeLetterRule)
{
    struct Case {
        QString typed;
        bool enter;
        QString box;     // the search box afterwards
        QString warning; // the message shown, empty for none
        QString sent;    // the text the server received, empty for no call
    };
    // Letters are mapped to unaccented upper case as they are typed. "  ab " is refused although
    // it is five characters long, while " abc" is sent with its leading space kept.
    const Case cases[] = {
        {QStringLiteral("çözüm"), false, QStringLiteral("COZUM"), {}, {}},
        {QStringLiteral("ılık"), false, QStringLiteral("ILIK"), {}, {}},
        {QStringLiteral("ĞÜŞİÖÇ ğüşiöç"), false, QStringLiteral("GUSIOC GUSIOC"), {}, {}},
        {QStringLiteral("  ab "), true, QStringLiteral("  AB "), kTooShort, {}},
        {QStringLiteral(" abc"), true, QStringLiteral(" ABC"), {}, QStringLiteral(" ABC")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        messages.clear();
        // Taken before typing, so each case checks only its own calls.
        const size_t before = sentTexts().size();
        searchBox->clear();
        type(c.typed);
        EXPECT_EQ(searchBox->text(), c.box);
        if (c.enter) {
            pressEnter();
            // Waits out any search the Enter started before the messages and calls are counted.
            QTRY_VERIFY_WITH_TIMEOUT(!tab->isSearching(), 30000);
        }
        if (c.warning.isEmpty()) {
            EXPECT_EQ(messages.count(), 0);
        } else {
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, c.warning);
            EXPECT_EQ(messages.last().type, MsgDlgType::Warning);
            EXPECT_EQ(messages.last().buttons, MsgDlgButtons(mbOK));
        }
        const auto sent = sentTexts();
        if (c.sent.isEmpty()) {
            EXPECT_EQ(sent.size(), before);
        } else {
            ASSERT_EQ(sent.size(), before + 1);
            EXPECT_EQ(sent.back(), c.sent);
        }
    }
}

TEST_F(StockSearchScriptedTest, OneSearchAtATime)
{
    // The first answer is held for 1.5 s, keeping the search running while the later inputs
    // arrive.
    server.enqueue("StokAraGetir", ScriptedAnswer::Delayed(answerOf(stockTable(true)), 1500));
    type(QStringLiteral("fren"));
    pressEnter();
    ASSERT_TRUE(tab->isSearching());
    EXPECT_FALSE(searchBox->isEnabled());
    // A second Enter, the search button and the clear button all arrive mid-search; the single
    // call recorded afterwards shows none of them started another.
    pressEnter();
    testsupport::Named<QToolButton>(window.get(), "searchButton")->click();
    // "Temizle" while the search runs changes nothing.
    testsupport::Named<QToolButton>(window.get(), "clearButton")->click();
    EXPECT_EQ(searchBox->text(), QStringLiteral("FREN"));

    QTRY_VERIFY_WITH_TIMEOUT(!tab->isSearching(), 30000);
    EXPECT_EQ(sentTexts().size(), 1u);
    EXPECT_EQ(tab->dataSet()->recordCount(), 2);
    EXPECT_EQ(caption(), QStringLiteral("2=Stok Listesi"));
    EXPECT_EQ(searchBox->text(), QStringLiteral("FREN"));
}

// The search is held at the server while the window paints; then Down in the
// search box goes on into the results, on their first row.
TEST_F(StockSearchScriptedTest, TheWindowPaintsWhileASearchIsHeldAndDownGoesToTheResults)
{
    type(QStringLiteral("fren"));
    // Enter runs while the call is held at the server, and the window must repaint before the
    // answer comes.
    EXPECT_TRUE(testsupport::RepaintsWhileHeld(server, "StokAraGetir", window.get(), [this] { pressEnter(); }));
    QTRY_VERIFY_WITH_TIMEOUT(!tab->isSearching(), 30000);
    ASSERT_EQ(tab->grid()->rowCount(), 2);

    searchBox->setFocus();
    // Down in the search box moves the focus into the results, on row 0.
    QTest::keyClick(searchBox, Qt::Key_Down);
    QTableView* view = tab->grid()->view();
    EXPECT_TRUE(view->hasFocus());
    EXPECT_EQ(view->currentIndex().row(), 0);
}

TEST_F(StockSearchScriptedTest, FailedSearchesEmptyTheListWithOneMessage)
{
    // Three answers the search must refuse: a packet lacking IND1, a server error, and a result
    // that is no table.
    const std::pair<const char*, ScriptedAnswer> failures[] = {
        {"a packet without IND1", ScriptedAnswer::Json(answerOf(stockTable(false)))},
        {"a server error", ScriptedAnswer::Error("stok tablosu kilitli")},
        {"garbage", ScriptedAnswer::Json("{\"result\":[{\"table\":7}]}")},
    };
    for (const auto& [what, answer] : failures) {
        SCOPED_TRACE(what);
        search(QStringLiteral("fren"));
        ASSERT_EQ(tab->dataSet()->recordCount(), 2);
        // Messages from the good search are cleared first, so the count below is the failure's
        // alone.
        messages.clear();

        server.enqueue("StokAraGetir", answer);
        search(QStringLiteral("fren"));

        EXPECT_EQ(tab->dataSet()->recordCount(), 0);
        EXPECT_EQ(tab->grid()->rowCount(), 0);
        EXPECT_EQ(caption(), QStringLiteral("Stok Listesi"));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().type, MsgDlgType::Error);
        EXPECT_TRUE(searchBox->isEnabled());
        // After a failure the data set's controls are enabled again, just as the box is.
        EXPECT_FALSE(tab->dataSet()->controlsDisabled());
    }
}

// However the search call fails: the list emptied, one error message, the
// typed text kept in a usable box.
class StockSearchFaultTest : public StockSearchScriptedTest,
                             public ::testing::WithParamInterface<testsupport::Fault> {};

TEST_P(StockSearchFaultTest, OneMessageAnEmptyListAndTheTextKept)
{
    search(QStringLiteral("fren"));
    ASSERT_EQ(tab->dataSet()->recordCount(), 2);
    messages.clear();
    // The fault chosen by the parameter is played on the session's connection for the next
    // StokAraGetir call.
    testsupport::FaultPlayer faults(server, window->session().connection());
    faults.play(GetParam(), "StokAraGetir");
    search(QStringLiteral("fren"));

    EXPECT_EQ(tab->dataSet()->recordCount(), 0);
    EXPECT_EQ(caption(), QStringLiteral("Stok Listesi"));
    ASSERT_EQ(messages.count(), 1) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(messages.last().type, MsgDlgType::Error);
    EXPECT_EQ(searchBox->text(), QStringLiteral("FREN"));
    EXPECT_TRUE(searchBox->isEnabled());
}

// Runs the test once for each fault the support code defines.
INSTANTIATE_FOR_EVERY_FAULT(StockSearchFaultTest);

TEST_F(StockSearchScriptedTest, RowActionsNeedAFocusedRow)
{
    QList<int> basket, orders;
    QObject::connect(tab, &StockListTab::addToBasketRequested, [&](const StockItem& item) { basket.append(item.stokNo); });
    QObject::connect(tab, &StockListTab::showAllOrdersRequested, [&](int no) { orders.append(no); });
    // With no search made there is no focused row, so neither action emits anything.
    tab->onAddToBasketTriggered();
    tab->onShowOrdersTriggered();
    EXPECT_TRUE(basket.isEmpty());
    EXPECT_TRUE(orders.isEmpty());

    search(QStringLiteral("fren"));
    tab->grid()->focusRow(0);
    tab->onShowOrdersTriggered();
    // A double click asks for the basket, as the menu's add action does; both carry stock number 1
    // from row 0.
    tab->onGridDoubleClicked();
    EXPECT_EQ(orders, QList<int>{1});
    EXPECT_EQ(basket, QList<int>{1});
}

// A list whose packet lacks a field the basket takes (here the campaign mark)
// opens nothing and says which field is missing; it never sends a 0.
TEST_F(StockSearchScriptedTest, AnItemLackingAFieldIsNotOffered)
{
    DataTable table = stockTable(true);
    DataTable withoutK;
    // Copies every field but K, definitions and values in order, so only the campaign mark is
    // missing.
    for (int c = 0; c < table.fieldCount(); ++c)
        if (table.column(c).def().name != QStringLiteral("K")) {
            const int added = withoutK.addField(table.column(c).def());
            for (int r = 0; r < table.rowCount(); ++r)
                withoutK.column(added).appendValue(table.column(c).value(r));
        }
    server.setDefault("StokAraGetir", ScriptedAnswer::Json(answerOf(withoutK)));
    QList<int> basket;
    QObject::connect(tab, &StockListTab::addToBasketRequested, [&](const StockItem& item) { basket.append(item.stokNo); });
    search(QStringLiteral("fren"));
    tab->grid()->focusRow(0);
    messages.clear();
    tab->onAddToBasketTriggered();
    EXPECT_TRUE(basket.isEmpty());
    ASSERT_EQ(messages.count(), 1);
    // The message names the missing field in double quotes.
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("\"K\""))) << messages.last().text.toStdString();
}

} // namespace
