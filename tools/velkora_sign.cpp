// velkora-sign: the maker's key pair for signing releases, and the signed
// manifest written beside a set-up file for the update server.
//
//   velkora-sign keygen SECRET_KEY_FILE [PUBLIC_KEY_FILE]
//   velkora-sign public SECRET_KEY_FILE
//   velkora-sign sign --key SECRET_KEY_FILE --version N FILE
//
// The secret key file is base64 text readable by its owner only; it never
// goes into the repository. `sign` writes FILE.manifest and FILE.manifest.sig.
#include "platform/release/releasemanifest.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

// Prints the three command forms to stderr. Exit code 2 marks a usage error, apart from 1 for a
// failure.
int usage()
{
    std::fputs("usage:\n"
               "  velkora-sign keygen SECRET_KEY_FILE [PUBLIC_KEY_FILE]\n"
               "  velkora-sign public SECRET_KEY_FILE\n"
               "  velkora-sign sign --key SECRET_KEY_FILE --version N FILE\n",
               stderr);
    return 2;
}

// Prints the reason after the tool's name and returns 1 for main to pass on.
int fail(const QString& why)
{
    std::fprintf(stderr, "velkora-sign: %s\n", qPrintable(why));
    return 1;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves an existing file unchanged. Permissions are set before any bytes are written. On failure,
// `error` gets the path and the file's error text.
bool writeFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(permissions) || file.write(bytes) != bytes.size()
        || !file.commit()) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

// The whole file content, trailing newline included, goes to FromText with the expected key
// length. An empty result is taken as "not a key".
std::optional<QByteArray> readSecretKey(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return std::nullopt;
    }
    const QByteArray key = release::FromText(file.readAll(), release::kSecretKeyBytes);
    if (key.isEmpty()) {
        *error = path + QStringLiteral(": not a secret key of velkora-sign");
        return std::nullopt;
    }
    return key;
}

int keygen(const QStringList& args)
{
    // One or two paths: the secret key and optionally the public key.
    if (args.isEmpty() || args.size() > 2)
        return usage();
    // An existing path is refused before a key pair is generated, so a key file is never replaced.
    if (QFile::exists(args[0]))
        return fail(args[0] + QStringLiteral(" exists; a signing key is never overwritten"));
    const release::KeyPair pair = release::GenerateKeyPair();
    QString error;
    // The secret key file is readable and writable by its owner only; the public key file below is
    // also readable by group and others.
    if (!writeFile(args[0], release::ToText(pair.secretKey) + '\n', QFileDevice::ReadOwner | QFileDevice::WriteOwner,
                   &error))
        return fail(error);
    if (args.size() == 2
        && !writeFile(args[1], release::ToText(pair.publicKey) + '\n',
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther,
                      &error))
        return fail(error);
    // The public key is printed whether or not it was also written to a file.
    std::printf("%s\n", release::ToText(pair.publicKey).constData());
    return 0;
}

int printPublic(const QStringList& args)
{
    if (args.size() != 1)
        return usage();
    QString error;
    const auto secret = readSecretKey(args[0], &error);
    if (!secret)
        return fail(error);
    // The public key is derived from the secret key rather than read from a file.
    std::printf("%s\n", release::ToText(release::PublicKeyOf(*secret)).constData());
    return 0;
}

int sign(const QStringList& args)
{
    QString keyFile, file;
    int version = 0;
    // Options may come in any order, and a repeated --key overrides the earlier one. A version
    // that is not a positive integer fails at once. An unknown option or a second path is a usage
    // error.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--key") && i + 1 < args.size()) {
            keyFile = args[++i];
        } else if (args[i] == QLatin1String("--version") && i + 1 < args.size()) {
            bool ok = false;
            version = args[++i].toInt(&ok);
            if (!ok || version < 1)
                return fail(QStringLiteral("invalid version ") + args[i]);
        } else if (args[i].startsWith(QLatin1String("--")) || !file.isEmpty()) {
            return usage();
        } else {
            file = args[i];
        }
    }
    // version stays 0 without a valid --version, so 0 means it was missing.
    if (keyFile.isEmpty() || version == 0 || file.isEmpty())
        return usage();
    QString error;
    const auto secret = readSecretKey(keyFile, &error);
    if (!secret)
        return fail(error);
    const auto manifest = release::ManifestOfFile(file, version, &error);
    if (!manifest)
        return fail(error);
    // Serialised once, so the signature covers exactly the bytes written to the manifest file.
    const QByteArray json = manifest->toJson();
    const QFileDevice::Permissions readable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // The manifest is written before its signature. If writing the signature fails, the manifest
    // already written stays.
    if (!writeFile(release::ManifestNameOf(file), json, readable, &error)
        || !writeFile(release::SignatureNameOf(file), release::ToText(release::Sign(json, *secret)) + '\n', readable,
                      &error))
        return fail(error);
    std::printf("%s\n", json.constData());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The first argument selects the command and the rest go to it; an unknown command is a usage
    // error.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    if (command == QLatin1String("keygen"))
        return keygen(args);
    if (command == QLatin1String("public"))
        return printPublic(args);
    if (command == QLatin1String("sign"))
        return sign(args);
    return usage();
}
