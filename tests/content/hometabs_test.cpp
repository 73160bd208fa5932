// The tabs the home content leads to: the announcements with their search
// texts, and the new and campaign lists with their way into the basket.
#include "homefixture.h"

#include "basket/baskettab.h"
#include "catalogue/productlisttab.h"
#include "catalogue/stocklisttab.h"
#include "basket/addtobasketdialog.h"
#include "content/announcementstab.h"
#include "content/searchtext.h"
#include "platform/dataset/clientdataset.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridheader.h"
#include "platform/widgets/wholenumberbox.h"
#include "support/faults.h"
#include "support/modalwatcher.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Rows of the new or campaign list: (stock number, barcode, name).
DataTable ProductRows(std::initializer_list<std::tuple<int, const char*, const char*>> rows)
{
    // Values are appended column by column, so each value list must keep these 24 columns' order
    // and count. Only stock number, barcode and name vary between rows.
    DataTable table = makeTable(
        {{"STOK_STOKNO", FieldType::Int32}, {"OEM1", FieldType::WideString}, {"BARKOD", FieldType::WideString},
         {"ADI", FieldType::WideString}, {"MARKA", FieldType::WideString}, {"FINISHKOD", FieldType::WideString},
         {"MODEL", FieldType::WideString}, {"BIRIM", FieldType::WideString}, {"KDV", FieldType::Double},
         {"FIYAT", FieldType::Double}, {"ESKIFIYAT", FieldType::Double}, {"LISTEFIYAT1", FieldType::Double},
         {"KAMPFIYAT", FieldType::Double}, {"NETFIYAT", FieldType::Double}, {"KDVDAHIL", FieldType::Double},
         {"INDIRIMYAZI", FieldType::WideString}, {"K", FieldType::Int32}, {"Y", FieldType::Int32},
         {"IND1", FieldType::Double}, {"IND2", FieldType::Double}, {"IND3", FieldType::Double},
         {"IND4", FieldType::Double}, {"DURUM", FieldType::Int32}, {"RESIM", FieldType::Int32}},
        {});
    for (const auto& [stokno, barkod, adi] : rows) {
        const QVariantList values{stokno, "OEM", QString::fromUtf8(barkod), QString::fromUtf8(adi), "Bosch", "F1",
                                  "Clio", "Adet", 20.0, 100.0, 120.0, 120.0, 100.0, 90.0, 108.0, "%10", 1, 1,
                                  10.0, 0.0, 0.0, 0.0, 1, 0};
        for (int c = 0; c < values.size(); ++c)
            table.column(c).appendValue(values[c]);
    }
    return table;
}

class HomeTabsTest : public HomeFixture {
protected:
    void scriptContent() override
    {
        server.setDefault("AcilisEkranlarVer2",
                          testsupport::ScriptedAnswer::Json(EntriesAnswer(
                              {Entry("Haziran Kampanyası", "#KAMPANYA#", HexPicture()), Entry("Bilgilendirme", ""),
                               Entry("Yeni Gelenler", "#YENİ#", HexPicture("PNG"))})));
        answer("YenilerVer2", ProductRows({{501, "VK501", "Fren balatası"}, {502, "VK502", "Fren diski"}}));
        answer("KampanyaliVer2", ProductRows({{601, "VK601", "Yağ filtresi"}}));
        answer("StokAraGetir", ProductRows({}));
        answer("SepetVer2",
               makeTable({{"SIRANO", FieldType::Int32}, {"STOKNO", FieldType::Int32}, {"BARKOD", FieldType::WideString},
                          {"STOKADI", FieldType::WideString}, {"MARKA", FieldType::WideString},
                          {"MODEL", FieldType::WideString}, {"FINISHKOD", FieldType::WideString},
                          {"MIKTAR", FieldType::Double}, {"BIRIMFIYAT", FieldType::Double},
                          {"INDIRIMORANI1", FieldType::Double}, {"INDIRIMORANI2", FieldType::Double},
                          {"INDIRIMORANI3", FieldType::Double}, {"INDIRIMORANI4", FieldType::Double},
                          {"INDIRIMYAZI", FieldType::WideString}, {"INDIRIMTUTAR", FieldType::Double},
                          {"NETBIRIMFIYAT", FieldType::Double}, {"KDV", FieldType::Double},
                          {"NETTUTAR", FieldType::Double}, {"SEC", FieldType::Int32}},
                         {{7, 501, "VK501", "Fren balatası", "Bosch", "Clio", "F1", 4.0, 100.0, 10.0, 0.0, 0.0, 0.0,
                           "10", 40.0, 90.0, 20.0, 360.0, 1}}));
        answer("SepetGuncelle2", "1");
        answer("CariVadeGunGecmismiBul", "\"\"");
    }

    // Makes the tab current (from another one) and waits for its load.
    template <class Tab>
    Tab* show()
    {
        // If the tab is already current, the stock tab is activated first, so the activation below
        // is a real change of tab whose loadFinished can be awaited.
        Tab* tab = window->tabScreen<Tab>();
        if (tab->isActive())
            window->tabScreen<StockListTab>()->activate();
        QSignalSpy finished(tab, &GridTabScreen::loadFinished);
        tab->activate();
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(finished.wait(30000));
        return tab;
    }

