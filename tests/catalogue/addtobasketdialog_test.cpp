// The add-to-basket dialog: the openers' preparation, the line computed as
// the quantity changes, the quantity check and the item's web picture.
#include "server/discounts.h"
#include "basket/addtobasketdialog.h"
#include "platform/format/formatfloat.h"
#include "platform/widgets/moneyedit.h"
#include "platform/widgets/wholenumberbox.h"
#include "support/pictures.h"
#include "support/recordingserver.h"
#include "support/sampletables.h"
#include "support/scriptedmessages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::RecordingServer;
using testsupport::ScriptedAnswer;

// Builds a one-row stock list whose prices chain together. FIYAT 100 less IND1 10 % is 90, and
// less IND2 5 % is the NETFIYAT 85.5. 85.5 raised by the KDV column's 18 % is the KDVDAHIL 100.89.
// The tests vary k: 1 opens with campaign captions and -1 opens with zero prices.
DataTable StockRow(qint32 k = 0)
{
    return makeTable({{"STOK_STOKNO", FieldType::Int32}, {"BARKOD", FieldType::WideString},
                      {"ADI", FieldType::WideString}, {"MARKA", FieldType::WideString},
                      {"FINISHKOD", FieldType::WideString}, {"MODEL", FieldType::WideString},
                      {"KDV", FieldType::Double}, {"FIYAT", FieldType::Double}, {"IND1", FieldType::Double},
                      {"IND2", FieldType::Double}, {"IND3", FieldType::Double}, {"IND4", FieldType::Double},
                      {"INDIRIMYAZI", FieldType::WideString}, {"NETFIYAT", FieldType::Double},
                      {"KDVDAHIL", FieldType::Double}, {"K", FieldType::Int32}},
                     {{501, "VK100811", QStringLiteral("Fren balatası"), "Toyota", "F52433", "Auris", 18.0, 100.0, 10.0,
                       5.0, 0.0, 0.0, "10+5", 85.5, 100.89, k}});
}

// One basket line for the same item, with SIRANO 7 and STOKNO 501. Its INDIRIMTUTAR 29 and
// NETBIRIMFIYAT 85.5 are the two-piece figures of the first discount case below, while MIKTAR is
// the caller's.
DataTable BasketLineRow(double miktar)
{
    return makeTable({{"SIRANO", FieldType::Int32}, {"STOKNO", FieldType::Int32}, {"BARKOD", FieldType::WideString},
                      {"STOKADI", FieldType::WideString}, {"MARKA", FieldType::WideString},
                      {"MODEL", FieldType::WideString}, {"FINISHKOD", FieldType::WideString},
                      {"MIKTAR", FieldType::Double}, {"KDV", FieldType::Double},
                      {"BIRIMFIYAT", FieldType::Double}, {"INDIRIMORANI1", FieldType::Double},
                      {"INDIRIMORANI2", FieldType::Double}, {"INDIRIMORANI3", FieldType::Double},
                      {"INDIRIMORANI4", FieldType::Double}, {"INDIRIMYAZI", FieldType::WideString},
                      {"INDIRIMTUTAR", FieldType::Double}, {"NETBIRIMFIYAT", FieldType::Double}},
                     {{7, 501, "VK100811", QStringLiteral("Fren balatası"), "Toyota", "Auris", "F52433", miktar, 18.0, 100.0, 10.0, 5.0, 0.0, 0.0,
                       "10+5", 29.0, 85.5}});
}

// Holds at most one dialog at a time, and each open() destroys the one before it.
class DialogTest : public ::testing::Test {
protected:
    // The Turkish locale makes money read with a decimal comma, as in "100,00", and a dot between
    // thousands.
    void SetUp() override { SetCurrentLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void TearDown() override
    {
        // The dialog is destroyed before the global pool is drained, and the pool is drained
        // before the locale goes back. Work the dialog left on the pool therefore ends before the
        // next test starts.
        dialog.reset();
        QThreadPool::globalInstance()->waitForDone();
        SetCurrentLocale(QLocale::system());
    }

    // Keeps row 0 in item so a test can prepare the same dialog again. A reference returned by an
    // earlier call dangles once this runs again. The 30 s wait for exposure comes first because
    // the focus checks and key clicks that follow need a shown window.
    AddToBasketDialog& open(const DataTable& table, int musteriTipi = 0, const QString& webSite = {})
    {
        item = StockItemAt(table, 0);
        dialog = std::make_unique<AddToBasketDialog>(webSite);
        dialog->prepareFromStockList(item, musteriTipi);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get(), 30000));
        return *dialog;
    }

    // What the four money boxes show.
    QStringList shown() const
    {
        // Always in the order unit price, discount, KDV-included total, grand total, matching
        // every list the tests compare against.
        return {dialog->unitPriceBox->text(), dialog->discountBox->text(), dialog->vatIncludedTotalBox->text(),
                dialog->grandTotalBox->text()};
    }

    ScriptedMessages messages;
    StockItem item;
    std::unique_ptr<AddToBasketDialog> dialog;
};

} // namespace

