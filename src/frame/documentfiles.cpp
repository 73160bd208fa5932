#include "frame/documentfiles.h"

#include "platform/os/folders.h"
#include "platform/os/shellopen.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

QString SaveReceivedDocument(const QString& fileName, const QByteArray& stream, qint64 announced)
{
    const QString path = QDir(folders::DocumentsFolder()).filePath(fileName);
    if (QFile::exists(path))
        QFile::remove(path);
    if (announced == 0 || stream.size() != announced)
        return {};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(stream) != stream.size() || !file.commit())
        return {};
    return path;
}

bool OpenDocument(const QString& path)
{
    return shellopen::OpenFile(path);
}
