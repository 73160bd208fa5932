// The user's column arrangement survives a restart of the client, per user
// and grid, in its own file beside "ayar.ini".
#include "frame/gridlayouts.h"
#include "mainwindowfixture.h"
#include "platform/grid/gridheader.h"
#include "platform/os/folders.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

class GridLayoutsEndToEnd : public MainWindowFixture {
protected:
    void SetUp() override
    {
        folders::SetBaseFolder(base.path());
        MainWindowFixture::SetUp();
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        folders::SetBaseFolder({});
    }

    DataGrid* stockGrid() const { return stock->grid(); }
    int column(const char* field) const { return stockGrid()->columnIndex(QString::fromLatin1(field)); }

    QMenu* customizeMenu() const
    {
        QTest::mouseClick(stockGrid()->customizeButton(), Qt::LeftButton);
        for (QMenu* menu : stockGrid()->findChildren<QMenu*>("columnCustomizeMenu"))
            if (menu->isVisible())
                return menu;
        return nullptr;
    }
    static QAction* entry(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    bool hidden(const char* field) const { return stockGrid()->view()->isColumnHidden(column(field)); }

    QString ayarIni() const { return QDir(folders::AppDataFolder()).filePath("ayar.ini"); }

    QTemporaryDir base;
};

TEST_F(GridLayoutsEndToEnd, AHiddenAndAWidenedColumnAreBackAfterARestart)
{
    search("fren");
    ASSERT_FALSE(hidden("MARKA"));
    QMenu* menu = customizeMenu();
    ASSERT_NE(menu, nullptr);
    entry(menu, "Marka")->trigger();
    menu->close();
    stockGrid()->header()->resizeSection(column("ADI"), 420);
    SaveGridLayouts();
    ASSERT_TRUE(QFile::exists(GridLayoutsFile()));

    openWindow(); // the client starts again
    search("fren");
    EXPECT_TRUE(QTest::qWaitFor([&] { return hidden("MARKA"); }, kLimitMs));
    EXPECT_EQ(stockGrid()->columnWidth(column("ADI")), 420);

    // "Varsayılan Düzen": the program's layout, and the file forgets it.
    menu = customizeMenu();
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction*>("defaultLayoutEntry")->trigger();
    EXPECT_FALSE(hidden("MARKA"));
    EXPECT_NE(stockGrid()->columnWidth(column("ADI")), 420);
    SaveGridLayouts();
    openWindow();
    search("fren");
    QTest::qWait(0);
    EXPECT_FALSE(hidden("MARKA"));
}

TEST_F(GridLayoutsEndToEnd, ACorruptFileGivesTheDefaultsAndLeavesAyarIniAlone)
{
    const QByteArray settings = "[kullanici]\nisim=BAYI\nsifre=1234\nhatırla=1\n";
    QFile ini(ayarIni());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(settings);
    ini.close();
    QFile layouts(GridLayoutsFile());
    ASSERT_TRUE(layouts.open(QIODevice::WriteOnly));
    layouts.write("{\"BAYI\": {\"stockListTab/stockGrid\": [1, 2, \x01 bozuk");
    layouts.close();

    openWindow();
    search("fren");
    QTest::qWait(0);
    EXPECT_FALSE(hidden("MARKA"));

    // The next change replaces the unreadable file with a good one.
    QMenu* menu = customizeMenu();
    ASSERT_NE(menu, nullptr);
    entry(menu, "Marka")->trigger();
    menu->close();
    SaveGridLayouts();
    QFile read(GridLayoutsFile());
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QJsonDocument::fromJson(read.readAll()).isObject());
    QFile again(ayarIni());
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), settings);
}

} // namespace

// A dealer's file from before the windows and grids had their present
// names: the arrangement is found under an old key, applied, and kept under
// the new one.
class OldLayoutKeys : public GridLayoutsEndToEnd {
protected:
    // Hides "Marka", saves, and returns the file's text.
    QByteArray savedWithMarkaHidden()
    {
        search("fren");
        QMenu* menu = customizeMenu();
        if (!menu)
            return {};
        entry(menu, "Marka")->trigger();
        menu->close();
        SaveGridLayouts();
        QFile file(GridLayoutsFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    void rewrite(const QByteArray& text)
    {
        QFile file(GridLayoutsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    QByteArray read()
    {
        QFile file(GridLayoutsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static constexpr const char* kNewKey = "\"stockListTab/stockGrid\"";
};

TEST_F(OldLayoutKeys, AnArrangementUnderTheOldestKeyStillApplies)
{
    QByteArray saved = savedWithMarkaHidden();
    ASSERT_TRUE(saved.contains(kNewKey));
    saved.replace(kNewKey, "\"sstoklistesi/cxGrid1\"");
    rewrite(saved);

    openWindow(); // the new program starts on the old file
    search("fren");
    EXPECT_TRUE(QTest::qWaitFor([&] { return hidden("MARKA"); }, kLimitMs));
    const QByteArray moved = read();
    EXPECT_TRUE(moved.contains(kNewKey));
    EXPECT_FALSE(moved.contains("cxGrid1"));
    EXPECT_FALSE(moved.contains("sstoklistesi"));
}

// A file that holds both an arrangement of the oldest names and a later one
// written after only the grids were renamed: the later one wins.
TEST_F(OldLayoutKeys, TheLaterOfTwoOldKeysWins)
{
    QByteArray saved = savedWithMarkaHidden();
    ASSERT_TRUE(saved.contains(kNewKey));
    saved.replace(kNewKey, "\"sstoklistesi/stockGrid\"");
    // Beside it, an older arrangement of the same grid that shows every column.
    const qsizetype users = saved.indexOf("{", 1);
    ASSERT_GT(users, 0);
    saved.insert(users + 1, "\"sstoklistesi/cxGrid1\": {},");
    rewrite(saved);

    openWindow();
    search("fren");
    EXPECT_TRUE(QTest::qWaitFor([&] { return hidden("MARKA"); }, kLimitMs));
    const QByteArray moved = read();
    EXPECT_TRUE(moved.contains(kNewKey));
    EXPECT_FALSE(moved.contains("sstoklistesi"));
}
