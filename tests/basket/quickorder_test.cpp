// The quick-order window against a scripted server: a code that two items
// hold is chosen by the dealer, and an item already in the basket has its
// line changed instead of a second line.
#include "basket/matchchoice.h"
#include "basket/quickorder.h"
#include "basket/quickorderwindow.h"
#include "basketfixture.h"
#include "support/faults.h"
#include "support/modalwatcher.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class QuickOrderTest : public BasketFixture {
protected:
    void script() override
    {
        BasketFixture::script();
        // Two makers' items share the OEM number 55-100; VK100811 is line 11 of the basket.
        answer("StokAraGetir",
               StockPacket({{201, "VK200201", "Fren diski ön", 100.0, 10.0, 20, 1, "ARDEN", "55-100"},
                            {202, "VK200202", "Fren diski ön", 80.0, 0.0, 20, 2, "KORVA", "55 100"},
                            {101, "VK100811", "Fren balatası", 100.0, 10.0, 20, 1, "ARDEN", "11-811"}}));
    }

    void paste(QuickOrderWindow& window, const QString& text)
    {
        QSignalSpy looked(&window.order(), &QuickOrder::lookUpFinished);
        window.pasteBox->setPlainText(text);
        window.onAddToListClicked();
        ASSERT_TRUE(looked.count() > 0 || looked.wait(30000));
    }
};

TEST_F(QuickOrderTest, TheDealerChoosesBetweenItemsThatShareACode)
{
    QuickOrderWindow window(basket->session(), this->window.get());
    basket->follow(window.order());
    window.show();
    paste(window, "55100;2");
    ASSERT_EQ(window.order().count(QuickOrderState::Ambiguous), 1);
    EXPECT_FALSE(window.addToBasketButton->isEnabled());

    testsupport::ModalWatcher watcher([](QWidget* modal) {
        if (auto* choice = qobject_cast<MatchChoiceWindow*>(modal)) {
            ASSERT_EQ(choice->dataSet()->recordCount(), 2);
            choice->grid()->focusRow(1); // KORVA
            choice->onChooseClicked();
        }
    });
    window.grid()->focusRow(0);
    QTimer::singleShot(0, &window, [&window] { window.onChooseMatchTriggered(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.order().count(QuickOrderState::Matched) == 1; }, 30000));

    QSignalSpy added(&window.order(), &QuickOrder::addFinished);
    window.onAddToBasketClicked();
    ASSERT_TRUE(added.wait(30000));
    const std::vector<QJsonArray> sentLines = sent("SepetEkle2");
    ASSERT_EQ(sentLines.size(), 1u);
    EXPECT_EQ(sentLines[0].at(2).toInt(), 202);
    EXPECT_EQ(sentLines[0].at(5).toDouble(), 2.0);
    EXPECT_TRUE(sent("SepetGuncelle2").empty());
}

// An item already in the basket gets the pieces added to its line, as one
// change the server makes (so that what another client adds at the same
// time is not lost); a server of the first kind gets the line with the sum.
TEST_F(QuickOrderTest, AnItemInTheBasketHasThePiecesAddedToItsLine)
{
    for (const bool secondKind : {true, false}) {
        SCOPED_TRACE(secondKind ? "with SepetMiktarEkle" : "a server of the first kind");
        if (!secondKind)
            server.setDefault("SepetMiktarEkle", testsupport::ScriptedAnswer::Error("unknown method SepetMiktarEkle"));
        QuickOrderWindow window(basket->session(), this->window.get());
        basket->follow(window.order());
        window.show();
        paste(window, "VK100811 4");
        ASSERT_EQ(window.order().count(QuickOrderState::Matched), 1);
        QSignalSpy added(&window.order(), &QuickOrder::addFinished);
        window.onAddToBasketClicked();
        ASSERT_TRUE(added.wait(30000));
        EXPECT_TRUE(sent("SepetEkle2").empty());
        EXPECT_EQ(window.order().count(QuickOrderState::Added), 1);
        if (secondKind) {
            const std::vector<QJsonArray> additions = sent("SepetMiktarEkle");
            ASSERT_EQ(additions.size(), 1u);
            EXPECT_EQ(additions[0].at(1).toInt(), 11);    // the basket's line of that item
            EXPECT_EQ(additions[0].at(2).toDouble(), 4.0); // the pieces added
            EXPECT_TRUE(sent("SepetGuncelle2").empty());
        } else {
            const std::vector<QJsonArray> changes = sent("SepetGuncelle2");
            ASSERT_EQ(changes.size(), 1u);
            EXPECT_EQ(changes[0].at(10).toInt(), 11);      // the basket's line of that item
            EXPECT_EQ(changes[0].at(5).toDouble(), 5.0);   // 1 in the basket + 4
            EXPECT_EQ(changes[0].at(7).toDouble(), 100.0); // the line's own unit price (BIRIMFIYAT), never 0
        }
    }
}

