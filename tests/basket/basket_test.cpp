// The basket tab against a scripted server: totals, selection, changes,
// deletions, the export and the overdue warning.
#include "basketfixture.h"

#include "basket/baskettotals.h"
#include "basket/addtobasketdialog.h"
#include "platform/widgets/wholenumberbox.h"
#include "platform/widgets/filedialogs.h"
#include "platform/widgets/busymark.h"
#include "support/faults.h"
#include "support/heldcall.h"
#include "support/modalwatcher.h"
#include "support/xlsxreader.h"

#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

namespace {

const QString kConnectionMessage = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

class BasketTest : public BasketFixture {
protected:
    // Reads the five total labels in a fixed order (total, discount, subtotal, VAT amount, grand
    // total); the expected lists in the tests follow this order.
    QStringList totals() const
    {
        QStringList texts;
        for (const char* name : {"totalLabel", "discountLabel", "subtotalLabel", "vatAmountLabel", "grandTotalLabel"})
            texts << named<QLabel>(name)->text();
        return texts;
    }
    // Visibility is checked relative to the window, so a label counts as shown when its own and
    // its parents' flags allow it, whether or not the window is on screen.
    bool rowShown(const char* name) const { return named<QLabel>(name)->isVisibleTo(window.get()); }

    // The grid cell of a dataset row in a column, in the view's coordinates.
    QPoint cell(int dataSetRow, const char* field) const
    {
        DataGrid* grid = basket->grid();
        // Searches the grid for the row mapped to the dataset row, because the grid's row order
        // need not match the dataset's.
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->dataSetRow(r) == dataSetRow)
                return grid->view()->visualRect(grid->view()->model()->index(r, grid->columnIndex(field))).center();
        // A missing row fails the test but still returns a null point, so the clicks that follow
        // do not abort the test.
        ADD_FAILURE() << "no such row";
        return {};
    }
    void doubleClick(int dataSetRow, const char* field)
    {
        // A single press on the same cell comes first, as in a real double click, and then the
        // double click follows.
        QTest::mouseClick(basket->grid()->view()->viewport(), Qt::LeftButton, {}, cell(dataSetRow, field));
        QTest::mouseDClick(basket->grid()->view()->viewport(), Qt::LeftButton, {}, cell(dataSetRow, field));
    }
    int sec(int row) const
    {
        const ClientDataSet& sepet = *basket->dataSet();
        // Reads the SEC field of the basket dataset as an int at a dataset row, not a grid row.
        return sepet.value(row, sepet.fieldIndex("SEC")).toInt();
    }
};

} // namespace

TEST_F(BasketTest, TotalsOfTheSelectedLinesAndTheCountOnTheTab)
{
    showBasket();
    EXPECT_EQ(caption(), "4=Sepet");
    EXPECT_EQ(totals(), (QStringList{"150,25", "10,00", "140,25", "25,30", "165,55"}));
    EXPECT_TRUE(rowShown("discountLabel"));
    EXPECT_TRUE(rowShown("vatAmountLabel"));
    EXPECT_EQ(named<QLabel>("balanceWarning")->text(), "Vadesi geçmiş bakiyeniz bulunmaktadır.");
    // The footer: the line count, and the sums of the quantities and net amounts of every line.
    DataGrid* grid = basket->grid();
    // The footer counts all lines, including unselected ones: 4 lines, quantities 1 + 1 + 3 + 2 =
    // 7, and net 90 + 50.25 + 900 + 20 = 1,060.25.
    EXPECT_EQ(grid->footerText(grid->columnIndex("VERILISTARIHI")), "4");
    EXPECT_EQ(grid->footerText(grid->columnIndex("MIKTAR")), "7,00");
    EXPECT_EQ(grid->footerText(grid->columnIndex("NETTUTAR")), "1.060,25");
}

