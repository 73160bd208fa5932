// Sending the selected basket lines as an order, against a scripted server.
#include "basketfixture.h"

#include "basket/orderconfirmationdialog.h"
#include "basket/ordersend.h"
#include "support/faults.h"
#include "support/modalwatcher.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kConnectionMessage = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

class OrderTest : public BasketFixture {
protected:
    QList<QRadioButton*> kinds(const char* box) const { return named<QGroupBox>(box)->findChildren<QRadioButton*>(); }
    QComboBox* companies() const { return named<QComboBox>("cargoCompanyBox"); }

    // The choices a dealer makes before sending: a cargo kind, a company, a message.
    void choose()
    {
        chooseCargoKind(kinds("cargoBox").first());
        companies()->setCurrentIndex(1);
        named<QPlainTextEdit>("messageEdit")->setPlainText(QStringLiteral("Acil, öğleden önce"));
    }

    // Presses "Gönder" and answers each confirmation in turn from
    // `answers` (later ones "Hayır"), keeping what each said, until the send
    // has ended or no confirmation is left to answer.
    void send(std::vector<bool> answers)
    {
        settle(); // a reload after the last send has ended
        summaries.clear();
        changedNotices.clear();
        QSignalSpy finished(order, &OrderPanel::orderSendFinished);
        testsupport::ModalWatcher watcher([&](QWidget* modal) {
            if (auto* confirmation = qobject_cast<OrderConfirmationDialog*>(modal)) {
                summaries << confirmation->summary();
                changedNotices << confirmation->basketChangedNotice->isVisibleTo(confirmation);
                const bool yes = summaries.size() <= int(answers.size()) && answers[size_t(summaries.size() - 1)];
                (yes ? confirmation->yesButton : confirmation->noButton)->click();
            }
        });
        QTimer::singleShot(0, [this] { named<QPushButton>("sendButton")->click(); });
        QTRY_VERIFY_WITH_TIMEOUT(!summaries.isEmpty() || messages.count() > 0, 30000);
        // A "Hayır" ends it at once; an "yesButton" when the send has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget() &&
                                     (finished.count() >= summaries.size() || !answers[size_t(summaries.size() - 1)]),
                                 60000);
    }
    void send(bool confirm) { send(std::vector<bool>{confirm}); }

    // The confirmed lines of a send, as sent.
    static QJsonArray LinesOf(const QJsonArray& call) { return QJsonDocument::fromJson(call.at(7).toString().toUtf8()).array(); }

    QStringList summaries;
    QList<bool> changedNotices;
};

} // namespace

TEST_F(OrderTest, KindsAreLoadedWithTheSecondDeliveryKindChosen)
{
    showBasket();
    QStringList delivery, cargo;
    for (QRadioButton* b : kinds("deliveryBox"))
        delivery << b->text() + (b->isChecked() ? "*" : "");
    for (QRadioButton* b : kinds("cargoBox"))
        cargo << b->text() + (b->isChecked() ? "*" : "");
    EXPECT_EQ(delivery, (QStringList{"Kargo ile", "Servis Aracı ile*"}));
    EXPECT_EQ(cargo, (QStringList{"Alıcı Ödemeli", "Gönderici Ödemeli"}));

    // Showing the tab again rebuilds them: no doubles.
    window->tabScreen<StockListTab>()->activate();
    showBasket();
    EXPECT_EQ(kinds("deliveryBox").size(), 2);

    // A single delivery kind is chosen by itself.
    server.setDefault("TeslimVer", testsupport::ScriptedAnswer::Json(ResultOf(makeTable(
        {{"ID", FieldType::Int32}, {"ADI", FieldType::WideString}}, {{3, QStringLiteral("Depodan Teslim")}}))));
    reloadKinds();
    ASSERT_EQ(kinds("deliveryBox").size(), 1);
    EXPECT_TRUE(kinds("deliveryBox").first()->isChecked());
}

