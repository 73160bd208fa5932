// Open order balances: the three ways they open, the two dialogs and the
// changes sent.
#include "historyfixture.h"
#include "support/heldcall.h"

#include "catalogue/stocklisttab.h"
#include "history/balancechangedialog.h"
#include "history/orderbalanceswindow.h"
#include "history/balancestab.h"
#include "history/pricechangedialog.h"
#include "history/previousorderstab.h"
#include "history/allorderswindow.h"
#include "platform/widgets/moneyedit.h"
#include "platform/widgets/namedmenu.h"
#include "platform/widgets/wholenumberbox.h"
#include "server/session.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Adds a helper that turns the column state of a grid into strings, so a whole column setup can be
// compared in one EXPECT_EQ.
class BalancesTest : public HistoryFixture {
protected:
    // What a grid shows and offers of some columns: "FIELD:shown/offered".
    static QStringList columnState(const DataGrid& grid, std::initializer_list<const char*> fields)
    {
        QStringList state;
        for (const char* field : fields) {
            const int c = grid.columnIndex(field);
            // A column that is shown and offered gives "DURUM:SO"; one that is neither gives
            // "DURUM:--".
            state << QStringLiteral("%1:%2%3").arg(field).arg(grid.isColumnShown(c) ? "S" : "-").arg(grid.isColumnOffered(c) ? "O" : "-");
        }
        return state;
    }
};

} // namespace

