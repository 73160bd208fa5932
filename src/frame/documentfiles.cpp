#include "frame/documentfiles.h"

#include "platform/os/folders.h"
#include "platform/os/shellopen.h"
#include "server/servercall.h"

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

QString FetchDocument(const CallTarget& target, const QString& fileName, const DocumentCall& call)
{
    SaveReceivedDocument(fileName, {}, 0); // an earlier document goes first
    // A broken transfer leaves no file and says nothing.
    const CallOptions options{CallOptions::Open::Plain, CallOptions::Failure::Report, CallOptions::Failure::HandBack};
    qint64 announced = 0;
    const CallResult<QByteArray> stream =
        CallServer(target, options, [&](TServerMethods1Client& proxy) { return call(proxy, announced); });
    if (!stream)
        return {};
    const QString saved = SaveReceivedDocument(fileName, *stream, announced);
    if (!saved.isEmpty() && QFile::exists(saved))
        OpenDocument(saved);
    return saved;
}
