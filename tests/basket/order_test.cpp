// Sending the selected basket lines as an order, against a scripted server.
#include "basketfixture.h"

#include "basket/onaysipu.h"
#include "support/faults.h"
#include "support/modalwatcher.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kConnectionMessage = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

class OrderTest : public BasketFixture {
protected:
    QList<QRadioButton*> kinds(const char* box) const { return named<QGroupBox>(box)->findChildren<QRadioButton*>(); }
    QComboBox* companies() const { return named<QComboBox>("kargocombo"); }

    // The choices a dealer makes before sending: a cargo kind, a company, a message.
    void choose()
    {
        kinds("boxkargo").first()->click();
        companies()->setCurrentIndex(1);
        named<QPlainTextEdit>("aciklamagir")->setPlainText(QStringLiteral("Acil, öğleden önce"));
    }

    // Presses "Gönder"; `answer` decides the confirmation and reads its summary.
    void send(bool confirm)
    {
        testsupport::ModalWatcher watcher([&](QWidget* modal) {
            if (auto* confirmation = qobject_cast<TONAYSIP*>(modal)) {
                summary = confirmation->summary();
                (confirm ? confirmation->Evet : confirmation->Hayir)->click();
            }
        });
        QTimer::singleShot(0, [this] { named<QPushButton>("Button1")->click(); });
        QTRY_VERIFY_WITH_TIMEOUT(!summary.isEmpty() || messages.count() > 0, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 30000);
    }

    QString summary;
};

} // namespace

TEST_F(OrderTest, KindsAreLoadedWithTheSecondDeliveryKindChosen)
{
    showBasket();
    QStringList delivery, cargo;
    for (QRadioButton* b : kinds("teslimbox"))
        delivery << b->text() + (b->isChecked() ? "*" : "");
    for (QRadioButton* b : kinds("boxkargo"))
        cargo << b->text() + (b->isChecked() ? "*" : "");
    EXPECT_EQ(delivery, (QStringList{"Kargo ile", "Servis Aracı ile*"}));
    EXPECT_EQ(cargo, (QStringList{"Alıcı Ödemeli", "Gönderici Ödemeli"}));

    // Showing the tab again rebuilds them: no doubles.
    window->tabScreen<StockListTab>()->activate();
    basket->activate();
    EXPECT_EQ(kinds("teslimbox").size(), 2);

    // A single delivery kind is chosen by itself.
    server.setDefault("TeslimVer", testsupport::ScriptedAnswer::Json(ResultOf(makeTable(
        {{"ID", FieldType::Int32}, {"ADI", FieldType::WideString}}, {{3, QStringLiteral("Depodan Teslim")}}))));
    order->LoadDeliveryAndCargoKinds();
    ASSERT_EQ(kinds("teslimbox").size(), 1);
    EXPECT_TRUE(kinds("teslimbox").first()->isChecked());
}

TEST_F(OrderTest, ChecksInTheirOrder)
{
    // Lines, but none selected.
    setBasket(BasketTable({{0, 11, 101, "VK100811", "Fren balatası", 1, 100.0, 10.0, 16.2, 90.0}}));
    showBasket();
    named<QPushButton>("Button1")->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Gönderilecek Parça Yok ");
    EXPECT_EQ(messages.last().type, MsgDlgType::Warning);

    setBasket(FourLines());
    basket->LoadBasket();
    named<QPushButton>("Button1")->click();
    EXPECT_EQ(messages.last().text, "Lütfen Kargo Türünü Seçiniz !");

    // A cargo kind chosen: its companies with the blank entry first, none chosen.
    kinds("boxkargo").first()->click();
    ASSERT_EQ(sent("KargolarVer").size(), 1u);
    EXPECT_EQ(sent("KargolarVer")[0], (QJsonArray{1}));
    EXPECT_EQ(companies()->count(), 3);
    EXPECT_EQ(companies()->itemText(0), " ");
    EXPECT_EQ(named<QLabel>("uyarikargo")->text(), "");
    named<QPushButton>("Button1")->click();
    EXPECT_EQ(messages.last().text, "Lütfen Kargo  Seçiniz !");
    companies()->setCurrentIndex(0);
    named<QPushButton>("Button1")->click();
    EXPECT_EQ(messages.last().text, "Lütfen Kargo  Seçiniz !");

    // A company's note shows under it; one without a note leaves it empty.
    companies()->setCurrentIndex(1);
    EXPECT_EQ(named<QLabel>("uyarikargo")->text(), "17:00'a kadar çıkar.");
    companies()->setCurrentIndex(2);
    EXPECT_EQ(named<QLabel>("uyarikargo")->text(), "");
    EXPECT_TRUE(sent("SiparisKaydet").empty());
}