    QString currentPage() const { return named<QTabWidget>("pageControl")->currentWidget()->objectName(); }
};

} // namespace

// Each showing asks the server again and rebuilds the rows, so there are 3 rows, not 6, after two
// requests. An entry without a picture still makes a row. Rows are 405 pixels high, with no header
// and one shown column.
TEST_F(HomeTabsTest, AnnouncementsAreBuiltAnewEachTimeTheTabShows)
{
    AnnouncementsTab* tab = show<AnnouncementsTab>();
    ASSERT_EQ(tab->grid()->rowCount(), 3);
    EXPECT_EQ(tab->picture(0).size(), QSize(60, 40));
    EXPECT_TRUE(tab->picture(1).isNull()); // no picture, still a row
    EXPECT_EQ(tab->picture(2).size(), QSize(60, 40));
    EXPECT_EQ(tab->grid()->rowHeight(), 405);
    EXPECT_FALSE(tab->grid()->header()->isVisible());
    EXPECT_EQ(tab->grid()->shownColumns().size(), 1);

    window->tabScreen<StockListTab>()->activate();
    show<AnnouncementsTab>();
    EXPECT_EQ(tab->grid()->rowCount(), 3);
    EXPECT_EQ(server.requests("AcilisEkranlarVer2").size(), 2u);
    EXPECT_EQ(messages.count(), 0);
}

// A picture text that is not hex loses that row's picture only. The row stays, the next entry's
// picture still loads, and one message names the broken entry's title.
TEST_F(HomeTabsTest, AnAnnouncementPictureThatIsNoHexTextLosesOnlyItsPicture)
{
    server.setDefault("AcilisEkranlarVer2",
                      testsupport::ScriptedAnswer::Json(EntriesAnswer(
                          {Entry("Bozuk", "FREN", QStringLiteral("FFD8ZZ")), Entry("Sağlam", "", HexPicture())})));
    AnnouncementsTab* tab = show<AnnouncementsTab>();
    ASSERT_EQ(tab->grid()->rowCount(), 2);
    EXPECT_TRUE(tab->picture(0).isNull());
    EXPECT_FALSE(tab->picture(1).isNull());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains("Bozuk"));
}

// Each case checks where a double-click ends, whether the stock search reached the server with the
// text untouched, and which message appears. Spaces alone stay on the announcements. Two letters
// switch to the stock tab and fill the search box, but are refused with the minimum-letters
// message, and nothing is sent.
TEST_F(HomeTabsTest, DoubleClickOnAnAnnouncementFollowsItsSearchText)
{
    struct Case {
        const char* arama;
        const char* page;      // the current tab afterwards
        const char* searched;  // what reached the server's stock search, if anything
        const char* message;   // a message shown, if any
    } cases[] = {
        {"#KAMPANYA#", "campaignProductsTab", nullptr, nullptr},
        {"#YENİ#", "newProductsTab", nullptr, nullptr},
        {" #KAMPANYA#", "stockListTab", " #KAMPANYA#", nullptr},
        {"   ", "announcementsTab", nullptr, nullptr},
        {"FR", "stockListTab", nullptr, "Lütfen en az 3 harf giriniz !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arama);
        server.setDefault("AcilisEkranlarVer2", testsupport::ScriptedAnswer::Json(EntriesAnswer(
                                                    {Entry("Duyuru", c.arama, HexPicture())})));
        AnnouncementsTab* tab = show<AnnouncementsTab>();
        // Counted before the click, since requests accumulate across cases and only the difference
        // is compared.
        const size_t searches = server.requests("StokAraGetir").size();
        messages.clear();
        tab->grid()->focusRow(0);
        tab->onGridDoubleClicked();
        EXPECT_EQ(currentPage(), c.page);
        if (c.searched) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests("StokAraGetir").size() == searches + 1; }, 30000));
            // The leading space is kept: the text is sent exactly as the announcement holds it.
            EXPECT_EQ(sent("StokAraGetir").back().at(0).toString(), QString::fromUtf8(c.searched));
            QTRY_VERIFY_WITH_TIMEOUT(!window->tabScreen<StockListTab>()->isSearching(), 30000);
        } else {
            EXPECT_EQ(server.requests("StokAraGetir").size(), searches);
        }
        if (c.message) {
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, c.message);
            EXPECT_EQ(named<QLineEdit>("searchBox")->text(), c.arama);
        }
        // Background work from this case must end before the next case reuses the same window.
        testsupport::WaitForWorkers();
    }
}

