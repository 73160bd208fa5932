// A dealer's part list into the basket through the quick-order window,
// against the reference server.
#include "basket/quickorder.h"
#include "basket/quickorderwindow.h"
#include "mainwindowfixture.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QHash>

#include <iostream>

namespace {

// Each test starts from an empty server-side basket, so the later checks of basket quantities see
// only what that test added itself.
class QuickOrderEndToEnd : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The base SetUp must run first, because this clearing call needs the window's session and
        // login record; the lambda ignores the customer number it is given.
        ask([this](ServerMethodsClient& p, qint32) { return p.SepetHepsiniSil(CopyLoginRecord(LoginOf(p))); });
    }
    // The proxy argument is unused; the record is filled by copyFrom from the main window's login
    // record.
    TSonucBilgisi LoginOf(ServerMethodsClient&) const
    {
        TSonucBilgisi record;
        record.copyFrom(window->session().loginRecord());
        return record;
    }

    // Quantities of the basket's lines by barcode, as the server holds them.
    QHash<QString, double> basketQuantities()
    {
        auto held = Rows(ask([](ServerMethodsClient& p, qint32 carino) { return p.SepetVer2(carino); }));
        QHash<QString, double> quantities;
        // Quantities are summed per barcode, so two server lines of one item would show as one
        // entry, for example 3 and 2 becoming 5; comparing the whole hash also fails on any
        // unexpected barcode.
        for (held->first(); !held->eof(); held->next())
            quantities[held->fieldByName("BARKOD").asString()] += held->fieldByName("MIKTAR").asFloat();
        return quantities;
    }

    void paste(QuickOrderWindow& window, const QString& text)
    {
        // The spy exists before the click, so a lookUpFinished sent while the click is still being
        // handled is counted, and the count check below skips the wait in that case.
        QSignalSpy looked(&window.order(), &QuickOrder::lookUpFinished);
        window.pasteBox->setPlainText(text);
        QTest::mouseClick(window.addToListButton, Qt::LeftButton);
        ASSERT_TRUE(looked.count() > 0 || looked.wait(120000));
        ASSERT_FALSE(window.order().isLookingUp());
    }

    void addToBasket(QuickOrderWindow& window)
    {
        // Unlike paste, this waits only for a new addFinished, so the finish has to arrive after
        // the click returns.
        QSignalSpy finished(&window.order(), &QuickOrder::addFinished);
        ASSERT_TRUE(window.addToBasketButton->isEnabled());
        QTest::mouseClick(window.addToBasketButton, Qt::LeftButton);
        ASSERT_TRUE(finished.wait(120000));
    }
};

