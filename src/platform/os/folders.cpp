#include "platform/os/folders.h"

#include "platform/os/seam.h"

#include <QDir>


namespace folders {
namespace {
const QString productFolder = QStringLiteral("velkora");

Seam<QString> s_base;

QString testBase()
{
    return s_base.get();
}

QString withoutTrailingSeparator(const QString& path)
{
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

// The folder is made if missing; a folder that cannot be made is still
// returned, so the write that needs it fails with its own clear error.
QString created(const QString& path)
{
    const QString clean = withoutTrailingSeparator(path);
    QDir().mkpath(clean);
    return clean;
}
} // namespace

QString AppDataFolder()
{
    const QString base = testBase();
    return created((base.isEmpty() ? platform::RoamingConfigBase() : base + QStringLiteral("/config")) + u'/' + productFolder);
}

QString DocumentsFolder()
{
    const QString base = testBase();
    // A fresh home folder may have no Documents folder yet: saved documents
    // need it.
    return created(base.isEmpty() ? platform::Documents() : base + QStringLiteral("/Documents"));
}

QString LocalDataFolder()
{
    const QString base = testBase();
    return created((base.isEmpty() ? platform::LocalDataBase() : base + QStringLiteral("/data")) + u'/' + productFolder);
}

void SetBaseFolder(const QString& base)
{
    s_base.set(base);
}

} // namespace folders
