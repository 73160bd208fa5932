// The user's arrangement of a grid's columns: taken, put back on a new grid,
// kept through the program's fits, and the way back to the default.
#include "gridfixture.h"

#include "platform/grid/gridheader.h"

#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QJsonDocument>
#include <QSignalSpy>

namespace {

class ColumnLayoutTest : public GridFixture {
protected:
    // What the user does: Marka off, Oem1 on, Açıklama dragged wider, Liste
    // Fiyatı dragged to the front.
    void arrange()
    {
        QTest::mouseClick(grid->customizeButton(), Qt::LeftButton);
        QMenu* menu = openMenu("columnCustomizeMenu");
        ASSERT_NE(menu, nullptr);
        actionNamed(menu, "Marka")->trigger();
        actionNamed(menu, "Oem1")->trigger();
        menu->close();
        grid->header()->resizeSection(col("ADI"), 333);
        grid->header()->moveSection(grid->header()->visualIndex(col("FIYAT")), 0);
    }

    QStringList captionsInOrder(const DataGrid& g) const
    {
        QStringList captions;
        for (int c : g.shownColumns())
            captions << g.columns()[size_t(c)].shownCaption();
        return captions;
    }
};

TEST_F(ColumnLayoutTest, AnArrangementComesBackOnANewGridThroughItsStoredForm)
{
    const QStringList before = captionsInOrder(*grid);
    QSignalSpy changed(grid.get(), &DataGrid::columnLayoutChanged);
    arrange();
    EXPECT_GE(changed.count(), 4);
    const QStringList arranged = captionsInOrder(*grid);
    EXPECT_EQ(arranged, (QStringList{"Liste Fiyatı", "Barkod", "Açıklama", "Oem1", "Yeni"}));

    // Written and read back as the settings file holds it.
    const QByteArray stored = QJsonDocument(grid->columnLayout().toJson()).toJson();
    const GridColumnLayout layout = GridColumnLayout::fromJson(QJsonDocument::fromJson(stored).object());

    DataGrid again;
    again.setColumns(StockColumns());
    again.setDataSet(dataSet.get());
    again.resize(800, 400);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(captionsInOrder(again), before);
    again.applyColumnLayout(layout);
    EXPECT_EQ(captionsInOrder(again), arranged);
    EXPECT_EQ(again.columnWidth(again.columnIndex("ADI")), 333);

    // The program's fits pass the column the user sized; a reload keeps the order.
    again.fitColumnsByWeight(10);
    again.bestFit();
    EXPECT_EQ(again.columnWidth(again.columnIndex("ADI")), 333);
    dataSet->setData(StockSample());
    EXPECT_EQ(captionsInOrder(again), arranged);
}

TEST_F(ColumnLayoutTest, TheDefaultLayoutEntryReturnsToWhatTheProgramSetUp)
{
    // A rule of the program before the user comes: KALAN shown.
    grid->setColumnShown(col("KALAN"), true);
    grid->markDefaultLayout();
    const QStringList programs = captionsInOrder(*grid);
    arrange();
    ASSERT_NE(captionsInOrder(*grid), programs);

    QSignalSpy restored(grid.get(), &DataGrid::defaultLayoutRestored);
    QTest::mouseClick(grid->customizeButton(), Qt::LeftButton);
    QMenu* menu = openMenu("columnCustomizeMenu");
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction*>("defaultLayoutEntry")->trigger();
    EXPECT_EQ(restored.count(), 1);
    EXPECT_EQ(captionsInOrder(*grid), programs);
    EXPECT_FALSE(grid->isSizedByHand(col("ADI")));
    EXPECT_TRUE(grid->columnLayout().isEmpty());
}

TEST_F(ColumnLayoutTest, ALayoutNeverShowsWhatTheProgramWithholdsNorKeysItDoesNotKnow)
{
    grid->withholdColumn(col("KALAN"));
    GridColumnLayout layout;
    layout.shown = {"KALAN", "STOKNO", "YOKBOYLE"};
    layout.order = {"YOKBOYLE", "MARKA"};
    layout.widths = {{"YOKBOYLE", 50}};
    grid->applyColumnLayout(layout);
    EXPECT_TRUE(grid->view()->isColumnHidden(col("KALAN")));
    EXPECT_TRUE(grid->view()->isColumnHidden(col("STOKNO")));
    EXPECT_EQ(captionsInOrder(*grid).first(), "Marka");

    // Widths out of sense in a file are dropped.
    const GridColumnLayout read = GridColumnLayout::fromJson(
        QJsonDocument::fromJson(R"({"widths":{"ADI":-5,"MARKA":99999999,"BARKOD":"x"},"order":[1,null]})").object());
    EXPECT_TRUE(read.isEmpty());
}

} // namespace