TEST_F(OrderTest, ChecksInTheirOrder)
{
    // Lines, but none selected.
    setBasket(BasketTable({{0, 11, 101, "VK100811", "Fren balatası", 1, 100.0, 10.0, 16.2, 90.0}}));
    showBasket();
    named<QPushButton>("sendButton")->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Gönderilecek Parça Yok ");
    EXPECT_EQ(messages.last().type, MsgDlgType::Warning);

    setBasket(FourLines());
    reloadBasket();
    named<QPushButton>("sendButton")->click();
    EXPECT_EQ(messages.last().text, "Lütfen Kargo Türünü Seçiniz !");

    // A cargo kind chosen: its companies with the blank entry first, none chosen.
    chooseCargoKind(kinds("cargoBox").first());
    ASSERT_EQ(sent("KargolarVer").size(), 1u);
    EXPECT_EQ(sent("KargolarVer")[0], (QJsonArray{1}));
    EXPECT_EQ(companies()->count(), 3);
    EXPECT_EQ(companies()->itemText(0), " ");
    EXPECT_EQ(named<QLabel>("cargoWarning")->text(), "");
    named<QPushButton>("sendButton")->click();
    EXPECT_EQ(messages.last().text, "Lütfen Kargo  Seçiniz !");
    companies()->setCurrentIndex(0);
    named<QPushButton>("sendButton")->click();
    EXPECT_EQ(messages.last().text, "Lütfen Kargo  Seçiniz !");

    // A company's note shows under it; one without a note leaves it empty.
    companies()->setCurrentIndex(1);
    EXPECT_EQ(named<QLabel>("cargoWarning")->text(), "17:00'a kadar çıkar.");
    companies()->setCurrentIndex(2);
    EXPECT_EQ(named<QLabel>("cargoWarning")->text(), "");
    EXPECT_TRUE(sent("SiparisKaydet").empty());
}

TEST_F(OrderTest, NoToTheConfirmationSendsNothingAndKeepsTheMessage)
{
    showBasket();
    choose();
    send(false);
    ASSERT_EQ(summaries.size(), 1);
    EXPECT_EQ(summaries[0], "Kullanıcı: BAYI\r\nCari     : Yıldız Motor\r\nTeslim   : Servis Aracı ile\r\n"
                            "Kargo    : Alıcı Ödemeli\r\nTutar    : 165,55\r\nKalem    : 2\r\n"
                            "Kargo    : Yurtiçi Kargo\r\nAçıklama : Acil, öğleden önce");
    EXPECT_TRUE(summaries[0].contains("Tutar    : " + named<QLabel>("grandTotalLabel")->text()));
    EXPECT_TRUE(sent("SiparisKaydetOnayli").empty());
    EXPECT_TRUE(sent("SiparisKaydet").empty());
    EXPECT_EQ(named<QPlainTextEdit>("messageEdit")->toPlainText(), "Acil, öğleden önce");
}

// "yesButton": the basket is read once more, then exactly the confirmed lines go
// with a request key, and the basket is shown as the server left it.
TEST_F(OrderTest, YesSendsTheConfirmedLinesThenTheBasketIsReloadedAndTheMessageEmptied)
{
    showBasket();
    choose();
    const size_t loads = server.requests("SepetVer2").size();
    send(true);
    ASSERT_EQ(sent("SiparisKaydetOnayli").size(), 1u);
    const QJsonArray call = sent("SiparisKaydetOnayli")[0];
    EXPECT_EQ(call.at(0).toObject().value("fields").toObject().value("FADI").toString(), "BAYI");
    EXPECT_EQ(call.at(1).toInt(), 1);  // the customer
    EXPECT_EQ(call.at(2).toInt(), 2);  // "Servis Aracı ile"
    EXPECT_EQ(call.at(3).toInt(), 1);  // "Alıcı Ödemeli"
    EXPECT_EQ(call.at(4).toString(), "Acil, öğleden önce");
    EXPECT_EQ(call.at(5).toInt(), 5);  // who gave it
    EXPECT_EQ(call.at(6).toInt(), 7);  // "Yurtiçi Kargo"
    // The two selected lines, with the quantities and amounts the dealer saw.
    EXPECT_EQ(LinesOf(call), QJsonDocument::fromJson(R"([{"SIRANO":11,"MIKTAR":1,"TUTAR":100,"INDIRIMTUTAR":10},
                                                       {"SIRANO":12,"MIKTAR":1,"TUTAR":50.25,"INDIRIMTUTAR":0}])")
                                 .array());
    EXPECT_GE(call.at(8).toString().size(), 32) << "a request key";
    EXPECT_TRUE(sent("SiparisKaydet").empty());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Siparişiniz Gönderildi !");
    EXPECT_EQ(messages.last().type, MsgDlgType::Information);
    EXPECT_EQ(server.requests("SepetVer2").size(), loads + 2); // read before the send, reloaded after
    EXPECT_TRUE(named<QPlainTextEdit>("messageEdit")->toPlainText().isEmpty());
}

TEST_F(OrderTest, RefusedOrderKeepsBasketAndMessage)
{
    showBasket();
    choose();
    server.setDefault("SiparisKaydetOnayli", testsupport::ScriptedAnswer::Json(ResultOf("0")));
    const size_t loads = server.requests("SepetVer2").size();
    send(true);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Sipariş Göndermede Hata");
    EXPECT_EQ(messages.last().type, MsgDlgType::Error);
    EXPECT_EQ(server.requests("SepetVer2").size(), loads + 1); // only the read before the send
    EXPECT_EQ(named<QPlainTextEdit>("messageEdit")->toPlainText(), "Acil, öğleden önce");
}