TEST_F(QuickOrderEndToEnd, TwoHundredLinesPutExactlyTheMatchedOnesIntoTheBasketOnce)
{
    QString text;
    QHash<QString, double> wanted;
    for (int i = 1; i <= 150; ++i) {
        // The codes are VK1 followed by i*13 padded to five digits: i=1 gives VK100013, i=150
        // gives VK101950. Quantities cycle from 1 to 7, for example i=6 gives 7 and i=7 gives 1.
        const QString code = QStringLiteral("VK1%1").arg(i * 13, 5, 10, QChar('0'));
        const int quantity = i % 7 + 1;
        wanted[code] = quantity;
        // The separators take turns so every supported form is used: i=1 has a blank, i=2 a tab,
        // i=3 a semicolon.
        text += i % 3 == 0 ? QStringLiteral("%1;%2\n").arg(code).arg(quantity)
              : i % 3 == 1 ? QStringLiteral("%1 %2\n").arg(code).arg(quantity)
                           : QStringLiteral("%1\t%2\n").arg(code).arg(quantity);
    }
    // Fifty codes that the search cannot find, each with quantity 1, to be counted as NotFound and
    // never sent.
    for (int i = 1; i <= 50; ++i)
        text += QStringLiteral("YOKBOYLE%1;1\n").arg(i);

    // The local window hides the fixture member, which is reached through this->window as the
    // parent.
    QuickOrderWindow window(basket->session(), this->window.get());
    basket->follow(window.order());
    window.show();
    QElapsedTimer clock;
    clock.start();
    paste(window, text);
    // The lookup time is kept apart from the add time and only printed, never asserted.
    const qint64 lookedUp = clock.elapsed();
    const QuickOrder& order = window.order();
    EXPECT_EQ(order.count(QuickOrderState::Matched), 150);
    EXPECT_EQ(order.count(QuickOrderState::NotFound), 50);
    EXPECT_EQ(window.dataSet()->recordCount(), 200);

    addToBasket(window);
    std::cout << "[ measure ] 200 lines looked up in " << lookedUp << " ms (" << QuickOrder::kLookupsAtOnce
              << " at once), added in " << clock.elapsed() - lookedUp << " ms" << std::endl;
    EXPECT_EQ(basketQuantities(), wanted);
    EXPECT_EQ(order.count(QuickOrderState::Added), 150);
    settleBasket();
    EXPECT_EQ(basket->dataSet()->recordCount(), 150) << "the basket tab shows what was added";

    // Pressed again: nothing is sent twice; the lines that did not match stay.
    EXPECT_FALSE(window.addToBasketButton->isEnabled());
    // The button is disabled, so a click would not reach the handler; calling it directly checks
    // that the order itself sends nothing twice and gives exactly one message.
    window.onAddToBasketClicked();
    EXPECT_EQ(basketQuantities(), wanted);
    EXPECT_EQ(order.count(QuickOrderState::NotFound), 50);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Sepete eklenecek bulunmuş parça yok.");
}

TEST_F(QuickOrderEndToEnd, AnItemAlreadyInTheBasketGetsTheQuantityAddedToItsLine)
{
    QuickOrderWindow window(basket->session(), this->window.get());
    basket->follow(window.order());
    window.show();
    paste(window, "VK100811;3");
    addToBasket(window);
    // An OEM number of the same item, written with and without its blanks.
    paste(window, "56 695 811;2\n56695811;1\nVK100812");
    ASSERT_EQ(window.order().count(QuickOrderState::Matched), 2);
    addToBasket(window);
    // The first paste put 3 into the basket, then the two OEM spellings add 2 and 1, so 3+2+1=6;
    // VK100812 has no quantity and arrives as 1.
    const QHash<QString, double> expected{{"VK100811", 6}, {"VK100812", 1}};
    EXPECT_EQ(basketQuantities(), expected);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(QuickOrderEndToEnd, AServerThatIsDownLeavesTheLinesToBeLookedUpAgain)
{
    QuickOrderWindow window(basket->session(), this->window.get());
    basket->follow(window.order());
    window.show();
    // With the server stopped, both lines end as LookupFailed and the add button stays disabled.
    server.stop();
    paste(window, "VK100811;3\nVK100812;1");
    EXPECT_EQ(window.order().count(QuickOrderState::LookupFailed), 2);
    EXPECT_FALSE(window.addToBasketButton->isEnabled());
    server.start();
    QSignalSpy looked(&window.order(), &QuickOrder::lookUpFinished);
    // The retry is started directly on the order after the restart; the count check covers a
    // finish that arrives before the wait starts.
    window.order().lookUp();
    ASSERT_TRUE(looked.count() > 0 || looked.wait(60000));
    EXPECT_EQ(window.order().count(QuickOrderState::Matched), 2);
}

} // namespace

