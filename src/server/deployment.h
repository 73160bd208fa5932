#pragma once

#include <QString>
#include <QStringList>

// The deployment values built into the client: where the application server
// and the web services live, the support contact texts, the known disk serials
// and the time-outs. Start-up options and tests point them elsewhere.
struct DeploymentValues {
    // Application server, over HTTPS unless plain HTTP is written out
    // ("--server http://HOST:PORT").
    QString serverHost = QStringLiteral("b2b.velkora.com.tr");
    int serverPort = 9090;
    bool serverEncrypted = true;
    // Connecting (the TLS handshake included), and how long an answer may go
    // without a byte arriving.
    int connectTimeoutMs = 10000;
    int responseTimeoutMs = 30000;
    // How long the server may hold a poll of the callback channel before it
    // answers with a keep-alive; the client polls again at once.
    int callbackPollIntervalMs = 30000;

    // The web host of the application server's domain (payment page, request
    // forms, item pictures); ends in "/".
    QString webSite = QStringLiteral("https://www.velkora.com.tr/");
    // The distributor's own web site on another domain, opened from the
    // general menu; ends in "/".
    QString distributorSite = QStringLiteral("https://www.velkoraparca.com/");
    // The program maker's web server (address echo, set-up download); ends in "/".
    QString makerWebServer = QStringLiteral("https://guncelleme.velkora.com.tr/");

    // Support contact shown on the login window.
    QString supportTelephone = QStringLiteral("0 (212) 555 01 90");
    QString supportMail1 = QStringLiteral("destek@velkora.com.tr");
    QString supportMail2 = QStringLiteral("b2b@velkora.com.tr");

    // Disk serials that are not unique to one machine (written without spaces);
    // a machine reporting one of them is identified by knownSerialMachineId.
    QStringList knownDiskSerials = {QStringLiteral("QM00001"), QStringLiteral("0000000000000000")};
    QString knownSerialMachineId = QStringLiteral("VELKORAORTAKDISK");

    // Locale name for numbers and dates ("tr_TR"); empty means the user's own.
    QString locale;

    // A certificate authority (PEM file) trusted beside the system's for every
    // https connection; empty: the system's alone.
    QString certificateAuthorityFile;

    // What the maker's server offers for a new version: on Windows the set-up
    // program, started with "/silent"; on Linux the Debian package, handed to
    // the system's installer.
    enum class UpdateKind { SetupProgram, DebianPackage };
#ifdef Q_OS_WIN
    UpdateKind updateKind = UpdateKind::SetupProgram;
#else
    UpdateKind updateKind = UpdateKind::DebianPackage;
#endif

    // The maker's Ed25519 public key (base64) that the signed manifest of a
    // new version must verify with; compiled in (the build's
    // VELKORA_UPDATE_PUBLIC_KEY).
    QByteArray updatePublicKey;

    // The distributor's hosts: the web site's, the own site's and the
    // application server's. Embedded pages stay on them.
    QStringList distributorHosts() const;

    // The maker's page that answers the machine's external address.
    QString addressEchoUrl() const { return makerWebServer + QStringLiteral("ip.php"); }
    // The set-up program or package of a new version, and its file name.
    QString setupDownloadUrl() const
    {
        return makerWebServer + (updateKind == UpdateKind::SetupProgram ? QStringLiteral("exe/") : QStringLiteral("deb/")) +
               setupFileName();
    }
    // The signed manifest of that file and its signature, beside it.
    QString setupManifestUrl() const { return setupDownloadUrl() + QStringLiteral(".manifest"); }
    QString setupSignatureUrl() const { return setupDownloadUrl() + QStringLiteral(".manifest.sig"); }
    QString setupFileName() const
    {
        return updateKind == UpdateKind::SetupProgram ? QStringLiteral("VelkoraSetup.exe")
                                                      : QStringLiteral("velkora_amd64.deb");
    }
};

// The version number of this program; another one reported by the server means
// that a new set-up program is downloaded (and installed only when its signed
// manifest names a newer one).
inline constexpr int kProgramVersion = 1;

// The values in use (mutable: start-up options and tests change them).
DeploymentValues& Deployment();

// Applies the environment (VELKORA_SERVER=[https://|http://]HOST:PORT,
// VELKORA_WEB, VELKORA_SITE, VELKORA_MAKER, VELKORA_LOCALE, VELKORA_CA) and
// then the options in args (--server, --web URL, --site URL, --maker URL,
// --locale NAME, --ca FILE, also as --option=value; builds made for tests
// also take VELKORA_UPDATE_KEY / --update-key KEY); other arguments are left
// to the caller. A server without a scheme is reached over https. Web
// addresses get their closing "/". On a bad value nothing is changed, false
// is returned and error says which value.
bool applyOverrides(const QStringList& args, QString* error = nullptr);

// Trusts the deployment's certificate authority file, when it names one, for
// every https connection of the process. False, with the reason, when the
// file cannot be read or holds no certificate.
bool TrustDeploymentAuthority(QString* error = nullptr);