TEST_F(BalancesTest, EachOpenerSetsTheWindowUpItsOwnWay)
{
    // Each row is one opener and customer kind. It holds the expected states in the order of the
    // fields, and whether the price change entry and the close button are visible.
    struct Case {
        BalancesOpener opener;
        int kind;
        QStringList columns;
        bool priceChange;
        bool closeButton;
    };
    const std::initializer_list<const char*> fields = {"ILKFIYAT", "ELDEKI", "ALINANSIPARIS", "DURUM"};
    const Case cases[] = {
        {BalancesOpener::Tab, 0, {"ILKFIYAT:--", "ELDEKI:--", "ALINANSIPARIS:--", "DURUM:SO"}, false, false},
        {BalancesOpener::Tab, 2, {"ILKFIYAT:SO", "ELDEKI:SO", "ALINANSIPARIS:SO", "DURUM:SO"}, true, false},
        {BalancesOpener::Tab, 3, {"ILKFIYAT:--", "ELDEKI:--", "ALINANSIPARIS:--", "DURUM:--"}, false, false},
        {BalancesOpener::PreviousOrders, 1, {"ILKFIYAT:--", "ELDEKI:SO", "ALINANSIPARIS:--", "DURUM:SO"}, false, true},
        {BalancesOpener::PreviousOrders, 3, {"ILKFIYAT:--", "ELDEKI:--", "ALINANSIPARIS:--", "DURUM:--"}, false, true},
        {BalancesOpener::Customer, 0, {"ILKFIYAT:--", "ELDEKI:SO", "ALINANSIPARIS:SO", "DURUM:SO"}, false, true},
        {BalancesOpener::Customer, 3, {"ILKFIYAT:--", "ELDEKI:SO", "ALINANSIPARIS:SO", "DURUM:SO"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case builds a fresh record with customer number 1, so only the kind and the opener
        // differ between cases.
        TSonucBilgisi bilgi;
        bilgi.setCARINO(1);
        bilgi.setMusteriTipi(c.kind);
        OrderBalancesWindow balances(window->session(), bilgi, c.opener, window.get());
        EXPECT_EQ(columnState(*balances.grid(), fields), c.columns);
        EXPECT_EQ(balances.findChild<NamedMenu*>("balancesMenu")->entry("changePriceEntry")->isVisible(), c.priceChange);
        // isVisibleTo measures visibility against the window itself, because the window is never
        // shown.
        EXPECT_EQ(balances.closeButton()->isVisibleTo(&balances), c.closeButton);
    }
}

TEST_F(BalancesTest, TotalsOfEveryLineAndTheTabFetchesAgainWhenShownAgain)
{
    auto* tab = window->tabScreen<BalancesTab>();
    tab->activate();
    ASSERT_NE(tab->balances(), nullptr);
    // The fetch runs in the background; waiting until the window is no longer busy lets its answer
    // fill the grid.
    ASSERT_TRUE(testsupport::WaitUntil([tab] { return !tab->balances()->isBusy(); }));
    EXPECT_EQ(tab->balances()->dataSet()->recordCount(), 2);
    // 450 with 20 % and 200 with 10 %: each line's own VAT.
    EXPECT_EQ(tab->balances()->findChild<QLabel*>("grandTotalLabel")->text(), "760,00");
    EXPECT_EQ(tab->balances()->findChild<QLabel*>("vatAmountLabel")->text(), "110,00");
    EXPECT_EQ(sent("BakiyelerVer2").size(), 1u);
    // The only argument is the customer number of the record; ShowCustomerBalances below sends 7
    // the same way.
    EXPECT_EQ(sent("BakiyelerVer2")[0], (QJsonArray{1}));

    // Switching to another tab drops the balances window. Activating the tab again builds a new
    // one, which fetches a second time.
    window->tabScreen<StockListTab>()->activate();
    EXPECT_EQ(tab->balances(), nullptr);
    tab->activate();
    ASSERT_TRUE(testsupport::WaitUntil([tab] { return !tab->balances()->isBusy(); }));
    EXPECT_EQ(sent("BakiyelerVer2").size(), 2u);
}

TEST_F(BalancesTest, TheBalanceDialogStartsAtOneAndKeepsWithinItsBounds)
{
    BalanceChangeDialog dialog;
    dialog.show();
    // The box starts at 1. Entering 0 and pressing Return leaves the dialog open.
    EXPECT_EQ(dialog.newBalanceBox->text(), "1");
    auto* box = dialog.newBalanceBox->findChild<QLineEdit*>();
    box->setText("0");
    QTest::keyClick(dialog.newBalanceBox, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "0 is no balance";
    // 1500 is above the bound of the box, so the accepted balance comes back as 1000.
    box->setText("1500");
    dialog.changeButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.newBalance(), 1000);
}

TEST_F(BalancesTest, ChangingABalanceSendsTheNewQuantityTwice)
{
    // Opened from previous orders for the login record itself.
    OrderBalancesWindow balances(window->session(), window->session().loginRecord(), BalancesOpener::PreviousOrders,
                               window.get());
    // Called after each step that starts a background call, so the next step sees the answer.
    auto settled = [&balances] { return testsupport::WaitUntil([&balances] { return !balances.isBusy(); }); };
    balances.loadBalances();
    ASSERT_TRUE(settled());
    balances.grid()->focusRow(0);
    ASSERT_TRUE(settled()); // the footer of the focused order
    // The scripted Yes answers the question, whose default is Yes. The watcher fills and confirms
    // the change dialog when it opens modally.
    messages.answer(mrYes);
    testsupport::ModalWatcher watcher([](QWidget* modal) {
        if (auto* dialog = qobject_cast<BalanceChangeDialog*>(modal)) {
            dialog->newBalanceBox->findChild<QLineEdit*>()->setText("1500");
            dialog->changeButton->click();
        }
    });
    balances.onChangeBalanceTriggered();
    ASSERT_TRUE(settled());
    ASSERT_EQ(sent("BakiyeDegistir").size(), 1u);
    // 501 and 901 come from OrderLines: 500 and 900 plus SIRANO 1 of the focused first row.
    const QJsonArray call = sent("BakiyeDegistir")[0];
    EXPECT_EQ(call.at(1).toInt(), 501); // the stock
    EXPECT_EQ(call.at(2).toInt(), 1);   // the balance line
    EXPECT_EQ(call.at(3).toInt(), 901); // the order line
    // Both quantity arguments carry the capped 1000, not the 1500 that was typed.
    EXPECT_EQ(call.at(4).toDouble(), 1000.0);
    EXPECT_EQ(call.at(5).toDouble(), 1000.0);
    EXPECT_EQ(call.at(6).toString(), "VK1");
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.shown()[0].defaultButton, mbYes);
    EXPECT_EQ(messages.last().text, "Bakiye Değiştirildi !");
    EXPECT_EQ(sent("BakiyelerVer2").size(), 2u); // fetched again

    // Deleting asks with "Hayır" first; "Hayır" sends nothing.
    messages.answer(mrNo);
    balances.grid()->focusRow(0);
    balances.onDeleteBalanceTriggered();
    EXPECT_EQ(messages.last().text, "Sipariş Bakiyesini Silmek İstiyor musunuz ?");
    EXPECT_EQ(messages.last().defaultButton, mbNo);
    // With No as the answer, nothing goes out before the delete call.
    EXPECT_TRUE(sent("BakiyeDuzenle").empty());
}

// The price with VAT is at the line's own rate.
TEST_F(BalancesTest, ThePriceDialogWorksOutTheNetAndTheLinesVat)
{
    PriceChangeDialog dialog;
    // A price of 100 with 10 taken off gives a net of 90, and 90 × 1.2 = 108 at 20 %.
    dialog.setValues(100, 10, 20);
    dialog.show();
    dialog.recalculatePrice();
    EXPECT_EQ(dialog.netLabel->text(), "90,00");
    EXPECT_EQ(dialog.vatLabel->text(), "108,00");
    EXPECT_EQ(dialog.priceBox->text(), "100,00 TL");
    // With nothing taken off, the net stays 100, and 10 % VAT gives 110.
    dialog.setValues(100, 0, 10);
    dialog.recalculatePrice();
    EXPECT_EQ(dialog.netLabel->text(), "100,00");
    EXPECT_EQ(dialog.vatLabel->text(), "110,00");
}

TEST_F(BalancesTest, AnotherCustomersBalancesLeaveTheLoginRecordAlone)
{
    // The copy is compared whole at the end, so the test fails if the window writes any field into
    // the login record.
    const TSonucBilgisi before = window->session().loginRecord();
    // The balances window opens modally. The watcher checks that it was given customer 7 and
    // closes it, so ShowCustomerBalances can finish.
    testsupport::ModalWatcher watcher([](QWidget* modal) {
        if (auto* balances = qobject_cast<OrderBalancesWindow*>(modal)) {
            EXPECT_EQ(balances->bilgi().CARINO(), 7);
            balances->close();
        }
    });
    ShowCustomerBalances(window->session(), window.get(), 7);
    ASSERT_TRUE(testsupport::WaitWhileBusy(window.get()));
    EXPECT_EQ(sent("BakiyelerVer2").back(), (QJsonArray{7}));
    EXPECT_TRUE(window->session().loginRecord() == before);
}

TEST_F(BalancesTest, AllOrdersAskForEveryLineOrOneItemsAndKindThreeSeesNoState)
{
    // Counts the all orders windows that open; each one is closed at once.
    int opened = 0;
    testsupport::ModalWatcher watcher([&](QWidget* modal) {
        if (auto* all = qobject_cast<AllOrdersWindow*>(modal)) {
            ++opened;
            all->close();
        }
    });
    window->tabScreen<PreviousOrdersTab>()->onAllOrdersTriggered();
    ASSERT_TRUE(testsupport::WaitWhileBusy(window->tabScreen<PreviousOrdersTab>()->grid()));
    ASSERT_EQ(sent("TumSiparislerVer").size(), 1u);
    // The second argument 0 asks for every line; below, a stock number asks for the lines of that
    // one item.
    EXPECT_EQ(sent("TumSiparislerVer")[0], (QJsonArray{1, 0}));

    // "Siparişleri Göster" of the stock list: the focused item, none without one.
    auto* stock = window->tabScreen<StockListTab>();
    // No stock row is focused yet, so no request is sent and no window opens.
    stock->onShowOrdersTriggered();
    EXPECT_EQ(sent("TumSiparislerVer").size(), 1u);
    ClientDataSet* stok = stock->dataSet();
    // Puts in a single row with stock number 4321, so focusRow(0) has an item to pick.
    stok->setData(makeTable({{"STOK_STOKNO", FieldType::Int32}}, {{4321}}));
    stock->grid()->focusRow(0);
    stock->onShowOrdersTriggered();
    ASSERT_TRUE(testsupport::WaitWhileBusy(stock->grid()));
    ASSERT_EQ(sent("TumSiparislerVer").size(), 2u);
    EXPECT_EQ(sent("TumSiparislerVer")[1], (QJsonArray{1, 4321}));
    EXPECT_EQ(opened, 2);

    // For kinds 1 and 3, only ELDEKI and DURUM depend on the kind; the discount columns are the
    // same for both.
    for (int kind : {1, 3}) {
        AllOrdersWindow all(window->session(), 0, window.get());
        all.applyUserType(kind);
        DataGrid* grid = all.grid();
        EXPECT_EQ(grid->isColumnShown(grid->columnIndex("ELDEKI")), kind == 1);
        // One discount column, the first rate; the balances' discount text and fourth rate are not there.
        EXPECT_TRUE(grid->isColumnShown(grid->columnIndex("INDIRIMORANI1")));
        EXPECT_FALSE(grid->isColumnOffered(grid->columnIndex("INDIRIMORANI2")));
        // An index of -1 means the grid has no such column at all.
        EXPECT_EQ(grid->columnIndex("INDIRIMYAZI"), -1);
        EXPECT_EQ(grid->columnIndex("INDIRIMORANI4"), -1);
        EXPECT_EQ(grid->isColumnShown(grid->columnIndex("DURUM")), kind != 3);
        EXPECT_EQ(grid->isColumnOffered(grid->columnIndex("DURUM")), kind != 3);
    }
}

TEST_F(BalancesTest, TheWindowPaintsWhileItsListAndAChangeAreOnTheirWay)
{
    OrderBalancesWindow balances(window->session(), window->session().loginRecord(), BalancesOpener::PreviousOrders,
                               window.get());
    // The window is shown, so its painting can be watched while an answer is held back.
    balances.show();
    // The body runs while the server holds back the BakiyelerVer2 answer, and the grid must carry
    // the busy mark during that time.
    EXPECT_TRUE(testsupport::RepaintsWhileHeld(server, "BakiyelerVer2", &balances, [&balances] {
        balances.loadBalances();
        EXPECT_TRUE(busymark::Mark::isMarked(balances.grid()));
    }));
    ASSERT_TRUE(testsupport::WaitUntil([&balances] { return !balances.isBusy(); }));
    ASSERT_EQ(balances.dataSet()->recordCount(), 2);
    // Focusing the second row starts its footer fetch, which must finish before the delete begins.
    balances.grid()->focusRow(1);
    ASSERT_TRUE(testsupport::WaitUntil([&balances] { return !balances.isBusy(); }));
    messages.answer(mrYes);
    EXPECT_TRUE(testsupport::RepaintsWhileHeld(server, "BakiyeDuzenle", &balances, [&balances] { balances.onDeleteBalanceTriggered(); }));
    ASSERT_TRUE(testsupport::WaitUntil([&balances] { return !balances.isBusy(); }));
    ASSERT_EQ(sent("BakiyeDuzenle").size(), 1u);
    EXPECT_EQ(sent("BakiyeDuzenle")[0].at(2).toInt(), 2); // the focused balance line
    EXPECT_EQ(sent("BakiyelerVer2").size(), 2u);         // fetched again
}