TEST(Discounts, AppliedOneAfterTheOther)
{
    struct Case {
        double gross, r1, r2, r3, r4, quantity;
        double discount, net, unit;
    };
    // Each rate applies to what the previous one left. In the fifth case, 200 less 10 % is 180,
    // the -5 is skipped, and less 50 % is 90. That gives a discount of 110 and 90 / 4 = 22.5 a
    // piece.
    const Case cases[] = {
        {200, 10, 5, 0, 0, 2, 29, 171, 85.5},          // the example of the add-to-basket dialog
        {200, 0, 0, 0, 0, 2, 0, 200, 100},             // no rates: the gross itself
        {100.005, 0, 0, 0, 0, 1, 0, 100.01, 100.01},   // halves away from zero
        {200, -10, 0, 0, 0, 2, 0, 200, 100},           // a negative rate is no surcharge
        {200, 10, -5, 50, 0, 4, 110, 90, 22.5},
        {0, 10, 5, 0, 0, 0, 0, 0, 0},                  // no pieces: no unit price
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gross);
        const DiscountResult r = ApplyDiscounts(c.gross, c.r1, c.r2, c.r3, c.r4, c.quantity);
        // The discount is compared within 1e-9 because the difference of chained products need not
        // be exact. Net and unit are compared exactly since they come out rounded, as 100.005
        // becoming 100.01 shows.
        EXPECT_NEAR(r.discountAmount, c.discount, 1e-9);
        EXPECT_DOUBLE_EQ(r.netAmount, c.net);
        EXPECT_DOUBLE_EQ(r.netUnitPrice, c.unit);
    }
}

TEST_F(DialogTest, StockRowOpensWithItsPricesAndTheQuantityRecomputesTheLine)
{
    AddToBasketDialog& d = open(StockRow());
    EXPECT_EQ(d.windowTitle(), "Sepete Ekle");
    EXPECT_EQ(d.barcodeLabel->text(), "VK100811");
    EXPECT_EQ(d.nameLabel->text(), "Fren balatası");
    EXPECT_EQ(d.discountCaption->text(), "İndirim: %10+5");
    EXPECT_EQ(d.priceCaption->text(), "Fiyat:");
    EXPECT_EQ(d.quantityBox->text(), "1");
    // On opening, the boxes take the row's stored figures: the second box holds NETFIYAT 85,50 and
    // both totals hold KDVDAHIL 100,89 for one piece.
    EXPECT_EQ(shown(), (QStringList{"100,00", "85,50", "100,89", "100,89"}));
    EXPECT_EQ(QApplication::focusWidget(), d.quantityBox);

    // Two pieces recompute the line. The gross of 200, less 10 % and then 5 %, is 171, so the
    // discount box shows 29,00. The KDV-included box keeps the unit 100,89, and the grand total is
    // 2 × 100,89 = 201,78.
    d.quantityBox->setValue(2);
    EXPECT_EQ(shown(), (QStringList{"100,00", "29,00", "100,89", "201,78"}));

    // Quantity 0 computes to nothing; confirming it is refused and sends nothing.
    d.quantityBox->setValue(0);
    EXPECT_EQ(shown(), (QStringList{"100,00", "0,00", "0,00", "0,00"}));
}