TEST(BasketTotals, OptionalRowsShowAboveOneAndNothingSelectedIsZero)
{
    // The Turkish locale gives a decimal comma and a thousands dot in the texts; the system locale
    // is restored at the end.
    SetCurrentLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    struct Case {
        DataTable lines;
        QStringList texts;
        bool discountShown, vatShown;
    };
    // Case one has a discount and VAT of exactly 1,00 and hides both rows, while case two has 1,01
    // and shows them. Case three has its only line unselected and case four has no lines; both
    // give zeros.
    const Case cases[] = {
        {BasketTable({{1, 1, 1, "A", "a", 1, 10.0, 1.0, 1.0, 9.0}}), {"10,00", "1,00", "9,00", "1,00", "10,00"}, false, false},
        {BasketTable({{1, 1, 1, "A", "a", 1, 10.0, 1.01, 1.01, 8.99}}), {"10,00", "1,01", "8,99", "1,01", "10,00"}, true, true},
        {BasketTable({{0, 1, 1, "A", "a", 1, 10.0, 5.0, 5.0, 5.0}}), {"0,00", "0,00", "0,00", "0,00", "0,00"}, false, false},
        {BasketTable({}), {"0,00", "0,00", "0,00", "0,00", "0,00"}, false, false},
    };
    for (const Case& c : cases) {
        ClientDataSet sepet;
        sepet.setData(c.lines);
        QWidget holder;
        // The block is a child of holder, so it is destroyed with holder at the end of each
        // iteration.
        auto* block = new BasketTotalsBlock(&holder);
        block->showTotals(ComputeBasketTotals(sepet));
        QStringList texts;
        for (const char* name : {"totalLabel", "discountLabel", "subtotalLabel", "vatAmountLabel", "grandTotalLabel"})
            texts << block->findChild<QLabel*>(name)->text();
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(block->findChild<QLabel*>("discountLabel")->isVisibleTo(&holder), c.discountShown);
        EXPECT_EQ(block->findChild<QLabel*>("vatAmountLabel")->isVisibleTo(&holder), c.vatShown);
        EXPECT_EQ(block->grandTotalText(), c.texts.last());
    }
    SetCurrentLocale(QLocale::system());
}

TEST_F(BasketTest, DoubleClickOnTheSelectionCellTogglesTheLineWithoutADialog)
{
    showBasket();
    bool dialogOpened = false;
    // Rejects any modal window, so a dialog opened by mistake is recorded without blocking the
    // test.
    testsupport::ModalWatcher watcher([&](QWidget* modal) {
        dialogOpened = true;
        qobject_cast<QDialog*>(modal)->reject();
    });
    doubleClick(0, "SEC");
    settle();
    EXPECT_EQ(sec(0), 0);
    EXPECT_EQ(totals(), (QStringList{"50,25", "0,00", "50,25", "9,10", "59,35"}));
    EXPECT_FALSE(rowShown("discountLabel"));
    ASSERT_EQ(sent("SepetSecimGuncelle").size(), 1u);
    // The call carries the line's SIRANO, 11, followed by its new SEC value.
    EXPECT_EQ(sent("SepetSecimGuncelle")[0], (QJsonArray{11, 0}));
    // Gives a dialog opened from a queued event time to appear before the check.
    QTest::qWait(100);
    EXPECT_FALSE(dialogOpened);

    // And on again: the same cell, the same way.
    doubleClick(0, "SEC");
    settle();
    EXPECT_EQ(sec(0), 1);
    EXPECT_EQ(sent("SepetSecimGuncelle")[1], (QJsonArray{11, 1}));
}

TEST_F(BasketTest, DoubleClickElsewhereOpensTheLineInTheDialog)
{
    showBasket();
    QString opened;
    testsupport::ModalWatcher watcher([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<AddToBasketDialog*>(modal)) {
            opened = dialog->barcodeLabel->text() + " x" + dialog->quantityBox->text();
            dialog->reject();
        }
    });
    // Dataset row 2 is VK102014 with quantity 3, so the dialog should show exactly those values.
    doubleClick(2, "BARKOD");
    QTRY_COMPARE_WITH_TIMEOUT(opened, QStringLiteral("VK102014 x3"), 30000);
    EXPECT_EQ(sec(2), 0);
    EXPECT_TRUE(sent("SepetGuncelle2").empty());
}