namespace {

// Reordering an earlier order from the previous-orders tab and from its detail window.
class ReorderEndToEnd : public QuickOrderEndToEnd {
protected:
    // An order of the dealer with three lines, and those lines' quantities by barcode.
    int orderOfThreeLines(QHash<QString, double>& quantities)
    {
        auto orders = Rows(ask([](ServerMethodsClient& p, qint32 c) { return p.OncekiSiparisler(c); }));
        // The previous orders are walked in the order the server returns them, and the first order
        // with exactly three lines under three different barcodes is taken.
        for (orders->first(); !orders->eof(); orders->next()) {
            const int idno = orders->fieldByName("IDNO").asInteger();
            auto lines = Rows(ask([idno](ServerMethodsClient& p, qint32 c) { return p.SiparisAyrintisi2(c, idno); }));
            if (lines->recordCount() != 3)
                continue;
            quantities.clear();
            for (lines->first(); !lines->eof(); lines->next())
                quantities[lines->fieldByName("BARKOD").asString()] += qRound(lines->fieldByName("MIKTAR").asFloat());
            // Two lines sharing a barcode would merge into one key, so the size test rejects such
            // orders; quantities is cleared for each candidate.
            if (quantities.size() == 3)
                return idno;
        }
        // Zero means no such order was found, and the callers assert on it.
        return 0;
    }

    // The distributor stops offering an item: the stock search no longer lists it.
    void retire(const QString& barkod)
    {
        QProcess sqlite;
        // The sqlite3 program is run on the server's database file and blanks ARAMA for the
        // barcode; the assert fails, showing its error output, if it does not end within kLimitMs
        // or exits with a non-zero code.
        sqlite.start("sqlite3", {server.databaseFile(),
                                 QStringLiteral("UPDATE stok SET ARAMA = '' WHERE BARKOD = '%1'").arg(barkod)});
        ASSERT_TRUE(sqlite.waitForFinished(kLimitMs) && sqlite.exitCode() == 0) << sqlite.readAllStandardError().toStdString();
    }
};

TEST_F(ReorderEndToEnd, EveryLineOfTheOrderGoesIntoTheBasketWhichIsShown)
{
    QHash<QString, double> ordered;
    const int idno = orderOfThreeLines(ordered);
    ASSERT_NE(idno, 0) << "the demo data has an order of three lines";
    showPreviousOrders(idno);

    // The spy is on the basket tab, which ends the reorder; it is set up before the trigger so the
    // signal cannot be missed.
    QSignalSpy finished(basket, &BasketTab::reorderFinished);
    window->tabScreen<PreviousOrdersTab>()->onReorderTriggered();
    ASSERT_TRUE(finished.wait(kLimitMs));
    EXPECT_EQ(basketQuantities(), ordered);
    EXPECT_EQ(window->findChild<QTabWidget*>("pageControl")->currentWidget(), basket->page());
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ReorderEndToEnd, AnItemNoLongerOfferedIsNamedAndTheRestIsAdded)
{
    QHash<QString, double> ordered;
    const int idno = orderOfThreeLines(ordered);
    ASSERT_NE(idno, 0);
    // QHash key order is not fixed, so any one of the three items may be retired; the checks below
    // depend only on its name.
    const QString gone = ordered.keys().first();
    retire(gone);
    showPreviousOrders(idno);

    // From the order's detail window, through its button.
    testsupport::ModalWatcher watcher([](QWidget* modal) {
        // The click is queued with the dialog as context, so it runs once the dialog's own event
        // loop is running, and not at all if the dialog is gone by then.
        if (auto* detail = qobject_cast<OrderDetailDialog*>(modal))
            QTimer::singleShot(0, detail, [detail] { Named<QPushButton>(detail, "reorderButton")->click(); });
    });
    QSignalSpy finished(basket, &BasketTab::reorderFinished);
    // The trigger is queued so that finished.wait is already running the event loop when the modal
    // detail window opens and blocks inside this call.
    QTimer::singleShot(0, [this] { window->tabScreen<PreviousOrdersTab>()->onShowOrderTriggered(); });
    ASSERT_TRUE(finished.wait(kLimitMs));

    ordered.remove(gone);
    EXPECT_EQ(basketQuantities(), ordered);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith("Artık satılmayan ürünler sepete eklenemedi:"));
    EXPECT_TRUE(messages.last().text.contains(gone)) << messages.last().text.toStdString();
}

} // namespace