TEST_F(DialogTest, OnlyWholeQuantitiesFromOneTo10000AreConfirmed)
{
    struct Case {
        const char* typed;
        bool accepted;
        const char* message;
    };
    // Out-of-range and fractional text get the range message. Empty text gets the not-a-number
    // message, with the text quoted.
    const Case cases[] = {
        {"0", false, "Adet 1 ile 10000 arasında bir tam sayı olmalıdır !"},
        {"-1", false, "Adet 1 ile 10000 arasında bir tam sayı olmalıdır !"},
        {"1,5", false, "Adet 1 ile 10000 arasında bir tam sayı olmalıdır !"},
        {"10001", false, "Adet 1 ile 10000 arasında bir tam sayı olmalıdır !"},
        {"", false, "'' geçerli bir sayı değil !"},
        {"3", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        // A fresh dialog for each case, since an accepted case closes its dialog.
        AddToBasketDialog& d = open(StockRow());
        d.quantityBox->setFocus();
        // The text goes straight into the inner line edit, so that "1,5", "-1" or "" reach the
        // check on Enter without the box adjusting them first.
        d.quantityBox->findChild<QLineEdit*>()->setText(QString::fromLatin1(c.typed));
        QTest::keyClick(d.quantityBox, Qt::Key_Return); // Enter in the quantity box confirms
        if (c.accepted) {
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_EQ(d.quantity(), 3.0);
            EXPECT_EQ(messages.count(), 0);
        } else {
            EXPECT_TRUE(d.isVisible()) << "the dialog stays with what was typed";
            EXPECT_EQ(d.quantityBox->text(), QString::fromLatin1(c.typed));
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, QString::fromUtf8(c.message));
        }
    }
}

TEST_F(DialogTest, LeavingTheQuantityBoxHoldsItWithinItsLimits)
{
    AddToBasketDialog& d = open(StockRow());
    d.quantityBox->setFocus();
    d.quantityBox->findChild<QLineEdit*>()->setText("0");
    // Moving the focus away clamps the typed value: 0 becomes the lowest allowed, 1, and 20000
    // becomes the highest, 10000.
    d.cancelButton->setFocus(); // the focus leaves the box
    EXPECT_EQ(d.quantityBox->text(), "1");
    d.quantityBox->findChild<QLineEdit*>()->setText("20000");
    d.quantityBox->setFocus();
    d.cancelButton->setFocus();
    EXPECT_EQ(d.quantityBox->text(), "10000");
}

