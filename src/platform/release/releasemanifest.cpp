/*
 * Describes a release by version, file name, size and SHA-256 digest, in a compact JSON text that
 * is signed with Ed25519 through libsodium. CheckSignedManifest verifies the signature over the
 * exact JSON bytes before parsing them, then requires the expected file name and a version newer
 * than the running one. FileCheck then streams the downloaded bytes and compares their count and
 * digest with that manifest. Keys and signatures travel as Base64 text, and failures come back as
 * user-facing messages.
 */
#include "platform/release/releasemanifest.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <sodium.h>

#include <cmath>
#include <stdexcept>

namespace release {
namespace {

void initialise()
{
    // The static is set once, thread-safely. If sodium_init failed, every later call throws again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

const uchar* bytesOf(const QByteArray& a)
{
    return reinterpret_cast<const uchar*>(a.constData());
}

bool plainFileName(const QString& name)
{
    // Separators and dot names are refused, so the manifest can only name a single file.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String(".")
           && name != QLatin1String("..");
}

} // namespace

QByteArray Manifest::toJson() const
{
    // The size is stored as a double because JSON numbers are doubles; the digest is lowercase
    // hex.
    const QJsonObject object{{QStringLiteral("version"), version},
                             {QStringLiteral("file"), file},
                             {QStringLiteral("size"), double(size)},
                             {QStringLiteral("sha256"), QString::fromLatin1(sha256.toHex())}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<Manifest> Manifest::fromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue version = object.value(QLatin1String("version"));
    const QJsonValue file = object.value(QLatin1String("file"));
    const QJsonValue size = object.value(QLatin1String("size"));
    const QJsonValue sha256 = object.value(QLatin1String("sha256"));
    if (!version.isDouble() || !file.isString() || !size.isDouble() || !sha256.isString())
        return std::nullopt;
    const double v = version.toDouble();
    const double s = size.toDouble();
    // Version must be a whole number from 1 to 2147483647 to fit an int. Size must be a whole
    // number from 0 to 2^53, where doubles are still exact. For example, 3.5 or -1 is refused.
    if (v != std::floor(v) || v < 1 || v > 2147483647.0 || s != std::floor(s) || s < 0 || s > 9007199254740992.0)
        return std::nullopt;
    const QByteArray hex = sha256.toString().toLatin1();
    const QByteArray digest = QByteArray::fromHex(hex);
    // fromHex skips characters that are not hex, so the round trip is what proves all 64
    // characters were hex digits; uppercase input passes through toLower.
    if (hex.size() != 64 || digest.size() != 32 || digest.toHex() != hex.toLower())
        return std::nullopt;
    Manifest manifest;
    manifest.version = int(v);
    manifest.file = file.toString();
    manifest.size = qint64(s);
    manifest.sha256 = digest;
    if (!plainFileName(manifest.file))
        return std::nullopt;
    return manifest;
}

std::optional<Manifest> ManifestOfFile(const QString& path, int version, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        return std::nullopt;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The file is hashed as a stream, without loading it whole.
    if (!hash.addData(&file)) {
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        return std::nullopt;
    }
    Manifest manifest;
    manifest.version = version;
    // Only the last path component goes into the manifest, matching what plainFileName accepts.
    manifest.file = QFileInfo(path).fileName();
    manifest.size = file.size();
    manifest.sha256 = hash.result();
    return manifest;
}

KeyPair GenerateKeyPair()
{
    initialise();
    KeyPair pair;
    pair.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    pair.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<uchar*>(pair.publicKey.data()), reinterpret_cast<uchar*>(pair.secretKey.data()));
    return pair;
}

QByteArray Sign(const QByteArray& message, const QByteArray& secretKey)
{
    initialise();
    // A wrong-length key throws here, whereas Verify answers false.
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES)
        throw std::invalid_argument("not an Ed25519 secret key");
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<uchar*>(signature.data()), nullptr, bytesOf(message),
                         size_t(message.size()), bytesOf(secretKey));
    return signature;
}