// Scanner mode: codes typed into the scan box as a scanner sends them (the
// code, then Enter). 30 scans of 12 codes, two of them unknown, become 12
// lines in the order first scanned, each with as many pieces as scans; the
// basket then gets exactly those quantities.
TEST_F(QuickOrderEndToEnd, ThirtyScansOfTwelveCodesBecomeTwelveCountedLines)
{
    QStringList codes;
    for (int i = 1; i <= 10; ++i)
        codes << QStringLiteral("VK1%1").arg(i * 29, 5, 10, QChar('0'));
    // Ten found codes, VK100029 up to VK100290, plus an unknown code at index 3 and another
    // appended at the end, make twelve.
    codes.insert(3, QStringLiteral("YOKBOYLE1"));
    codes << QStringLiteral("YOKBOYLE2");
    QStringList scans = codes; // every code once, in this order …
    // The indexes (i*5)%12 are 0,5,10,3,8,1,6,11,4,9,2,7,0,5,10,3,8,1, so the codes at 0,5,10,3,8
    // and 1 are scanned three times and the rest twice, 30 scans in all.
    for (int i = 0; scans.size() < 30; ++i)
        scans << codes[(i * 5) % codes.size()]; // … then again, mixed
    QHash<QString, int> counts;
    for (const QString& code : scans)
        ++counts[code];

    QuickOrderWindow window(basket->session(), this->window.get());
    basket->follow(window.order());
    window.show();
    window.activateWindow();
    QTest::mouseClick(window.scannerModeBox, Qt::LeftButton);
    ASSERT_TRUE(window.scannerBox->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == window.scannerBox; }, kLimitMs));
    for (const QString& code : scans) {
        // Keys go to whichever widget has focus, as scanner input would; the wait above made sure
        // that this is the scan box.
        QTest::keyClicks(QApplication::focusWidget(), code);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    EXPECT_TRUE(window.scannerBox->text().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.order().isLookingUp() && window.dataSet()->recordCount() == 12; },
                                kLimitMs));
    QTest::qWait(10); // the grid's redraw after the last answer

    const ClientDataSet& lines = *window.dataSet();
    ASSERT_EQ(lines.recordCount(), 12);
    // The first twelve scans list every code once in order, so row r must hold codes[r] with its
    // full count.
    for (int r = 0; r < 12; ++r) {
        SCOPED_TRACE(codes[r].toStdString());
        EXPECT_EQ(lines.value(r, lines.fieldIndex("KOD")).toString(), codes[r]);
        EXPECT_EQ(lines.value(r, lines.fieldIndex("ADET")).toInt(), counts[codes[r]]);
        EXPECT_EQ(lines.value(r, lines.fieldIndex("SONUC")).toString(),
                  codes[r].startsWith("YOK") ? "Bulunamadı" : "Bulundu");
    }
    // The latest answer is said in words, beside its flash.
    const QString said = window.scanResultLabel->text();
    // mid(2) skips the mark and the character after it, and the part before the colon is the code
    // just answered.
    const QString code = said.mid(2).section(':', 0, 0);
    ASSERT_TRUE(codes.contains(code)) << said.toStdString();
    EXPECT_TRUE(said.startsWith(code.startsWith("YOK") ? "✗" : "✓")) << said.toStdString();

    addToBasket(window);
    const QHash<QString, double> held = basketQuantities();
    // Only the ten found codes reach the basket, each with its scan count, for example 3 for
    // codes[0].
    EXPECT_EQ(held.size(), 10);
    for (const QString& code : codes) {
        if (!code.startsWith("YOK"))
            EXPECT_EQ(held.value(code), counts[code]) << code.toStdString();
    }
}
