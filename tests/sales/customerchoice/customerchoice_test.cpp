// The customer selection window against the real reference server.
#include "platform/dataset/clientdataset.h"
#include "platform/dsclient/dsconnection.h"
#include "platform/os/processend.h"
#include "platform/grid/datagrid.h"
#include "sales/customerchoicedialog.h"
#include "server/session.h"
#include "server/servermethodsclient.h"
#include "support/referenceserver.h"
#include "support/scriptedmessages.h"
#include "support/workers.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using testsupport::ReferenceServer;

constexpr const char* kMachine = "SECCARITEST";

// Each test gets a fresh Session, login record and dialog, while all tests of the suite share one
// ReferenceServer and its data.
class CustomerChoiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Created once, before the first SetUp, and kept until the last test ends, so a test that
        // stops it must start it again.
        server = new ReferenceServer;
        // The machine must be registered under the same name that SetUp later logs in with, or
        // GirisDogrula finds no record.
        server->registerMachine(kMachine, "SATICI");
    }
    static void TearDownTestSuite()
    {
        // Reset to null after deleting so the static pointer never refers to a freed server
        // between suites.
        delete server;
        server = nullptr;
    }

    // Logs in directly through a proxy before the dialog exists, so the dialog is built on a
    // session whose login record already holds the server's answer.
    void SetUp() override
    {
        bag.setHostName("127.0.0.1");
        bag.setPort(QString::number(server->port()));
        ServerMethodsClient proxy(bag);
        const auto record = proxy.GirisDogrula(kMachine, "SATICI", "1234");
        // An ASSERT in SetUp stops the test when login fails or MusteriTipi is not 1, since every
        // test relies on that login.
        ASSERT_TRUE(record && record->MusteriTipi() == 1);
        // Written through the reference member, so this lands in the session's own login record
        // that the dialog reads.
        loginRecord = *record;
        // The connection is closed after each direct proxy call, here and in the helpers below.
        bag.close();
        // A request to end the program only records its exit code here, so the test process keeps
        // running; TearDown removes the handler again.
        processend::SetHandler([this](int code) { exitCodes.push_back(code); });
        window = std::make_unique<CustomerChoiceDialog>(session);
        window->show();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the window goes first, then the handler.
        window.reset();
        processend::SetHandler({});
    }

    // What the server lists for this salesperson, by customer code.
    QStringList codesFromServer(const std::function<DataTable(ServerMethodsClient&)>& call)
    {
        // Runs one server call, given as a lambda, on a fresh proxy and wraps its table in a
        // ClientDataSet, so the server's answer is read by the same codesOf as the window's list.
        ServerMethodsClient proxy(bag);
        DataTable table = call(proxy);
        bag.close();
        ClientDataSet ds;
        ds.setData(std::move(table));
        return codesOf(ds);
    }
    static QStringList codesOf(ClientDataSet& ds)
    {
        // Collects CARIKOD from the first record to eof, in record order, so comparisons with it
        // are order-sensitive; an empty data set gives an empty list.
        QStringList codes;
        for (ds.first(); !ds.eof(); ds.next())
            codes << ds.fieldByName("CARIKOD").asString();
        return codes;
    }

    void search(const QString& text)
    {
        // Types the text and presses Return, the same path a user takes; settle then waits for the
        // answer to arrive.
        window->searchBox->setText(text);
        QTest::keyClick(window->searchBox, Qt::Key_Return);
        settle();
    }
    // Every call the window started has answered.
    void settle() { ASSERT_TRUE(testsupport::WaitUntil([this] { return !window->isBusy(); })); }
    QString detail(const char* name) const
    {
        // Looks up one of the window's detail labels by its object name.
        return window->findChild<QLabel*>(name)->text();
    }

    static ReferenceServer* server;
    Session session;
    // These references bind into session; members are initialized in declaration order, so they
    // must stay declared after session.
    dsclient::DSConnection& bag = session.connection();
    TSonucBilgisi& loginRecord = session.loginRecord();
    std::unique_ptr<CustomerChoiceDialog> window;
    std::vector<int> exitCodes;
    ScriptedMessages messages;
};

ReferenceServer* CustomerChoiceTest::server = nullptr;

} // namespace