TEST_F(BasketTest, SelectAllAndClearAllSendOneCallPerLineInOneBatchAndReloadOnce)
{
    showBasket();
    const size_t loads = server.requests("SepetVer2").size();
    named<QPushButton>("selectAllButton")->click();
    // The ticks and the totals change at once; the calls go in the background.
    EXPECT_EQ(totals().first(), "1.169,25");
    settle();
    auto calls = sent("SepetSecimGuncelle");
    ASSERT_EQ(calls.size(), 4u);
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i], (QJsonArray{int(11 + i), 1}));
    // All four went on one connection, then the basket was read once.
    const auto requests = server.requests("SepetSecimGuncelle");
    for (const auto& request : requests)
        EXPECT_EQ(request.connectionId, requests.front().connectionId);
    EXPECT_EQ(server.requests("SepetVer2").size(), loads + 1);

    // The next load must return every line unselected; otherwise the reload after clearing would
    // bring back selected lines and the totals checked after settle would not be zero.
    setBasket(BasketTable({{0, 11, 101, "VK100811", "Fren balatası", 1, 100.0, 10.0, 16.2, 90.0},
                           {0, 12, 102, "VK101625", "Fren diski", 1, 50.25, 0.0, 9.1, 50.25},
                           {0, 13, 103, "VK102014", "Yağ filtresi", 3, 999.0, 99.0, 99.0, 900.0},
                           {0, 14, 104, "VK100549", "Hava filtresi", 2, 20.0, 0.0, 3.6, 20.0}}));
    named<QPushButton>("clearSelectionButton")->click();
    EXPECT_EQ(totals(), (QStringList{"0,00", "0,00", "0,00", "0,00", "0,00"}));
    settle();
    EXPECT_EQ(totals(), (QStringList{"0,00", "0,00", "0,00", "0,00", "0,00"}));
    calls = sent("SepetSecimGuncelle");
    ASSERT_EQ(calls.size(), 8u);
    // Calls 5 to 8 are the clearing calls, the last one for SIRANO 14.
    EXPECT_EQ(calls[7], (QJsonArray{14, 0}));
}

TEST_F(BasketTest, TheBasketWindowPaintsWhileItsCallsAreHeld)
{
    showBasket();
    EXPECT_TRUE(testsupport::RepaintsWhileHeld(server, "SepetVer2", window.get(), [this] { basket->loadBasket(); }));
    settle();
    EXPECT_TRUE(testsupport::RepaintsWhileHeld(server, "SepetSecimGuncelle", window.get(),
                                               [this] { named<QPushButton>("selectAllButton")->click(); }));
    // The button that started it says it is busy until the answer is in.
    EXPECT_TRUE(busymark::Mark::isMarked(named<QPushButton>("selectAllButton")));
    settle();
    EXPECT_FALSE(busymark::Mark::isMarked(named<QPushButton>("selectAllButton")));
}

TEST_F(BasketTest, DeletingALineAsksFirstWithNoPreselected)
{
    showBasket();
    // Dataset row 1 is the line with SIRANO 12, VK101625.
    basket->grid()->focusRow(1);
    messages.answer(mrNo);
    basket->onDeleteLineTriggered();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Satırı silmek istiyor musunuz ");
    EXPECT_EQ(messages.last().defaultButton, mbNo);
    EXPECT_TRUE(sent("SepetSatirSil").empty());

    const size_t loads = server.requests("SepetVer2").size();
    messages.clear();
    messages.answer(mrYes);
    basket->onDeleteLineTriggered();
    settle();
    ASSERT_EQ(sent("SepetSatirSil").size(), 1u);
    const QJsonArray call = sent("SepetSatirSil")[0];
    EXPECT_EQ(call.at(0).toObject().value("type").toString(), "baglantiu.TSonucBilgisi");
    EXPECT_EQ(call.at(1).toInt(), 12);
    // The third argument joins the barcode and the stock name with a hyphen.
    EXPECT_EQ(call.at(2).toString(), "VK101625-Fren diski");
    // A successful delete reloads the basket exactly once.
    EXPECT_EQ(server.requests("SepetVer2").size(), loads + 1);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, "Satır silindi !");
}

// However deleting a line fails: the question, then one message, never
// "Satır silindi !", and the line sent at most once.
class BasketDeleteFaultTest : public BasketTest, public ::testing::WithParamInterface<testsupport::Fault> {};