// A line somebody else changed or added between "Sipariş Onay" and "yesButton" is
// not ordered unseen: the basket as it is now is confirmed again, with the
// words "Sepetiniz değişti".
TEST_F(OrderTest, ABasketThatChangedIsConfirmedAgainBeforeAnythingIsSent)
{
    showBasket();
    choose();
    // While the dealer reads the confirmation, a salesperson adds a selected line.
    const DataTable changed =
        BasketTable({{1, 11, 101, "VK100811", "Fren balatası", 1, 100.0, 10.0, 16.2, 90.0},
                     {1, 12, 102, "VK101625", "Fren diski", 1, 50.25, 0.0, 9.1, 50.25},
                     {1, 15, 105, "VK100900", "Silecek", 2, 40.0, 0.0, 7.2, 40.0}});
    setBasket(changed);
    send(std::vector<bool>{true, false});
    ASSERT_EQ(summaries.size(), 2);
    EXPECT_EQ(changedNotices, (QList<bool>{false, true}));
    EXPECT_TRUE(summaries[1].contains("Kalem    : 3"));
    EXPECT_TRUE(summaries[1].contains("Tutar    : 212,75")); // 165,55 + 40,00 + 7,20
    EXPECT_TRUE(sent("SiparisKaydetOnayli").empty()) << "nothing sent unseen";

    // Confirmed as it is now, the three lines go.
    send(true);
    ASSERT_EQ(sent("SiparisKaydetOnayli").size(), 1u);
    EXPECT_EQ(LinesOf(sent("SiparisKaydetOnayli")[0]).size(), 3);
    EXPECT_EQ(messages.last().text, "Siparişiniz Gönderildi !");
}

// A server of the first kind, without the confirmed send, gets the order the
// way it always did.
TEST_F(OrderTest, AServerWithoutTheConfirmedSendGetsSiparisKaydet)
{
    showBasket();
    choose();
    server.setDefault("SiparisKaydetOnayli",
                      testsupport::ScriptedAnswer::Error("TServerMethods1.SiparisKaydetOnayli method not found"));
    send(true);
    ASSERT_EQ(sent("SiparisKaydet").size(), 1u);
    const QJsonArray call = sent("SiparisKaydet")[0];
    EXPECT_EQ(call.size(), 7);
    EXPECT_EQ(call.at(1).toInt(), 1);
    EXPECT_EQ(call.at(6).toInt(), 7);
    EXPECT_EQ(messages.texts(), QStringList{"Siparişiniz Gönderildi !"});
}

// Whatever goes wrong with the call: each message once, the note kept, the
// order tried again only with its own key (so the server can never record
// it twice), and the basket reloaded when the server may hold the order now.
class OrderFaultTest : public OrderTest, public ::testing::WithParamInterface<testsupport::Fault> {};

TEST_P(OrderFaultTest, EachMessageOnceTheNoteKeptAndTheOrderNeverTwice)
{
    using testsupport::Fault;
    const Fault fault = GetParam();
    showBasket();
    choose();
    const size_t loads = server.requests("SepetVer2").size();
    testsupport::FaultPlayer faults(server, window->session().connection());
    faults.play(fault, "SiparisKaydetOnayli");
    send(true);

    const bool mayHaveArrived = testsupport::MayHaveArrived(fault);
    QStringList expected;
    switch (fault) {
    case Fault::ErrorAnswer: expected = {"Sunucu hatası", "Sipariş Göndermede Hata"}; break;
    case Fault::Refused:
    case Fault::Silent: expected = {kConnectionMessage, "Sipariş Göndermede Hata"}; break;
    default: expected = {kOrderMayHaveArrived}; // the order may have arrived: the dealer is told where to look
    }
    EXPECT_EQ(messages.texts(), expected);
    const auto sends = sent("SiparisKaydetOnayli");
    const size_t tries = !mayHaveArrived ? 0u : fault == Fault::ErrorAnswer ? 1u : size_t(kConfirmedSendTries);
    ASSERT_EQ(sends.size(), tries);
    for (const QJsonArray& again : sends)
        EXPECT_EQ(again.at(8), sends.front().at(8)) << "every try carries the one key";
    EXPECT_TRUE(sent("SiparisKaydet").empty());
    EXPECT_EQ(named<QPlainTextEdit>("messageEdit")->toPlainText(), "Acil, öğleden önce");
    const size_t reloads = mayHaveArrived && fault != Fault::ErrorAnswer ? 1 : 0;
    EXPECT_EQ(server.requests("SepetVer2").size(), loads + (mayHaveArrived ? 1 : 0) + reloads);
}

INSTANTIATE_FOR_EVERY_FAULT(OrderFaultTest);
