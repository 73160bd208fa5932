/*
 * Tests the call tool both as its own binary and in process through RunCallTool, against a
 * recording server with scripted answers and against the reference server. The tests check how
 * arguments become request parameters, how answers are printed, which exit code each failure gets,
 * logging in with a typed password, and refusing an unverified certificate.
 */
#include "calltool.h"
#include "support/recordingserver.h"
#include "support/referenceserver.h"
#include "support/testcertificates.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using testsupport::RecordingServer;
using testsupport::ScriptedAnswer;

namespace {

struct ToolRun {
    int code;
    QString out;
    QString err;
};

// Runs the tool in process; typed is what standard input yields, so a login test passes the
// password here. Both output streams are flushed before their texts are read.
ToolRun Call(const QStringList& arguments, QString typed = {})
{
    ToolRun run;
    QTextStream in(&typed, QIODevice::ReadOnly);
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.code = RunCallTool(arguments, in, out, err);
    out.flush();
    err.flush();
    return run;
}

QStringList At(const RecordingServer& server, QStringList arguments)
{
    // Puts the server option, pointing at the recording server's local port, before the test's own
    // arguments.
    return QStringList{"--server", QStringLiteral("127.0.0.1:%1").arg(server.port())} + arguments;
}

} // namespace

TEST(CallTool, EchoStringAsTheBinaryPrintsTheDecodedResult)
{
    RecordingServer server;
    QProcess process;
    process.start(VELKORA_CALL_BINARY,
                  At(server, {"--ca", testsupport::Certificates().authority, "EchoString", "\"Merhaba dünya\""}));
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(process.readAllStandardOutput()).object(),
              QJsonObject({{"result", QJsonArray{"Merhaba dünya"}}}));
}

TEST(CallTool, SendsARecordParameterAndPrintsTablesInTableForm)
{
    RecordingServer server;
    // The scripted answer is an encoded table: column definitions under table, and one array of
    // values per column, here SAYI holding 3 and a null.
    server.enqueue("CariSepetVer", ScriptedAnswer::Json(
        R"({"result":[{"table":[["SAYI",6,0,0,0,4,0,0,true,false,0,false,false]],"SAYI":[3,null]}]})"));
    const QString record = R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FCARINO":12}})";
    const ToolRun run = Call(At(server, {"CariSepetVer", record, "5"}));
    ASSERT_EQ(run.code, 0) << run.err.toStdString();

    const auto requests = server.requests("CariSepetVer");
    ASSERT_EQ(requests.size(), 1u);
    const QJsonArray sent =
        QJsonDocument::fromJson(QByteArray::fromStdString(requests[0].body)).object().value("_parameters").toArray();
    EXPECT_EQ(sent.at(0).toObject().value("fields").toObject().value("FCARINO").toInt(), 12);
    EXPECT_EQ(sent.at(1).toInt(), 5);

    const QJsonObject table = QJsonDocument::fromJson(run.out.toUtf8()).object().value("result").toArray()[0].toObject();
    EXPECT_EQ(table.value("SAYI").toArray(), (QJsonArray{3, QJsonValue::Null}));
    EXPECT_EQ(table.value("table").toArray()[0].toArray()[0].toString(), "SAYI");
}

TEST(CallTool, ExitCodesTellWhatWentWrong)
{
    RecordingServer server;
    server.enqueue("SepetSayisi", ScriptedAnswer::Error("Kayıt yok"));
    const ToolRun serverError = Call(At(server, {"SepetSayisi", "null"}));
    EXPECT_EQ(serverError.code, 1);
    EXPECT_EQ(serverError.err.trimmed(), "Kayıt yok");

    // A port nothing listens on makes the connection fail, which gives exit code 2.
    const ToolRun noServer = Call({"--server", QStringLiteral("127.0.0.1:%1").arg(testsupport::UnusedPort()),
                               "EchoString", "\"x\""});
    EXPECT_EQ(noServer.code, 2);
    EXPECT_FALSE(noServer.err.isEmpty());

    // Each of these is wrong usage: no method, an unknown method, a missing argument, unparsable
    // JSON, and an argument of the wrong kind. Each gives 3, an error text and no output.
    for (const QStringList& wrong : {QStringList{}, QStringList{"NoSuchMethod"}, QStringList{"EchoString"},
                                     QStringList{"EchoString", "{broken"}, QStringList{"SepetSayisi", "42"}}) {
        SCOPED_TRACE(wrong.join(' ').toStdString());
        const ToolRun run = Call(At(server, wrong));
        EXPECT_EQ(run.code, 3);
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_TRUE(run.out.isEmpty());
    }
}

// Support staff log in as the dealer (the password typed at the prompt) and
// call with the login record the server answered.
TEST(CallTool, LogsInAndSearchesTheReferenceServersStock)
{
    testsupport::ReferenceServer server;
    const QString address = QStringLiteral("https://127.0.0.1:%1").arg(server.port());
    server.registerMachine("DESTEK", "BAYI");
    EXPECT_NE(Call({"--server", address, "StokAraGetir", "\"FREN\"", "null"}).code, 0) << "nothing without a login";
    const ToolRun wrong =
        Call({"--server", address, "--user", "BAYI", "--machine", "DESTEK", "StokAraGetir", "\"FREN\"", "@login"}, "0000\n");
    EXPECT_EQ(wrong.code, 1);
    EXPECT_TRUE(wrong.err.contains("Şifre Hatalı")) << wrong.err.toStdString();

    const ToolRun run =
        Call({"--server", address, "--user", "BAYI", "--machine", "DESTEK", "StokAraGetir", "\"FREN\"", "@login"}, "1234\n");
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonObject table = QJsonDocument::fromJson(run.out.toUtf8()).object().value("result").toArray()[0].toObject();
    EXPECT_TRUE(table.value("table").isArray());
    EXPECT_GT(table.value("ADI").toArray().size(), 0);
    // The ADI and IND1 columns have equal length, one value per row.
    EXPECT_EQ(table.value("ADI").toArray().size(), table.value("IND1").toArray().size());
}

// A server whose certificate no trusted authority vouches for is not called.
TEST(CallTool, RefusesAServerItCannotVerify)
{
    RecordingServer server;
    const ToolRun run = Call(At(server, {"--ca", testsupport::OtherAuthority(), "EchoString", "\"x\""}));
    // The test authority is trusted again at once, since --ca changed the process-wide trust that
    // later tests rely on.
    testsupport::TrustTestAuthority();
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.err.contains("certificate")) << run.err.toStdString();
    // No request reached the server, because the handshake failed before any call was sent.
    EXPECT_TRUE(server.requests().empty());
}