TEST_P(BasketDeleteFaultTest, NoConfirmationAndTheDeleteSentAtMostOnce)
{
    const testsupport::Fault fault = GetParam();
    showBasket();
    basket->grid()->focusRow(1);
    // Plays the fault on the next SepetSatirSil call only after the basket has loaded normally.
    testsupport::FaultPlayer faults(server, window->session().connection());
    faults.play(fault, "SepetSatirSil");
    messages.clear();
    messages.answer(mrYes);
    basket->onDeleteLineTriggered();
    settle();
    QStringList shown = messages.texts();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.takeFirst(), "Satırı silmek istiyor musunuz ");
    EXPECT_EQ(shown.size(), 1) << shown.join(" | ").toStdString();
    EXPECT_FALSE(shown.contains("Satır silindi !"));
    // The delete counts as sent only when the fault lets the request reach the server.
    EXPECT_EQ(sent("SepetSatirSil").size(), testsupport::MayHaveArrived(fault) ? 1u : 0u);
}

INSTANTIATE_FOR_EVERY_FAULT(BasketDeleteFaultTest);

TEST_F(BasketTest, DeletingTheWholeBasket)
{
    // An empty basket asks nothing.
    setBasket(BasketTable({}));
    showBasket();
    // With no lines the handler asks nothing.
    basket->onDeleteAllTriggered();
    EXPECT_EQ(messages.count(), 0);

    setBasket(FourLines());
    // setBasket alone does not change the shown basket, so the basket is loaded again.
    reloadBasket();
    // The question closed through its frame deletes nothing.
    messages.answer(mrCancel);
    basket->onDeleteAllTriggered();
    EXPECT_EQ(messages.last().text, "Tüm Sepeti Silmek İstiyor musunuz ");
    EXPECT_EQ(messages.last().defaultButton, mbNo);
    EXPECT_TRUE(sent("SepetHepsiniSil").empty());

    messages.answer(mrYes);
    basket->onDeleteAllTriggered();
    settle();
    EXPECT_EQ(sent("SepetHepsiniSil").size(), 1u);
    EXPECT_EQ(messages.last().text, "Sepet Silindi !");
}

TEST_F(BasketTest, ExcelExportHoldsTheVisibleColumnsAndEveryLine)
{
    showBasket();
    QTemporaryDir dir;
    const QString file = dir.filePath("sepet.xlsx");
    // Every file dialog answers with the temporary path; the responder is reset right after, so
    // later code gets no fixed answer.
    filedialogs::SetResponder([&](const filedialogs::FileDialogRequest&) { return file; });
    named<QPushButton>("exportButton")->click();
    filedialogs::SetResponder({});

    const SheetCells sheet = ReadFirstSheet(file);
    ASSERT_TRUE(sheet.ok);
    EXPECT_EQ(sheet.rowCount(), 5); // the captions and four lines
    QStringList header;
    for (int c = 0; c < sheet.columnCount(); ++c)
        header << sheet.at(0, c);
    QStringList shown;
    // The expected header is built from the captions of the grid's shown columns, so hidden
    // columns must not reach the sheet.
    for (int column : basket->grid()->shownColumns())
        shown << basket->grid()->columns()[size_t(column)].shownCaption();
    EXPECT_EQ(header, shown);
    QStringList barcodes;
    // Barcodes are read by the header's position of Barkod and must come out in dataset order.
    const int barkod = header.indexOf("Barkod");
    for (int r = 1; r < sheet.rowCount(); ++r)
        barcodes << sheet.at(r, barkod);
    EXPECT_EQ(barcodes, (QStringList{"VK100811", "VK101625", "VK102014", "VK100549"}));
}

TEST_F(BasketTest, SalespersonsSeeTheStockBalanceKindThreeNoState)
{
    DataGrid* grid = basket->grid();
    // No basket is shown here; only the column state that applyUserType sets is checked.
    basket->applyUserType(1);
    EXPECT_TRUE(grid->isColumnShown(grid->columnIndex("KALAN")));
    EXPECT_EQ(grid->columns()[size_t(grid->columnIndex("KALAN"))].caption, "Kalan");
    basket->applyUserType(3);
    EXPECT_FALSE(grid->isColumnShown(grid->columnIndex("DURUM")));
    EXPECT_FALSE(grid->isColumnOffered(grid->columnIndex("DURUM")));
}
