/*
 * Keeps the deployment settings in one process-wide DeploymentValues, seeded with the compiled-in
 * update key. applyOverrides first applies the environment variables, then the command-line
 * options, so options given on the command line win. It works on a copy and writes the copy back
 * only when every value was accepted, so a bad value leaves the settings unchanged.
 * TrustDeploymentAuthority reads the "ca" value current at the time of the call, so it sees an
 * override only when it is called after applyOverrides.
 */
#include "server/deployment.h"

#include "platform/http/trust.h"

#include <QUrl>

#include <optional>

namespace {

// "[https://|http://]HOST:PORT" (or "[v6-address]:PORT"); a host alone keeps
// the port; without a scheme the server is reached over https.
bool parseServer(const QString& text, DeploymentValues& values)
{
    QString address = text.trimmed();
    bool encrypted = true;
    if (address.startsWith(QLatin1String("https://"))) {
        address.remove(0, 8);
    } else if (address.startsWith(QLatin1String("http://"))) {
        address.remove(0, 7);
        encrypted = false;
    }
    // Only one trailing slash is removed; any longer path leaves url.path() non-empty and the
    // address is rejected.
    if (address.endsWith(u'/'))
        address.chop(1);
    const QUrl url(QStringLiteral("tcp://") + address);
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty() || !url.userInfo().isEmpty())
        return false;
    // With no port given, the current serverPort is kept; if that is 0 or less, the address is
    // rejected.
    const int port = url.port(values.serverPort);
    if (port <= 0)
        return false;
    // Assigned only after every check has passed, so rejected text leaves the earlier server
    // settings in place.
    values.serverHost = url.host();
    values.serverPort = port;
    values.serverEncrypted = encrypted;
    return true;
}

bool parseWebAddress(const QString& text, QString& target)
{
    QString address = text.trimmed();
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return false;
    if (!address.endsWith(u'/'))
        address += u'/';
    target = address;
    return true;
}

// Answers false only when a value is rejected; unknown names are accepted and change nothing.
bool apply(const QString& name, const QString& value, DeploymentValues& values)
{
    if (name == QLatin1String("server"))
        return parseServer(value, values);
    if (name == QLatin1String("web"))
        return parseWebAddress(value, values.webSite);
    if (name == QLatin1String("maker"))
        return parseWebAddress(value, values.makerWebServer);
    if (name == QLatin1String("site"))
        return parseWebAddress(value, values.distributorSite);
    if (name == QLatin1String("locale")) {
        // Any trimmed text is accepted as the locale, including empty text.
        values.locale = value.trimmed();
        return true;
    }
#ifdef VELKORA_TEST_HOOKS
    if (name == QLatin1String("update-key")) {
        values.updatePublicKey = value.trimmed().toLatin1();
        return !values.updatePublicKey.isEmpty();
    }
#endif
    if (name == QLatin1String("ca")) {
        values.certificateAuthorityFile = value.trimmed();
        return !values.certificateAuthorityFile.isEmpty();
    }
    return true;
}

// Each name is tried as an environment variable and as a --option; a --option whose name is not in
// this list is skipped.
const QStringList optionNames = {QStringLiteral("server"), QStringLiteral("web"),    QStringLiteral("site"),
                                 QStringLiteral("maker"),  QStringLiteral("locale"), QStringLiteral("ca"),
#ifdef VELKORA_TEST_HOOKS
                                 // A key made by the test run: only builds made for tests take it.
                                 QStringLiteral("update-key"),
#endif
};

} // namespace

DeploymentValues& Deployment()
{
    // Initialised once, on the first call; only the update key comes from the build, and every
    // other value starts from DeploymentValues' defaults.
    static DeploymentValues values = [] {
        DeploymentValues compiledIn;
        compiledIn.updatePublicKey = QByteArrayLiteral(VELKORA_UPDATE_PUBLIC_KEY);
        return compiledIn;
    }();
    return values;
}

QStringList DeploymentValues::distributorHosts() const
{
    QStringList hosts{serverHost};
    for (const QString& site : {webSite, distributorSite})
        if (const QString host = QUrl(site).host(); !host.isEmpty())
            hosts << host;
    hosts.removeDuplicates();
    return hosts;
}

bool applyOverrides(const QStringList& args, QString* error)
{
    // A copy: the stored values change only at the write-back at the end.
    DeploymentValues values = Deployment();
    auto fail = [&](const QString& what) {
        if (error)
            *error = what;
        return false;
    };

    for (const QString& name : optionNames) {
        // The variable's name is the fixed prefix followed by the option name in upper case with
        // '-' turned into '_', so "update-key" becomes a variable ending in "_UPDATE_KEY".
        const QByteArray variable = "VELKORA_" + name.toUpper().replace(u'-', u'_').toLatin1();
        if (qEnvironmentVariableIsSet(variable.constData())
            && !apply(name, qEnvironmentVariable(variable.constData()), values))
            return fail(QStringLiteral("invalid value: %1=%2").arg(QString::fromLatin1(variable), qEnvironmentVariable(variable.constData())));
    }

    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Arguments without a leading "--" are skipped; this also covers a value already taken by
        // the option before it.
        if (!arg.startsWith(QLatin1String("--")))
            continue;
        const qsizetype equals = arg.indexOf(u'=');
        // The name runs from after "--" up to "=", or to the end of the argument when it has no
        // "=".
        const QString name = arg.mid(2, equals < 0 ? -1 : equals - 2);
        if (!optionNames.contains(name))
            continue;
        std::optional<QString> value;
        if (equals >= 0)
            value = arg.mid(equals + 1);
        else if (i + 1 < args.size())
            value = args[++i];
        // The value is missing only when the option is the last argument and has no "=".
        if (!value)
            return fail(QStringLiteral("missing value after --%1").arg(name));
        if (!apply(name, *value, values))
            return fail(QStringLiteral("invalid value for --%1: %2").arg(name, *value));
    }

    // Reached only when every environment value and every option was accepted.
    Deployment() = values;
    return true;
}

bool TrustDeploymentAuthority(QString* error)
{
    const QString file = Deployment().certificateAuthorityFile;
    // With no file configured there is nothing to trust, and the call succeeds.
    if (file.isEmpty())
        return true;
    QString why;
    if (http::TrustAuthorityFile(file, &why))
        return true;
    // The error names the file and gives the reason reported by the HTTP layer.
    if (error)
        *error = QStringLiteral("the certificate authority %1 cannot be used: %2").arg(file, why);
    return false;
}
