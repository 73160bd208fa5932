// The dealer's main job through the real main window against the reference
// server: find parts, put them into the basket, send the selected lines.
#include "mainwindowfixture.h"

namespace {

class OrderEndToEnd : public MainWindowFixture {};

} // namespace

TEST_F(OrderEndToEnd, FindAddAndSendTheSelectedLines)
{
    search("fren");
    DataGrid* stockGrid = stock->grid();
    ASSERT_GE(stockGrid->rowCount(), 2);
    const ClientDataSet& stok = *stock->dataSet();
    const int stokNoField = stok.fieldIndex("STOK_STOKNO");
    const int first = stok.value(stockGrid->dataSetRow(0), stokNoField).toInt();
    const int second = stok.value(stockGrid->dataSetRow(1), stokNoField).toInt();

    addWithDoubleClick(stockGrid, 0, "3");
    auto held = Rows(ask([](TServerMethods1Client& p, qint32 carino) { return p.SepetVer2(carino); }));
    ASSERT_EQ(held->recordCount(), 1);
    EXPECT_EQ(held->fieldByName("STOKNO").asInteger(), first);
    EXPECT_EQ(held->fieldByName("MIKTAR").asFloat(), 3.0);
    EXPECT_EQ(basket->caption(), "1=Sepet");
    EXPECT_EQ(messages.count(), 0);

    // The same item again opens its basket line: the line changes, no second line.
    addWithDoubleClick(stockGrid, 0, "4");
    held = Rows(ask([](TServerMethods1Client& p, qint32 carino) { return p.SepetVer2(carino); }));
    ASSERT_EQ(held->recordCount(), 1);
    EXPECT_EQ(held->fieldByName("MIKTAR").asFloat(), 4.0);

    addWithDoubleClick(stockGrid, 1, "2");
    EXPECT_EQ(basket->caption(), "2=Sepet");

    // In the basket: the second line is taken out of the order.
    basket->activate();
    DataGrid* basketGrid = basket->grid();
    ASSERT_EQ(basketGrid->rowCount(), 2);
    const ClientDataSet& sepet = *basket->dataSet();
    int secondRow = -1;
    for (int r = 0; r < basketGrid->rowCount(); ++r)
        if (sepet.value(basketGrid->dataSetRow(r), sepet.fieldIndex("STOKNO")).toInt() == second)
            secondRow = r;
    ASSERT_GE(secondRow, 0);
    const QPoint selection =
        basketGrid->view()->visualRect(basketGrid->view()->model()->index(secondRow, basketGrid->columnIndex("SEC"))).center();
    QTest::mouseClick(basketGrid->view()->viewport(), Qt::LeftButton, {}, selection);
    QTest::mouseDClick(basketGrid->view()->viewport(), Qt::LeftButton, {}, selection);

    // The kinds, a company, a message, "Gönder", "Evet".
    Named<QGroupBox>(window.get(), "boxkargo")->findChildren<QRadioButton*>().first()->click();
    Named<QComboBox>(window.get(), "kargocombo")->setCurrentIndex(1);
    const QString message = QStringLiteral("Öğleden önce teslim, şoföre uğrayın");
    Named<QPlainTextEdit>(window.get(), "aciklamagir")->setPlainText(message);
    const int ordersBefore = Rows(ask([](TServerMethods1Client& p, qint32 c) { return p.OncekiSiparisler(c); }))->recordCount();
    testsupport::ModalWatcher watcher([](QWidget* modal) {
        if (auto* confirmation = qobject_cast<TONAYSIP*>(modal))
            confirmation->Evet->click();
    });
    QTimer::singleShot(0, [this] { basket->page()->findChild<QPushButton*>("Button1")->click(); });
    QTRY_VERIFY_WITH_TIMEOUT(messages.count() > 0, kLimitMs);
    EXPECT_EQ(messages.last().text, "Siparişiniz Gönderildi !");

    auto orders = Rows(ask([](TServerMethods1Client& p, qint32 c) { return p.OncekiSiparisler(c); }));
    ASSERT_EQ(orders->recordCount(), ordersBefore + 1);
    const int idno = int(orders->fieldByName("IDNO").asInteger()); // newest first
    auto lines = Rows(ask([idno](TServerMethods1Client& p, qint32 c) { return p.SiparisAyrintisi2(c, idno); }));
    ASSERT_EQ(lines->recordCount(), 1);
    EXPECT_EQ(lines->fieldByName("STOKNO").asInteger(), first);
    EXPECT_EQ(lines->fieldByName("MIKTAR").asFloat(), 4.0);
    const auto footer = ask([idno](TServerMethods1Client& p, qint32 c) { return p.SiparisAytintisiDip(c, idno); });
    ASSERT_TRUE(footer.has_value());
    EXPECT_EQ(footer->SizinMesaj(), message);

    // The basket holds the line that was not selected, and shows it.
    held = Rows(ask([](TServerMethods1Client& p, qint32 carino) { return p.SepetVer2(carino); }));
    ASSERT_EQ(held->recordCount(), 1);
    EXPECT_EQ(held->fieldByName("STOKNO").asInteger(), second);
    EXPECT_EQ(basket->caption(), "1=Sepet");
    EXPECT_TRUE(Named<QPlainTextEdit>(window.get(), "aciklamagir")->toPlainText().isEmpty());

    // The order heads "Önceki Siparişler"; its detail shows the line, the message and the totals.
    auto* previous = window->tabScreen<PreviousOrdersTab>();
    QSignalSpy loaded(previous, &GridTabScreen::loadFinished);
    previous->activate();
    ASSERT_TRUE(loaded.wait(kLimitMs));
    const ClientDataSet& onceki = *previous->dataSet();
    int orderRow = -1;
    for (int r = 0; r < onceki.recordCount(); ++r)
        if (onceki.value(r, onceki.fieldIndex("IDNO")).toInt() == idno)
            orderRow = r;
    ASSERT_GE(orderRow, 0);
    previous->grid()->focusRow(orderRow);
    QString shownMessage, shownTotal;
    int shownLines = -1;
    testsupport::ModalWatcher detail([&](QWidget* modal) {
        if (auto* window = qobject_cast<Tayrinti_siparis*>(modal)) {
            shownLines = window->dataSet()->recordCount();
            shownMessage = window->findChild<QPlainTextEdit*>("_sizin")->toPlainText();
            shownTotal = window->findChild<QLabel*>("geneltoplaml")->text();
            window->close();
        }
    });
    previous->S1Click();
    EXPECT_EQ(shownLines, 1);
    EXPECT_EQ(shownMessage, message);
    EXPECT_EQ(shownTotal, FormatFloat(kGrandTotalFormat, ComputeOrderTotals(*lines).genel));
    EXPECT_NE(shownTotal, "00,00");
}