bool Verify(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey)
{
    initialise();
    // Wrong-length input gives false, never a throw.
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return crypto_sign_verify_detached(bytesOf(signature), bytesOf(message), size_t(message.size()),
                                       bytesOf(publicKey)) == 0;
}

QByteArray PublicKeyOf(const QByteArray& secretKey)
{
    initialise();
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES)
        throw std::invalid_argument("not an Ed25519 secret key");
    QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, '\0');
    // A libsodium Ed25519 secret key also carries the public key, which this copies out.
    crypto_sign_ed25519_sk_to_pk(reinterpret_cast<uchar*>(publicKey.data()), bytesOf(secretKey));
    return publicKey;
}

// The header's sizes must match libsodium's, or the length checks above would disagree with the
// library.
static_assert(kPublicKeyBytes == crypto_sign_PUBLICKEYBYTES && kSecretKeyBytes == crypto_sign_SECRETKEYBYTES &&
              kSignatureBytes == crypto_sign_BYTES);

QByteArray ToText(const QByteArray& bytes)
{
    return bytes.toBase64();
}

QByteArray FromText(const QByteArray& text, int bytes)
{
    // Surrounding blanks, such as a trailing newline, are trimmed. Bad Base64 or a wrong decoded
    // length gives an empty result, which callers treat as failure.
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != bytes)
        return {};
    return decoded.decoded;
}

SignedManifest CheckSignedManifest(const QByteArray& manifestJson, const QByteArray& signatureText,
                                   const QByteArray& publicKeyText, const QString& expectedFile, int runningVersion)
{
    SignedManifest result;
    const QByteArray publicKey = FromText(publicKeyText, kPublicKeyBytes);
    if (publicKey.isEmpty()) {
        result.failure = QStringLiteral("Bu programda güncellemeleri doğrulayacak anahtar yok.");
        return result;
    }
    const QByteArray signature = FromText(signatureText, kSignatureBytes);
    // The signature is checked on the raw bytes before any parsing, so unsigned text is never
    // interpreted.
    if (signature.isEmpty() || !Verify(manifestJson, signature, publicKey)) {
        result.failure = QStringLiteral("Sürüm bilgisinin imzası geçersiz.");
        return result;
    }
    const std::optional<Manifest> manifest = Manifest::fromJson(manifestJson);
    if (!manifest) {
        result.failure = QStringLiteral("Sürüm bilgisi okunamadı.");
        return result;
    }
    if (manifest->file != expectedFile) {
        result.failure = QStringLiteral("Sürüm bilgisi başka bir dosyayı anlatıyor (%1).").arg(manifest->file);
        return result;
    }
    // An equal version is refused too; only a strictly newer one passes.
    if (manifest->version <= runningVersion) {
        result.failure = QStringLiteral("Sunulan sürüm (%1) bu sürümden (%2) yeni değil.")
                             .arg(manifest->version)
                             .arg(runningVersion);
        return result;
    }
    result.manifest = manifest;
    return result;
}

FileCheck::FileCheck(const Manifest& manifest) : m_manifest(manifest) {}

bool FileCheck::add(const char* data, qsizetype size)
{
    // The count is updated before hashing, so a body longer than promised is refused at the first
    // chunk past the size. The finish() call then reports a size mismatch.
    m_received += size;
    if (m_received > m_manifest.size)
        return false;
    m_hash.addData(QByteArrayView(data, size));
    return true;
}

QString FileCheck::finish()
{
    // An empty string means the download matched; anything else is the reason it did not.
    if (m_received != m_manifest.size)
        return QStringLiteral("İndirilen dosyanın boyutu (%1 bayt) imzalı bilgiyle (%2 bayt) uyuşmuyor.")
            .arg(m_received)
            .arg(m_manifest.size);
    if (m_hash.result() != m_manifest.sha256)
        return QStringLiteral("İndirilen dosyanın özeti imzalı bilgiyle uyuşmuyor.");
    return {};
}

} // namespace release