// The item's code and its maker's code name one item: one line, the sum,
// sent once.
TEST_F(QuickOrderTest, TwoCodesOfOneItemBecomeOneLine)
{
    QuickOrderWindow window(basket->session(), this->window.get());
    basket->follow(window.order());
    window.show();
    paste(window, "VK100811;2\n11 811;3\nVK100811;1");
    ASSERT_EQ(window.order().entries().size(), 1u);
    const QuickOrderEntry& line = window.order().entries().front();
    EXPECT_EQ(line.line.code, "VK100811");
    EXPECT_EQ(line.line.quantity, 6);
    EXPECT_EQ(line.joinedCodes, QStringList{"11 811"});
    EXPECT_EQ(window.order().entryForCode("11-811"), &line);
    QSignalSpy added(&window.order(), &QuickOrder::addFinished);
    window.onAddToBasketClicked();
    ASSERT_TRUE(added.wait(30000));
    const std::vector<QJsonArray> additions = sent("SepetMiktarEkle");
    ASSERT_EQ(additions.size(), 1u);
    EXPECT_EQ(additions[0].at(2).toDouble(), 6.0); // added to the 1 in the basket
}

} // namespace

// However adding the lines fails: a line the server may hold is never sent
// again on its own and the lines after it wait for the next run; lines that
// could not be sent at all are tried again.
class QuickOrderFaultTest : public QuickOrderTest, public ::testing::WithParamInterface<testsupport::Fault> {};

TEST_P(QuickOrderFaultTest, AMaybeAddedLineIsNeverSentAgain)
{
    using testsupport::Fault;
    const Fault fault = GetParam();
    QuickOrderWindow window(basket->session(), this->window.get());
    basket->follow(window.order());
    window.show();
    paste(window, "VK200201;2\nVK200202;3");
    ASSERT_EQ(window.order().count(QuickOrderState::Matched), 2);
    testsupport::FaultPlayer faults(server, this->window->session().connection());
    faults.play(fault, "SepetEkle2");

    for (int run = 0; run < 2; ++run) {
        messages.clear();
        QSignalSpy added(&window.order(), &QuickOrder::addFinished);
        window.onAddToBasketClicked();
        ASSERT_TRUE(added.count() > 0 || added.wait(30000));
        QStringList shown = messages.texts();
        EXPECT_EQ(shown.removeDuplicates(), 0) << "run " << run << ": " << shown.join(" | ").toStdString();
    }
    // Each run sends the first line still waiting; a line whose answer was
    // lost is never sent again. Two runs: each line once, none twice.
    std::vector<int> sentItems;
    for (const QJsonArray& line : sent("SepetEkle2"))
        sentItems.push_back(line.at(2).toInt());
    if (testsupport::MayHaveArrived(fault)) {
        EXPECT_EQ(sentItems, (std::vector<int>{201, 202}));
        EXPECT_EQ(window.order().count(QuickOrderState::Unconfirmed), 2);
    } else {
        EXPECT_TRUE(sentItems.empty());
        EXPECT_EQ(window.order().count(QuickOrderState::AddFailed), 2);
    }
    EXPECT_EQ(window.order().count(QuickOrderState::Added), 0);
}

INSTANTIATE_FOR_EVERY_FAULT(QuickOrderFaultTest);
