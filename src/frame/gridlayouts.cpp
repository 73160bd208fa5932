#include "frame/gridlayouts.h"

#include "platform/grid/datagrid.h"
#include "platform/os/folders.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// A settings file of a few kilobytes: a larger one is no file of ours.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
constexpr int kSaveDelayMs = 400;

// Windows and grids that were renamed. A key is "<page or window>/<grid>";
// either part may carry an old name, so a file written before any rename
// and one written between the two renames both move over.
const std::pair<const char*, const char*> kRenamedPages[] = {
    {"sstoklistesi", "stockListTab"},
    {"ssepet", "basketTab"},
    {"sonceki", "previousOrdersTab"},
    {"sccariekstre", "statementTab"},
    {"syeniler", "newProductsTab"},
    {"skampanyali", "campaignProductsTab"},
    {"sTabSheetduyuru", "announcementsTab"},
    {"ayrinti_siparis", "orderDetailDialog"},
    {"ayrinti_fatura", "invoiceDetailDialog"},
    {"ayrinti_tahsilat", "collectionDetailDialog"},
    {"bakiyesiparisler", "orderBalancesWindow"},
    {"tumsiparisler", "allOrdersWindow"},
    {"raporform", "reportsWindow"},
    {"seccari", "customerChoiceDialog"},
    {"hizlisiparis", "quickOrderWindow"},
    {"eslesmesecimi", "matchChoiceWindow"},
    {"teklif", "quoteWindow"},
};

// Grids by their page's old name: the old grid name and the new one.
struct RenamedGrid {
    const char* page;
    const char* before;
    const char* now;
};
const RenamedGrid kRenamedGrids[] = {
    {"sstoklistesi", "cxGrid1", "stockGrid"},
    {"ssepet", "cxGrid2", "basketGrid"},
    {"sonceki", "cxGrid3", "previousOrdersGrid"},
    {"sccariekstre", "cxGrid5", "statementGrid"},
    {"syeniler", "cxGrid6", "newProductsGrid"},
    {"skampanyali", "cxkampanyali", "campaignProductsGrid"},
    {"sTabSheetduyuru", "cxGridduyuru", "announcementsGrid"},
    {"ayrinti_siparis", "cxGrid2", "orderLinesGrid"},
    {"ayrinti_fatura", "cxGrid1", "invoiceLinesGrid"},
    {"ayrinti_tahsilat", "cxGrid1", "collectionGrid"},
    {"bakiyesiparisler", "cxGrid2", "balancesGrid"},
    {"tumsiparisler", "cxGrid2", "orderLinesGrid"},
    {"raporform", "cxGrid1", "ordersReportGrid"},
    {"raporform", "cxGrid2", "soldStockGrid"},
    {"seccari", "cxGrid1DBTableView1", "customerGrid"},
    {"hizlisiparis", "hizligrid", "quickOrderGrid"},
    {"eslesmesecimi", "secimgrid", "matchGrid"},
    {"teklif", "teklifgrid", "quoteGrid"},
};

// The key `key` has now; `key` itself when nothing in it was renamed.
QString RenamedKey(const QString& key)
{
    const qsizetype slash = key.indexOf(u'/');
    if (slash < 0)
        return key;
    QString page = key.left(slash);
    QString grid = key.mid(slash + 1);
    for (const RenamedGrid& renamed : kRenamedGrids) {
        if (page == QLatin1String(renamed.page) && grid == QLatin1String(renamed.before))
            grid = QString::fromLatin1(renamed.now);
    }
    for (const auto& [before, now] : kRenamedPages) {
        if (page == QLatin1String(before))
            page = QString::fromLatin1(now);
    }
    return page + u'/' + grid;
}

// Moves every user's arrangements from a grid's old key to its new one (an
// arrangement already under the new key stays). True when anything moved.
bool MoveRenamedKeys(QJsonObject& all)
{
    bool moved = false;
    for (auto user = all.begin(); user != all.end(); ++user) {
        if (!user->isObject())
            continue;
        QJsonObject grids = user->toObject();
        bool changed = false;
        // Keys whose grid already has its new name were written by a later
        // version than those of old grid names: they go first and win.
        QStringList keys = grids.keys();
        std::stable_partition(keys.begin(), keys.end(), [](const QString& key) {
            return key.section(u'/', 1) == RenamedKey(key).section(u'/', 1);
        });
        for (const QString& key : std::as_const(keys)) {
            const QString now = RenamedKey(key);
            if (now == key)
                continue;
            if (!grids.contains(now))
                grids.insert(now, grids.value(key));
            grids.remove(key);
            changed = true;
        }
        if (changed) {
            *user = grids;
            moved = true;
        }
    }
    return moved;
}

