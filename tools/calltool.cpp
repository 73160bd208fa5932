/*
 * Runs one server method from the command line. The deployment options are applied first; the
 * remaining arguments give the method, its JSON inputs and an optional login, and the connection
 * is built from the deployment values. With a user given, the tool logs in before the call and can
 * put the answered record in place of @login. One lambda maps every ServerCallError to an exit
 * code, so login and call failures are reported alike.
 */
#include "calltool.h"

#include "platform/dsclient/dsconnection.h"
#include "platform/dsclient/servercallerror.h"
#include "server/deployment.h"
#include "server/methodcatalogue.h"
#include "server/servermethodsclient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace {

enum ExitCode { kOk = 0, kServerError = 1, kNoConnection = 2, kUsage = 3 };

const char* kUsageText =
    "usage: velkora-call [--server URL] [--ca FILE] [--user NAME --machine ID] METHOD [ARG ...]\n"
    "  each ARG is one input parameter as JSON, in the method's order; with --user the password\n"
    "  is read from standard input and @login stands for the login record the server answered\n";

// One argument as a JSON value: any JSON text, or a bare word taken as a text.
QJsonValue parseArgument(const QString& text, QString* error)
{
    QJsonParseError parseError;
    // Wrapping the text in brackets lets any JSON value parse as a one-element array: "5" becomes
    // [5], "{broken" fails, and "1,2" gives two elements and is refused.
    const QJsonDocument doc = QJsonDocument::fromJson(("[" + text + "]").toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || doc.array().size() != 1) {
        *error = QStringLiteral("not a JSON value: %1").arg(text);
        return {};
    }
    return doc.array().at(0);
}

} // namespace

int RunCallTool(const QStringList& arguments, QTextStream& in, QTextStream& out, QTextStream& err)
{
    QStringList rest;
    QString problem;
    if (!applyOverrides(arguments, &problem)) {
        err << problem << "\n" << kUsageText;
        return kUsage;
    }
    if (!TrustDeploymentAuthority(&problem)) {
        err << problem << "\n";
        return kUsage;
    }
    QString user;
    QString machine;
    // Options applyOverrides already took are skipped together with their value. Other arguments
    // starting with -- are dropped. Every remaining argument is the method or an input, in order.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == "--user" && i + 1 < arguments.size())
            user = arguments[++i];
        else if (a == "--machine" && i + 1 < arguments.size())
            machine = arguments[++i];
        else if (a == "--server" || a == "--web" || a == "--maker" || a == "--locale" || a == "--ca")
            ++i; // taken by applyOverrides
        else if (!a.startsWith("--"))
            rest << a;
    }
    if (rest.isEmpty()) {
        err << kUsageText;
        return kUsage;
    }
    const QString methodName = rest.takeFirst();
    const catalogue::Method* method = catalogue::FindMethod(methodName);
    if (!method) {
        err << "unknown method " << methodName << "\n";
        return kUsage;
    }

    dsclient::DSConnection connection;
    connection.setHostName(Deployment().serverHost);
    connection.setPort(QString::number(Deployment().serverPort));
    connection.setEncrypted(Deployment().serverEncrypted);
    connection.setConnectTimeoutMs(Deployment().connectTimeoutMs);
    connection.setResponseTimeoutMs(Deployment().responseTimeoutMs);

    // Certificate and refusal errors mean the server was not reached and give 2; a server error or
    // any other kind gives 1.
    const auto failed = [&](const dsclient::ServerCallError& e) {
        using K = dsclient::ServerCallError::Kind;
        if (e.kind() == K::ServerError) {
            err << e.serverText() << "\n";
            return int(kServerError);
        }
        if (e.kind() == K::ConnectionRefused || e.kind() == K::Certificate) {
            err << "cannot reach " << connection.restBaseUrl() << ": " << e.what() << "\n";
            if (e.kind() == K::Certificate)
                err << "the server's certificate could not be verified (see --ca)\n";
            return int(kNoConnection);
        }
        err << e.what() << "\n";
        return int(kServerError);
    };

    // This is checked only after the method is known, so an unknown method is reported first.
    if (!user.isEmpty() && machine.isEmpty()) {
        err << "--user needs --machine ID: the machine the account is registered to\n";
        return kUsage;
    }
    QJsonValue login;
    if (!user.isEmpty()) {
        // The password is the first line of in; an empty input gives an empty password.
        const QString password = in.readLine();
        try {
            ServerMethodsClient proxy(connection);
            const std::optional<TSonucBilgisi> record =
                proxy.GirisDogrula(machine, user, password);
            // A login that answers no record leaves login null, so @login is then parsed as JSON
            // and fails as wrong usage.
            if (record)
                login = record->toJson();
        } catch (const dsclient::ServerCallError& e) {
            return failed(e);
        }
    }

    QJsonArray inputs;
    for (const QString& text : rest) {
        if (text == QLatin1String("@login") && !login.isNull() && !login.isUndefined()) {
            inputs.append(login);
            continue;
        }
        const QJsonValue value = parseArgument(text, &problem);
        if (!problem.isEmpty()) {
            err << problem << "\n";
            return kUsage;
        }
        inputs.append(value);
    }

    try {
        ServerMethodsClient proxy(connection);
        const MethodAnswer answer = proxy.Invoke(methodName, inputs);
        QJsonArray result;
        for (int i = 0; i < answer.count(); ++i)
            result.append(answer.json(i));
        out << QJsonDocument(QJsonObject{{"result", result}}).toJson(QJsonDocument::Compact) << "\n";
        return kOk;
    } catch (const std::invalid_argument& e) {
        err << e.what() << "\n";
        return kUsage;
    } catch (const dsclient::ServerCallError& e) {
        return failed(e);
    }
}
