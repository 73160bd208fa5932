/*
 * Fuzz entry points, each feeding arbitrary bytes to one of the client's decoders: tables, method
 * answers, records, callback messages, pictures, hexadecimal text, settings files, part lists and
 * .xlsx sheets. Each catches only the exception type its decoder uses for bad input, so any other
 * exception or crash ends the run. Decoders that read files get the bytes written first into a
 * per-process temporary directory.
 */
#include "decoders.h"

#include "basket/quickorderlines.h"
#include "content/hexstream.h"
#include "platform/dsclient/callbackchannel.h"
#include "platform/dsclient/servercallerror.h"
#include "platform/dsclient/servercallresult.h"
#include "platform/dsclient/tablecodec.h"
#include "platform/os/inifile.h"
#include "platform/picture/picture.h"
#include "platform/sheet/csvrows.h"
#include "platform/sheet/xlsxrows.h"
#include "server/records.h"
#include "server/methodanswer.h"
#include "server/methodcatalogue.h"
#include "server/customerrecords.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <string>

void FuzzTableDecoder(const uint8_t* data, size_t size)
{
    // A TableFormatError from either the decode or the re-encode is accepted.
    try {
        const DataTable table = dsclient::decodeTable(std::string_view(reinterpret_cast<const char*>(data), size));
        // Whatever decodes must encode again.
        (void)dsclient::encodeTable(table);
    } catch (const dsclient::TableFormatError&) {
    }
}

// An answer body as the connection receives it, read as the answer of a few
// methods of different result kinds.
void FuzzCallAnswer(const uint8_t* data, size_t size)
{
    static const char* const kMethods[] = {"StokAraGetir", "BuyukGetir", "ResimVer5", "AcilisReklamAdet",
                                           "SepetSecimGuncelle", "AcilisEkranlarVer2"};
    // The input length picks the method among six, so equal bytes of different lengths reach
    // different result kinds. A 13-byte input uses index 1.
    const catalogue::Method* method = catalogue::FindMethod(kMethods[size % std::size(kMethods)]);
    try {
        std::string body(reinterpret_cast<const char*>(data), size);
        const MethodAnswer answer(*method, dsclient::ServerCallResult(std::move(body), size));
        // Every value of the answer is converted, so the result kinds are exercised, not only the
        // parse.
        for (int i = 0; i < answer.count(); ++i)
            (void)answer.json(i);
    } catch (const dsclient::ServerCallError&) {
    }
}

void FuzzRecordDecoder(const uint8_t* data, size_t size)
{
    // Invalid JSON or a non-object gives an empty object, which still goes to both record
    // decoders.
    const QJsonValue json = QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))
                                .object();
    try {
        (void)TSonucBilgisi::fromNullableJson(json);
    } catch (const RecordFormatError&) {
    }
    // A separate try block lets the second record type run even when the first throws.
    try {
        (void)TAcilisEkranlariki::fromNullableJson(json);
    } catch (const RecordFormatError&) {
    }
}

namespace {

QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A file holding the bytes, for the decoders that read files; one per process.
QString FileWith(const QByteArray& bytes, const char* name)
{
    // Static, so it is made once and removed when the process ends. Each call with the same name
    // overwrites the same file.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/velkora-fuzz-XXXXXX"));
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    // If the file cannot be opened, the path is still returned.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

} // namespace

void FuzzChannelMessage(const uint8_t* data, size_t size)
{
    try {
        std::string body(reinterpret_cast<const char*>(data), size);
        const dsclient::ServerCallResult result(std::move(body), size);
        // Only the first value is read as a channel message argument, and only when there is one.
        if (result.count() > 0)
            (void)dsclient::ChannelMessageArgument(result.value(0));
    } catch (const dsclient::ServerCallError&) {
    }
}

// No exception is caught here, so any exception from picture::Decode ends the run.
void FuzzPicture(const uint8_t* data, size_t size)
{
    (void)picture::Decode(Bytes(data, size));
}

// Invalid UTF-8 becomes replacement characters before the hex decoder sees the text.
void FuzzHexStream(const uint8_t* data, size_t size)
{
    try {
        (void)HexToStream(QString::fromUtf8(Bytes(data, size)));
    } catch (const HexStreamError&) {
    }
}

void FuzzIniFile(const uint8_t* data, size_t size)
{
    // Reads a string and a bool from the fuzzed file. It then writes a value with spaces and a
    // quote, and reads it back only if the write succeeded.
    IniFile ini(FileWith(Bytes(data, size), "ayar.ini"));
    (void)ini.readString(QStringLiteral("kullanici"), QStringLiteral("isim"));
    (void)ini.readBool(QStringLiteral("kullanici"), QStringLiteral("hatırla"), false);
    if (ini.writeString(QStringLiteral("kullanici"), QStringLiteral("sifre"), QStringLiteral(" 12\"34 ")))
        (void)ini.readString(QStringLiteral("kullanici"), QStringLiteral("sifre"));
}

void FuzzPartList(const uint8_t* data, size_t size)
{
    // The same text goes through both the free-text parser and the CSV parser, and each result
    // through merging of the same codes.
    const QString text = QString::fromUtf8(Bytes(data, size));
    (void)MergeSameCodes(ParseQuickOrderText(text));
    (void)MergeSameCodes(ParseQuickOrderRows(CsvRows(text)));
}

void FuzzXlsx(const uint8_t* data, size_t size)
{
    // Only the rows are parsed; the other fields of XlsxRows are not used.
    const XlsxRows rows = ReadXlsxRows(FileWith(Bytes(data, size), "liste.xlsx"));
    (void)ParseQuickOrderRows(rows.rows);
}
