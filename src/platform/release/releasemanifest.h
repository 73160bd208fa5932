#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <optional>

// A release manifest names one set-up file of one version of the program:
// its version number, file name, size and SHA-256. The maker signs the
// manifest's exact bytes with Ed25519; the client holds the maker's public
// key and believes the file only once the signature, then the size and the
// hash agree. Keys and signatures travel and are stored as base64 text.
namespace release {

struct Manifest {
    int version = 0;
    QString file;
    qint64 size = 0;
    QByteArray sha256; // 32 bytes

    // Compact JSON: {"file":..,"sha256":"<hex>","size":..,"version":..}.
    QByteArray toJson() const;
    // Nothing when the text is not a complete manifest.
    static std::optional<Manifest> fromJson(const QByteArray& json);
};

// The manifest of a file on disk (its size and hash read here); nothing,
// with the reason, when it cannot be read.
std::optional<Manifest> ManifestOfFile(const QString& path, int version, QString* error = nullptr);

struct KeyPair {
    QByteArray publicKey; // 32 bytes
    QByteArray secretKey; // 64 bytes
};
KeyPair GenerateKeyPair();
// The detached signature (64 bytes) of `message`.
QByteArray Sign(const QByteArray& message, const QByteArray& secretKey);
bool Verify(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey);
// The public half of a secret key.
QByteArray PublicKeyOf(const QByteArray& secretKey);

inline constexpr int kPublicKeyBytes = 32;
inline constexpr int kSecretKeyBytes = 64;
inline constexpr int kSignatureBytes = 64;

// Base64 text of a key or signature, and back; empty when the text is not
// base64 of exactly `bytes` bytes.
QByteArray ToText(const QByteArray& bytes);
QByteArray FromText(const QByteArray& text, int bytes);

// The client's reading of a signed manifest: the signature over the exact
// bytes first, then that it names `expectedFile` and a version newer than
// `runningVersion`. On failure `failure` says why, in the dealer's words.
struct SignedManifest {
    std::optional<Manifest> manifest;
    QString failure;
};
SignedManifest CheckSignedManifest(const QByteArray& manifestJson, const QByteArray& signatureText,
                                   const QByteArray& publicKeyText, const QString& expectedFile, int runningVersion);

// Follows a download as it arrives: counts and hashes the bytes and, at the
// end, compares them with the manifest.
class FileCheck {
public:
    explicit FileCheck(const Manifest& manifest);
    // False once more bytes came than the manifest names (stop there).
    bool add(const char* data, qsizetype size);
    // Empty when the file is the one the manifest names; else why not.
    QString finish();

private:
    Manifest m_manifest;
    qint64 m_received = 0;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

// The file names beside a set-up file on the maker's server.
inline QString ManifestNameOf(const QString& file) { return file + QStringLiteral(".manifest"); }
inline QString SignatureNameOf(const QString& file) { return file + QStringLiteral(".manifest.sig"); }

} // namespace release
