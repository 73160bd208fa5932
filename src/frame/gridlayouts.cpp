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

#include <utility>

namespace {

// A settings file of a few kilobytes: a larger one is no file of ours.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
constexpr int kSaveDelayMs = 400;

// Grids that were renamed: the key an arrangement was saved under before,
// and the key it has now.
const std::pair<const char*, const char*> kRenamedKeys[] = {
    {"sstoklistesi/cxGrid1", "sstoklistesi/stockGrid"},
    {"ssepet/cxGrid2", "ssepet/basketGrid"},
    {"sonceki/cxGrid3", "sonceki/previousOrdersGrid"},
    {"sccariekstre/cxGrid5", "sccariekstre/statementGrid"},
    {"syeniler/cxGrid6", "syeniler/newProductsGrid"},
    {"skampanyali/cxkampanyali", "skampanyali/campaignProductsGrid"},
    {"sTabSheetduyuru/cxGridduyuru", "sTabSheetduyuru/announcementsGrid"},
    {"ayrinti_siparis/cxGrid2", "ayrinti_siparis/orderLinesGrid"},
    {"ayrinti_fatura/cxGrid1", "ayrinti_fatura/invoiceLinesGrid"},
    {"ayrinti_tahsilat/cxGrid1", "ayrinti_tahsilat/collectionGrid"},
    {"bakiyesiparisler/cxGrid2", "bakiyesiparisler/balancesGrid"},
    {"tumsiparisler/cxGrid2", "tumsiparisler/orderLinesGrid"},
    {"raporform/cxGrid1", "raporform/ordersReportGrid"},
    {"raporform/cxGrid2", "raporform/soldStockGrid"},
    {"seccari/cxGrid1DBTableView1", "seccari/customerGrid"},
};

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
        for (const auto& [before, now] : kRenamedKeys) {
            const QString oldKey = QString::fromLatin1(before);
            if (!grids.contains(oldKey))
                continue;
            if (!grids.contains(QLatin1String(now)))
                grids.insert(QLatin1String(now), grids.value(oldKey));
            grids.remove(oldKey);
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
