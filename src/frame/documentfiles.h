#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class CallTarget;
class QWidget;
class ServerMethodsClient;

// A document the server sends as a stream of an announced length (a payment
// receipt, a report), saved in the user's Documents folder under `fileName`.
// An earlier file of that name is removed first; the new one is written to a
// temporary file and takes the name only when every announced byte arrived,
// so a cut transfer never leaves half a document. Returns the saved path;
// empty when nothing was saved (length 0, a transfer shorter or longer than
// announced, a file that cannot be written).
QString SaveReceivedDocument(const QString& fileName, const QByteArray& stream, qint64 announced);

// Opens a saved document with the desktop's handler for its kind.
bool OpenDocument(const QString& path);

// Fetches a document through `call` (which answers the stream and sets the
// announced length) off the main thread, on the target's connection opened
// plainly, while `starter` is marked busy; then saves it as
// SaveReceivedDocument does, opens it and hands the saved path (empty when
// nothing was saved) to `saved`. An earlier file of the name goes first. A
// connection that cannot be opened shows the connection message; a transfer
// that breaks or falls short leaves no file and says nothing. A start while
// `starter` is still busy is ignored and answers false.
using DocumentCall = std::function<QByteArray(ServerMethodsClient& proxy, qint64& announced)>;
using DocumentSaved = std::function<void(const QString& saved)>;
bool FetchDocument(QWidget* starter, const CallTarget& target, const QString& fileName, DocumentCall call,
                   DocumentSaved saved = {});