TEST_F(CustomerChoiceTest, OpeningFetchesTheCountersAndStartsEmpty)
{
    // Both counter requests are started here; isBusy being true right after shows they answer
    // asynchronously.
    window->showBasketCount();
    window->showStateCounts();
    EXPECT_TRUE(window->isBusy());
    settle();
    ServerMethodsClient proxy(bag);
    // The expected counts are fetched after the window's own calls have settled, so both reflect
    // the same server state.
    const qint32 baskets = proxy.SepetSayisi(CopyLoginRecord(loginRecord));
    const auto counters = proxy.TusSonuclariVer(CopyLoginRecord(loginRecord));
    bag.close();
    ASSERT_TRUE(counters);
    // A basket count below 1 leaves the caption empty: 0 gives an empty text, 3 gives "3".
    EXPECT_EQ(window->inBasketButton->text(), baskets < 1 ? QString() : QString::number(baskets));
    EXPECT_EQ(window->receivedButton->text(), QString::number(counters->Alindi()));
    EXPECT_EQ(window->approvedButton->text(), QString::number(counters->Onaylandi()));
    EXPECT_EQ(window->seenButton->text(), QString::number(counters->Goruldu()));
    EXPECT_EQ(window->partlyPreparedButton->text(), QString::number(counters->ParcaliHazirlandi()));
    EXPECT_EQ(window->preparedButton->text(), QString::number(counters->Hazirlandi()));
    EXPECT_EQ(window->shippedButton->text(), QString::number(counters->SevkEdildi()));
    // No search has run yet, so the list is empty and the details are hidden.
    EXPECT_EQ(window->customers().recordCount(), 0);
    EXPECT_TRUE(window->customerInfo->isHidden());
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CustomerChoiceTest, BlankTextListsAllAndChoosingWritesOnlyTheCustomerFields)
{
    const QStringList all = codesFromServer([&](auto& p) { return p.CariAra(CopyLoginRecord(loginRecord), ""); });
    // At least three rows are needed because the test below picks the code at index 2.
    ASSERT_GT(all.size(), 2);

    // Text of only spaces counts as blank and must give the same rows, in the same order, as
    // CariAra with an empty string.
    search("   ");
    EXPECT_EQ(codesOf(window->customers()), all);
    DataGrid* grid = window->customerGrid;
    // The footer of the CARIKOD column shows the number of rows listed.
    EXPECT_EQ(grid->footerText(grid->columnIndex("CARIKOD")), QString::number(all.size()));
    // CARINO is not shown in the grid but is still offered as a column that can be turned on.
    EXPECT_FALSE(grid->isColumnShown(grid->columnIndex("CARINO")));
    EXPECT_TRUE(grid->isColumnOffered(grid->columnIndex("CARINO")));
    // After a search the typed text stays selected, so the next typing replaces it.
    EXPECT_EQ(window->searchBox->selectedText(), "   ");
    // The first row is focused and fills the details.
    ASSERT_FALSE(window->customerInfo->isHidden());
    EXPECT_EQ(detail("carikod"), all.front());
    EXPECT_TRUE(detail("bakiye").contains(' '));
    EXPECT_TRUE(detail("ilce").contains('/'));

    // Blanks around a code are ignored; the one customer found is chosen.
    const QString code = all.at(2);
    // The code is padded on both sides; exactly one row must come back, so the padding is trimmed
    // and the code matches one customer.
    search("  " + code + " ");
    ASSERT_EQ(window->customers().recordCount(), 1);
    ClientDataSet& ds = window->customers();
    const qint32 carino = qint32(ds.fieldByName("CARINO").asInteger());
    const QString cariadi = ds.fieldByName("CARIADI").asString();

    // The expected record differs from the login record only in the three customer fields, so the
    // equality below proves that choosing writes nothing else.
    TSonucBilgisi expected = loginRecord;
    expected.setCARINO(carino);
    expected.setcarikod(code);
    expected.setCariAdi(cariadi);
    QTest::mouseClick(window->chooseButton, Qt::LeftButton);
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(loginRecord, expected);
    EXPECT_GT(carino, 0);
}

TEST_F(CustomerChoiceTest, EveryStateButtonListsItsState)
{
    // Each button is paired with the code passed to CariSepetVer; the expected list is fetched
    // just before that button is clicked.
    const std::pair<QToolButton*, int> buttons[] = {
        {window->inBasketButton, 1},          {window->receivedButton, 2},     {window->approvedButton, 3},
        {window->seenButton, 4},        {window->partlyPreparedButton, 5}, {window->preparedButton, 6},
        {window->shippedButton, 7}};
    for (const auto& [button, code] : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QStringList expected =
            codesFromServer([&, code = code](auto& p) { return p.CariSepetVer(CopyLoginRecord(loginRecord), code); });
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        EXPECT_EQ(codesOf(window->customers()), expected);
        // The details are hidden exactly when the button's list is empty.
        EXPECT_EQ(window->customerInfo->isHidden(), expected.isEmpty());
    }
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CustomerChoiceTest, NoMatchHidesTheDetails)
{
    // Filling the list first makes the later hiding of the details a visible change.
    search("");
    ASSERT_FALSE(window->customerInfo->isHidden());
    search("BÖYLEBİRCARİYOK");
    EXPECT_EQ(window->customers().recordCount(), 0);
    EXPECT_TRUE(window->customerInfo->isHidden());
    // With no rows, choosing neither accepts nor closes the dialog.
    QTest::mouseClick(window->chooseButton, Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(CustomerChoiceTest, TypedLettersBecomeCapitals)
{
    window->searchBox->clear();
    // Typed in lower case; the box itself turns the letters into capitals.
    QTest::keyClicks(window->searchBox, "oto");
    EXPECT_EQ(window->searchBox->text(), "OTO");
}

TEST_F(CustomerChoiceTest, VazgecEndsTheProgram)
{
    QTest::mouseClick(window->cancelButton, Qt::LeftButton);
    // Only the recorded code shows the end, since SetUp's handler keeps the process alive; one
    // call with code 0 is expected.
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

TEST_F(CustomerChoiceTest, AServerThatIsDownKeepsTheListAndSaysSo)
{
    search("");
    const int rows = window->customers().recordCount();
    ASSERT_GT(rows, 0);
    // Stopped only after a successful listing, so there are rows to keep.
    server->stop();
    const QString basketCaption = window->inBasketButton->text();
    // Two calls made while the server is down, each expected to give one message below.
    QTest::mouseClick(window->listAllButton, Qt::LeftButton);
    window->showBasketCount();
    settle();
    // Restarted before the checks, so a failing ASSERT cannot leave the shared server stopped for
    // later tests.
    server->start();
    EXPECT_EQ(window->inBasketButton->text(), basketCaption);
    EXPECT_EQ(window->customers().recordCount(), rows);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");
    EXPECT_TRUE(window->isVisible());
}