// An empty campaign answer gives a caption of 0, no rows and no message. The request carries
// customer 1 and user type 0 as its two arguments. The new products caption counts that list's two
// rows.
TEST_F(HomeTabsTest, NoCampaignItemsGiveAnEmptyListWithoutAMessage)
{
    answer("KampanyaliVer2", ProductRows({}));
    CampaignProductsTab* tab = show<CampaignProductsTab>();
    EXPECT_EQ(tab->caption(), "0=Kampanyalı");
    EXPECT_EQ(tab->grid()->rowCount(), 0);
    EXPECT_EQ(messages.count(), 0);
    ASSERT_EQ(sent("KampanyaliVer2").size(), 1u);
    EXPECT_EQ(sent("KampanyaliVer2")[0], (QJsonArray{1, 0})); // customer and user type

    NewProductsTab* yeniler = show<NewProductsTab>();
    EXPECT_EQ(yeniler->caption(), "2=Yeni Stoklar");
}

TEST_F(HomeTabsTest, ANewItemAlreadyInTheBasketOpensItsBasketLine)
{
    NewProductsTab* tab = show<NewProductsTab>();
    QString opened;
    testsupport::ModalWatcher watcher([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<AddToBasketDialog*>(modal)) {
            opened = dialog->barcodeLabel->text() + " x" + dialog->quantityBox->text();
            dialog->quantityBox->setValue(6);
            dialog->onAddClicked();
        }
    });
    tab->grid()->focusRow(0);
    tab->openFocusedItem();
    QTRY_COMPARE_WITH_TIMEOUT(opened, QStringLiteral("VK501 x4"), 30000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sent("SepetGuncelle2").empty(); }, 30000));
    const QJsonArray update = sent("SepetGuncelle2")[0];
    EXPECT_EQ(update.at(3).toString(), "VK501");
    EXPECT_EQ(update.at(5).toDouble(), 6.0); // the new quantity
    EXPECT_EQ(update.at(10).toInt(), 7);     // on the basket line
    EXPECT_TRUE(server.requests("SepetEkle2").empty());
}

// User type 4 hides the campaign tab and the K and KAMPFIYAT columns, which are neither shown nor
// offered. Following the campaign tag then does not switch to the hidden tab.
TEST_F(HomeTabsTest, CustomerKindFourSeesNoCampaign)
{
    window->applyUserTypeRules(4);
    auto* tabs = named<QTabWidget>("pageControl");
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(named<QWidget>("campaignProductsTab"))));
    DataGrid* grid = window->tabScreen<NewProductsTab>()->grid();
    for (const char* field : {"K", "KAMPFIYAT"}) {
        EXPECT_FALSE(grid->isColumnShown(grid->columnIndex(QString::fromLatin1(field)))) << field;
        EXPECT_FALSE(grid->isColumnOffered(grid->columnIndex(QString::fromLatin1(field)))) << field;
    }
    // An announcement leading to the campaign tab leads nowhere for them.
    FollowSearchText(window->tabScreen<AnnouncementsTab>()->context(), QStringLiteral("#KAMPANYA#"));
    EXPECT_NE(currentPage(), "campaignProductsTab");
}

// However adding a new line fails: one message, the line sent at most once
// and never again on its own, the basket not reloaded for a line that was
// refused.
class AddToBasketFaultTest : public HomeTabsTest, public ::testing::WithParamInterface<testsupport::Fault> {};

TEST_P(AddToBasketFaultTest, OneMessageAndTheLineSentAtMostOnce)
{
    using testsupport::Fault;
    const Fault fault = GetParam();
    NewProductsTab* tab = show<NewProductsTab>();
    size_t loads = 0;
    messages.clear();
    // The picture request answers with size 0 and an empty text.
    answer("ResimVer5", "0,\"\""); // no picture
    testsupport::FaultPlayer faults(server, window->session().connection());
    bool answered = false;
    testsupport::ModalWatcher watcher([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<AddToBasketDialog*>(modal)) {
            dialog->quantityBox->setValue(3);
            // Basket loads are counted before adding, so any reload after the refused line would
            // show up.
            loads = server.requests("SepetVer2").size();
            // Armed only now, so the fault hits the add call and not the dialog's own loading.
            faults.play(fault, "SepetEkle2"); // while the dialog is open
            dialog->onAddClicked();
            answered = true;
        }
    });
    // Row 1 is not in the basket, so the dialog takes the adding path rather than updating a line.
    tab->grid()->focusRow(1); // VK502, not in the basket yet
    tab->openFocusedItem();
    // Waits until the handler ran and no modal is left, so the error message has been shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered && !QApplication::activeModalWidget(); }, 30000));
    auto* basket = window->tabScreen<BasketTab>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !basket->isBusy(); }, 30000));

    ASSERT_EQ(messages.count(), 1) << messages.texts().join(" | ").toStdString();
    // When the request may have reached the server, the message text may differ. Otherwise it must
    // be the connection message, and in either case the line is never sent again.
    if (!testsupport::MayHaveArrived(fault))
        EXPECT_EQ(messages.last().text, "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");
    EXPECT_EQ(server.requests("SepetEkle2").size(), testsupport::MayHaveArrived(fault) ? 1u : 0u);
    EXPECT_EQ(server.requests("SepetVer2").size(), loads);
}

// Runs the test once for each fault kind, each instance taking its fault through GetParam.
INSTANTIATE_FOR_EVERY_FAULT(AddToBasketFaultTest);
