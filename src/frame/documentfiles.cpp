/*
 * Fetches server documents into the Documents folder: the caller's stream call runs off the main
 * thread through CallServerFrom, then the main thread saves the stream, opens the file and reports
 * the path, empty on failure.
 */
#include "frame/documentfiles.h"

#include "frame/busycall.h"
#include "platform/os/folders.h"
#include "platform/os/shellopen.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

QString SaveReceivedDocument(const QString& fileName, const QByteArray& stream, qint64 announced)
{
    const QString path = QDir(folders::DocumentsFolder()).filePath(fileName);
    // The old file is removed before any check, so a failed or short transfer leaves nothing under
    // this name.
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

bool FetchDocument(QWidget* starter, const CallTarget& target, const QString& fileName, DocumentCall call,
                   DocumentSaved saved)
{
    if (busymark::Mark::isMarked(starter))
        return false;
    // An empty stream with length 0 only removes the old file, because the length check fails
    // right after the removal.
    SaveReceivedDocument(fileName, {}, 0); // an earlier document goes first
    // A broken transfer leaves no file and says nothing.
    const CallOptions options{CallOptions::Open::Plain, CallOptions::Failure::Report, CallOptions::Failure::HandBack};
    return CallServerFrom(
        starter, target, options,
        [call = std::move(call)](ServerMethodsClient& proxy) {
            qint64 announced = 0;
            QByteArray stream = call(proxy, announced);
            return std::pair{std::move(stream), announced};
        },
        [fileName, saved = std::move(saved)](const CallResult<std::pair<QByteArray, qint64>>& stream) {
            QString path;
            if (stream)
                path = SaveReceivedDocument(fileName, stream->first, stream->second);
            // The file is opened only when a path came back and it exists; saved runs even on
            // failure, with an empty path.
            if (!path.isEmpty() && QFile::exists(path))
                OpenDocument(path);
            if (saved)
                saved(path);
        });
}