TEST_F(OrderTest, NoToTheConfirmationSendsNothingAndKeepsTheMessage)
{
    showBasket();
    choose();
    send(false);
    EXPECT_EQ(summary, "Kullanıcı: BAYI\r\nCari     : Yıldız Motor\r\nTeslim   : Servis Aracı ile\r\n"
                       "Kargo    : Alıcı Ödemeli\r\nTutar    : 165,55\r\nKargo    : Yurtiçi Kargo\r\n"
                       "Açıklama : Acil, öğleden önce");
    EXPECT_TRUE(summary.contains("Tutar    : " + named<QLabel>("geneltoplaml")->text()));
    EXPECT_TRUE(sent("SiparisKaydet").empty());
    EXPECT_EQ(named<QPlainTextEdit>("aciklamagir")->toPlainText(), "Acil, öğleden önce");
}

TEST_F(OrderTest, YesSendsTheOrderThenTheBasketIsReloadedAndTheMessageEmptied)
{
    showBasket();
    choose();
    const size_t loads = server.requests("SepetVer2").size();
    send(true);
    ASSERT_EQ(sent("SiparisKaydet").size(), 1u);
    const QJsonArray call = sent("SiparisKaydet")[0];
    EXPECT_EQ(call.at(0).toObject().value("fields").toObject().value("FADI").toString(), "BAYI");
    EXPECT_EQ(call.at(1).toInt(), 1);  // the customer
    EXPECT_EQ(call.at(2).toInt(), 2);  // "Servis Aracı ile"
    EXPECT_EQ(call.at(3).toInt(), 1);  // "Alıcı Ödemeli"
    EXPECT_EQ(call.at(4).toString(), "Acil, öğleden önce");
    EXPECT_EQ(call.at(5).toInt(), 5);  // who gave it
    EXPECT_EQ(call.at(6).toInt(), 7);  // "Yurtiçi Kargo"
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Siparişiniz Gönderildi !");
    EXPECT_EQ(messages.last().type, MsgDlgType::Information);
    EXPECT_EQ(server.requests("SepetVer2").size(), loads + 1);
    EXPECT_TRUE(named<QPlainTextEdit>("aciklamagir")->toPlainText().isEmpty());
}

TEST_F(OrderTest, RefusedOrderKeepsBasketAndMessage)
{
    showBasket();
    choose();
    server.setDefault("SiparisKaydet", testsupport::ScriptedAnswer::Json(ResultOf("false")));
    const size_t loads = server.requests("SepetVer2").size();
    send(true);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Sipariş Göndermede Hata");
    EXPECT_EQ(messages.last().type, MsgDlgType::Error);
    EXPECT_EQ(server.requests("SepetVer2").size(), loads);
    EXPECT_EQ(named<QPlainTextEdit>("aciklamagir")->toPlainText(), "Acil, öğleden önce");
}

// Whatever goes wrong with the call: each message once, the order sent at
// most once and never again on its own, the note kept, and the basket
// reloaded only when the server may hold the order now.
class OrderFaultTest : public OrderTest, public ::testing::WithParamInterface<testsupport::Fault> {};

TEST_P(OrderFaultTest, EachMessageOnceTheNoteKeptAndTheOrderSentAtMostOnce)
{
    using testsupport::Fault;
    const Fault fault = GetParam();
    showBasket();
    choose();
    const size_t loads = server.requests("SepetVer2").size();
    testsupport::FaultPlayer faults(server, window->session().bagc());
    faults.play(fault, "SiparisKaydet");
    send(true);

    QStringList expected;
    switch (fault) {
    case Fault::ErrorAnswer: expected = {"Sunucu hatası", "Sipariş Göndermede Hata"}; break;
    case Fault::Refused:
    case Fault::Silent: expected = {kConnectionMessage, "Sipariş Göndermede Hata"}; break;
    default: expected = {testsupport::ConnectionMessage(fault)}; // the order may have arrived: the basket tells
    }
    EXPECT_EQ(messages.texts(), expected);
    const bool mayHaveArrived = testsupport::MayHaveArrived(fault);
    EXPECT_EQ(server.requests("SiparisKaydet").size(), mayHaveArrived ? 1u : 0u);
    EXPECT_EQ(named<QPlainTextEdit>("aciklamagir")->toPlainText(), "Acil, öğleden önce");
    EXPECT_EQ(server.requests("SepetVer2").size(), loads + (mayHaveArrived && fault != Fault::ErrorAnswer ? 1 : 0));
}

INSTANTIATE_FOR_EVERY_FAULT(OrderFaultTest);
