// The stock search against the real reference server.
#include "stocktabfixture.h"
#include "support/named.h"

#include "platform/widgets/pagecontrol.h"
#include "platform/widgets/wrappingtabbar.h"
#include "support/referencelogin.h"

#include <QTableView>

namespace {

// The one message expected when the stopped server cannot be reached.
const QString kConnectionMessage = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

class StockSearchReferenceTest : public StockTabFixture {
protected:
    void SetUp() override
    {
        // Each test logs in against the reference server as BAYI before searching.
        openWindow(server.port());
        testsupport::LogIn(window->session(), server, QStringLiteral("BAYI"));
    }

    testsupport::ReferenceServer server;
};

TEST_F(StockSearchReferenceTest, SearchFillsTheGridWithMoneyFormats)
{
    // Starts on another page, so the check that the stock page comes forward means something.
    testsupport::Named<QTabWidget>(window.get(), "pageControl")->setCurrentIndex(1);
    search(QStringLiteral("fren"));

    ClientDataSet* stok = tab->dataSet();
    ASSERT_GT(stok->recordCount(), 0);
    EXPECT_EQ(messages.count(), 0);
    // After a successful search, the caption is the record count, "=", and the title.
    EXPECT_EQ(caption(), QStringLiteral("%1=Stok Listesi").arg(stok->recordCount()));
    EXPECT_EQ(testsupport::Named<QTabWidget>(window.get(), "pageControl")->currentWidget(), tab->page());
    EXPECT_EQ(tab->grid()->rowCount(), stok->recordCount());
    EXPECT_FALSE(tab->grid()->isDetached());
    EXPECT_TRUE(searchBox->isEnabled());
    EXPECT_TRUE(searchBox->hasSelectedText());

    // Every money field of the packet gets the same display format.
    for (const char* money : {"FIYAT", "NETFIYAT", "KDVDAHIL", "LISTEFIYAT1", "KAMPFIYAT"}) {
        EXPECT_EQ(stok->fieldByName(QString::fromLatin1(money)).displayFormat(), QStringLiteral("#,###,##0.00"))
            << money;
    }
    // What the grid shows is the money text of the Turkish locale.
    const int column = tab->grid()->columnIndex(QStringLiteral("NETFIYAT"));
    const QModelIndex cell = tab->grid()->view()->model()->index(0, column);
    // dataSetRow maps the grid's row to the data set's, since the grid's order is its own.
    const double value = stok->value(tab->grid()->dataSetRow(0), stok->fieldIndex(QStringLiteral("NETFIYAT"))).toDouble();
    // With the Turkish locale a value such as 1234.5 reads "1.234,50", hence the comma check
    // below.
    EXPECT_EQ(cell.data().toString(), FormatFloat(QStringLiteral("#,###,##0.00"), value,
                                                  QLocale(QLocale::Turkish, QLocale::Turkey)));
    EXPECT_TRUE(cell.data().toString().contains(QLatin1Char(',')));

    // The state column's filter lists what the states mean, never their codes.
    const QStringList states = tab->grid()->filterValues(tab->grid()->columnIndex(QStringLiteral("DURUM")));
    EXPECT_TRUE(states.contains(QStringLiteral("Var")));
    EXPECT_FALSE(states.contains(QStringLiteral("Stok mevcut"))); // the legend's words, not the meaning
    for (const QString& state : states)
        EXPECT_FALSE(state.isEmpty() || state.at(0).isDigit()) << state.toStdString();
    // The K column offers exactly two values to filter by.
    EXPECT_EQ(tab->grid()->filterValues(tab->grid()->columnIndex(QStringLiteral("K"))).size(), 2);

    // The tab draws the count as a badge beside its title.
    WrappingTabBar* bar = testsupport::Named<PageControl>(window.get(), "pageControl")->wrappingTabBar();
    bar->setDrawBadges(true);
    EXPECT_EQ(bar->shownTitle(0), QStringLiteral("Stok Listesi"));
    EXPECT_EQ(bar->shownBadge(0), QStringLiteral("(%1)").arg(stok->recordCount()));

    // Rows with the most in stock first.
    const int kalan = stok->fieldIndex(QStringLiteral("KALAN"));
    // The grid is ordered by KALAN, largest first, which each adjacent pair must show.
    for (int r = 1; r < tab->grid()->rowCount(); ++r)
        ASSERT_GE(stok->value(tab->grid()->dataSetRow(r - 1), kalan).toDouble(),
                  stok->value(tab->grid()->dataSetRow(r), kalan).toDouble());
}

TEST_F(StockSearchReferenceTest, EmptyResultIsNoFailure)
{
    search(QStringLiteral("QQXQQXQQ"));
    EXPECT_EQ(tab->dataSet()->recordCount(), 0);
    // An empty result still shows a count, 0, unlike a failed search.
    EXPECT_EQ(caption(), QStringLiteral("0=Stok Listesi"));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(StockSearchReferenceTest, StoppedServerEmptiesTheListWithOneMessage)
{
    search(QStringLiteral("fren"));
    ASSERT_GT(tab->dataSet()->recordCount(), 0);

    server.stop();
    search(QStringLiteral("fren"));

    EXPECT_EQ(tab->dataSet()->recordCount(), 0);
    EXPECT_EQ(tab->grid()->rowCount(), 0);
    // After a failure the caption drops the count altogether, and a single error message is shown.
    EXPECT_EQ(caption(), QStringLiteral("Stok Listesi"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, kConnectionMessage);
    EXPECT_EQ(messages.last().type, MsgDlgType::Error);
    EXPECT_TRUE(searchBox->isEnabled());
}

TEST_F(StockSearchReferenceTest, ClearEmptiesListAndBox)
{
    search(QStringLiteral("fren"));
    ASSERT_GT(tab->dataSet()->recordCount(), 0);
    // Starts from page 2, so the clear must bring the stock page back.
    testsupport::Named<QTabWidget>(window.get(), "pageControl")->setCurrentIndex(2);

    testsupport::Named<QToolButton>(window.get(), "clearButton")->click();

    EXPECT_EQ(tab->dataSet()->recordCount(), 0);
    EXPECT_EQ(caption(), QStringLiteral("Stok Listesi"));
    EXPECT_TRUE(searchBox->text().isEmpty());
    EXPECT_EQ(testsupport::Named<QTabWidget>(window.get(), "pageControl")->currentWidget(), tab->page());
}

TEST_F(StockSearchReferenceTest, AnotherCustomerStartsFromAnEmptyList)
{
    search(QStringLiteral("fren"));
    ASSERT_GT(tab->dataSet()->recordCount(), 0);
    testsupport::Named<QTabWidget>(window.get(), "pageControl")->setCurrentIndex(1);

    // A customer change empties the list but keeps "0=" in the caption, keeps the search text
    // selected, and returns to the stock page.
    tab->customerChanged();

    EXPECT_EQ(tab->dataSet()->recordCount(), 0);
    EXPECT_EQ(caption(), QStringLiteral("0=Stok Listesi"));
    EXPECT_EQ(testsupport::Named<QTabWidget>(window.get(), "pageControl")->currentWidget(), tab->page());
    EXPECT_EQ(searchBox->selectedText(), QStringLiteral("FREN"));
}

} // namespace