TEST_F(DialogTest, EnterInThePriceBoxDoesNothing)
{
    // Customer type 1 makes the price box editable, so this checks an editable box, where Enter
    // could otherwise reach the dialog's default button.
    AddToBasketDialog& d = open(StockRow(), 1);
    d.unitPriceBox->setFocus();
    QTest::keyClick(d.unitPriceBox, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(d.result(), QDialog::Accepted);
}

TEST_F(DialogTest, PriceEditableForSalespersonsOnStockRowsAndNeverForCampaigns)
{
    for (int type = 0; type <= 4; ++type) {
        SCOPED_TRACE(type);
        AddToBasketDialog& d = open(StockRow(), type);
        // Only types 1 and 2 may edit the price when opened from the stock list.
        EXPECT_EQ(d.unitPriceBox->isReadOnly(), type != 1 && type != 2);
        // Preparing again as a campaign overrides that: the price is read-only whatever the type.
        dialog->prepareFromCampaign(item);
        EXPECT_TRUE(d.unitPriceBox->isReadOnly());
        EXPECT_EQ(d.priceCaption->text(), "Kampanyalı Fiyat:");
        EXPECT_EQ(d.discountCaption->text(), "Kampanyalı 10+5");
    }
    // A salesperson's own price is what the line is computed with.
    AddToBasketDialog& d = open(StockRow(), 1);
    d.unitPriceBox->setFocus();
    d.unitPriceBox->selectAll();
    // The selection is replaced, so the box holds 200 rather than text appended to 100,00.
    QTest::keyClicks(d.unitPriceBox, "200");
    EXPECT_EQ(d.unitPrice(), 200.0);
    // 200 less 10 % is 180, less 5 % is 171, and 171 × 1.18 = 201,78 for one piece.
    EXPECT_EQ(d.grandTotalBox->text(), "201,78"); // 200 less 10 % and 5 %, with VAT
}

TEST_F(DialogTest, TheOpenersFillTheirOwnWay)
{
    // A campaign row of the stock list names its price and rates as such.
    AddToBasketDialog& campaign = open(StockRow(1));
    EXPECT_EQ(campaign.priceCaption->text(), "Kampanyalı Fiyat:");
    EXPECT_EQ(campaign.discountCaption->text(), "Kampanyalı 10+5");
    // A negative campaign flag leaves the prices at 0.
    AddToBasketDialog& none = open(StockRow(-1));
    EXPECT_EQ(shown(), (QStringList{"0,00", "0,00", "0,00", "0,00"}));
    (void)none;

    item = StockItemAt(StockRow(), 0);
    dialog = std::make_unique<AddToBasketDialog>(QString());
    // The dialog is never shown here; this opener's caption spaces the sign differently from the
    // stock-list one.
    dialog->prepareFromNewProducts(item, 0);
    EXPECT_EQ(dialog->discountCaption->text(), "İndirim:  % 10+5");
    EXPECT_EQ(dialog->vatIncludedTotalBox->text(), "100,89"); // 85,50 with 18 % VAT

    // A basket line opens with its quantity and prices.
    dialog = std::make_unique<AddToBasketDialog>(QString());
    // Three pieces of the 100,89 KDV-included unit give 302,67. The stock number comes from the
    // line's STOKNO.
    dialog->prepareFromBasketLine(BasketLineAt(BasketLineRow(3), 0), 0);
    EXPECT_EQ(dialog->brandLabel->text(), "Toyota");
    EXPECT_EQ(dialog->nameLabel->text(), "Fren balatası");
    EXPECT_EQ(dialog->quantityBox->text(), "3");
    EXPECT_EQ(dialog->priceCaption->text(), "Fiyat:");
    EXPECT_EQ(dialog->vatIncludedTotalBox->text(), "100,89");
    EXPECT_EQ(dialog->grandTotalBox->text(), "302,67");
    EXPECT_EQ(dialog->_stokno, 501);
}

TEST_F(DialogTest, WebPictureOf1200BytesIsShownShorterKeepsThePlaceholder)
{
    RecordingServer web;
    const QString site = QStringLiteral("https://127.0.0.1:%1/").arg(web.port());
    // 1200 bytes is the smallest picture shown, so the two lengths sit on either side of the
    // limit.
    for (int length : {1199, 1200}) {
        SCOPED_TRACE(length);
        // The JPEG bytes are served through the JSON answer, with the content type then replaced
        // by image/jpeg.
        ScriptedAnswer answer = ScriptedAnswer::Json(testsupport::JpegOfLength(length).toStdString());
        answer.contentType = "image/jpeg";
        web.setDefault("/resimgoster.ashx", answer);
        item = StockItemAt(StockRow(), 0);
        dialog = std::make_unique<AddToBasketDialog>(site);
        // The spy is attached before prepareFromStockList, because the web picture's signal is
        // awaited from that point on.
        QSignalSpy fetched(dialog.get(), &AddToBasketDialog::webPictureFetched);
        dialog->prepareFromStockList(item, 0);
        dialog->show();
        ASSERT_TRUE(fetched.wait(30000));
        EXPECT_EQ(fetched.first().at(0).toBool(), length >= 1200);
        EXPECT_EQ(dialog->hasItemPicture(), length >= 1200);
    }
    const auto requests = web.requests("/resimgoster.ashx");
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().httpMethod, "GET");
}

TEST_F(DialogTest, APictureArrivingAfterTheDialogClosedIsDropped)
{
    RecordingServer web;
    // The answer is held for 300 ms, so the dialog is closed, or gone, before the picture arrives.
    ScriptedAnswer late = ScriptedAnswer::Delayed(testsupport::JpegOfLength(2000).toStdString(), 300);
    late.contentType = "image/jpeg";
    web.setDefault("/resimgoster.ashx", late);
    const QString site = QStringLiteral("https://127.0.0.1:%1/").arg(web.port());

    // Closed but still there: the picture is not shown.
    item = StockItemAt(StockRow(), 0);
    dialog = std::make_unique<AddToBasketDialog>(site);
    QSignalSpy fetched(dialog.get(), &AddToBasketDialog::webPictureFetched);
    dialog->prepareFromStockList(item, 0);
    dialog->show();
    dialog->reject();
    ASSERT_TRUE(fetched.wait(30000));
    EXPECT_FALSE(fetched.first().at(0).toBool());
    EXPECT_FALSE(dialog->hasItemPicture());

    // Gone altogether: the answer finds nothing to deliver to.
    dialog = std::make_unique<AddToBasketDialog>(site);
    dialog->prepareFromStockList(item, 0);
    dialog->show();
    dialog.reset();
    // Two requests in all, one from each dialog, prove the second fetch was sent even though its
    // dialog was already destroyed.
    ASSERT_TRUE(web.waitForRequests("/resimgoster.ashx", 2));
    QThreadPool::globalInstance()->waitForDone();
    // Drains the pool and then the event queue, so any delivery aimed at the destroyed dialog runs
    // inside this test.
    QCoreApplication::processEvents();
}