void WriteAll(const QJsonObject& all)
{
    QSaveFile file(GridLayoutsFile());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(all).toJson(QJsonDocument::Indented));
        file.commit();
    }
}

QJsonObject ReadAll()
{
    QFile file(GridLayoutsFile());
    if (file.size() > kMaxFileBytes || !file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    QJsonObject all = document.object();
    // A file written before the grids were renamed is moved over once.
    if (MoveRenamedKeys(all)) {
        file.close();
        WriteAll(all);
    }
    return all;
}

class GridLayoutKeeper;
QList<QPointer<GridLayoutKeeper>>& Keepers()
{
    static QList<QPointer<GridLayoutKeeper>> keepers;
    return keepers;
}

class GridLayoutKeeper : public QObject {
public:
    GridLayoutKeeper(DataGrid* grid, QString key, std::function<QString()> userName)
        : QObject(grid), m_grid(grid), m_key(std::move(key)), m_userName(std::move(userName))
    {
        m_saveTimer.setSingleShot(true);
        m_saveTimer.setInterval(kSaveDelayMs);
        connect(&m_saveTimer, &QTimer::timeout, this, &GridLayoutKeeper::save);
        // The arrangement is taken at once: the grid may be gone when it is written.
        connect(grid, &DataGrid::columnLayoutChanged, this, [this] {
            if (m_restoredFor.isEmpty())
                return;
            m_pending = m_grid->columnLayout();
            m_saveTimer.start();
        });
        grid->installEventFilter(this);
        Keepers().append(this);
    }

    ~GridLayoutKeeper() override
    {
        if (m_saveTimer.isActive())
            save();
    }

    // Puts the user's arrangement back once per user, the first time the grid is shown.
    void restore()
    {
        const QString user = m_userName ? m_userName() : QString();
        if (user.isEmpty() || user == m_restoredFor || !m_grid->isVisible())
            return;
        m_restoredFor = user;
        m_grid->markDefaultLayout();
        const QJsonObject saved = ReadAll().value(user).toObject().value(m_key).toObject();
        const GridColumnLayout layout = GridColumnLayout::fromJson(saved);
        if (!layout.isEmpty())
            m_grid->applyColumnLayout(layout);
    }

    void flush()
    {
        if (m_saveTimer.isActive()) {
            m_saveTimer.stop();
            save();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_grid && event->type() == QEvent::Show)
            QTimer::singleShot(0, this, &GridLayoutKeeper::restore); // once the program has laid it out
        return QObject::eventFilter(watched, event);
    }

private:
    void save()
    {
        if (m_restoredFor.isEmpty())
            return;
        QJsonObject all = ReadAll();
        QJsonObject user = all.value(m_restoredFor).toObject();
        if (m_pending.isEmpty())
            user.remove(m_key);
        else
            user.insert(m_key, m_pending.toJson());
        all.insert(m_restoredFor, user);
        WriteAll(all);
    }

    DataGrid* m_grid;
    QString m_key;
    std::function<QString()> m_userName;
    QString m_restoredFor; // the user whose arrangement the grid shows
    GridColumnLayout m_pending;
    QTimer m_saveTimer;
};

} // namespace

QString GridLayoutsFile()
{
    return QDir(folders::AppDataFolder()).filePath(QStringLiteral("duzen.json"));
}

void RememberGridLayout(DataGrid* grid, const QString& gridKey, std::function<QString()> userName)
{
    new GridLayoutKeeper(grid, gridKey, std::move(userName));
}

void RestoreShownGridLayouts()
{
    Keepers().removeAll(nullptr);
    for (const QPointer<GridLayoutKeeper>& keeper : Keepers())
        keeper->restore();
}

void SaveGridLayouts()
{
    Keepers().removeAll(nullptr);
    for (const QPointer<GridLayoutKeeper>& keeper : Keepers())
        keeper->flush();
}
