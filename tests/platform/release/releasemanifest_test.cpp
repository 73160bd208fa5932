/*
 * Tests the release manifest: reading and writing its JSON, checking a detached signature against
 * a public key together with the expected file name and the running version, streaming a download
 * through a size and hash check, and driving the built signing tool end to end. The helpers make
 * deterministic file bytes and a manifest that describes exactly those bytes, so each test can
 * sign or verify them without fixtures on disk. Refusals are matched by a substring of the
 * returned failure text, not by a code.
 */
#include "platform/release/releasemanifest.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Deterministic content: byte i is (i * 131 + 7) mod 256, so bytes 0 and 1 are 7 and 138; every
// run hashes the same file and neighbouring bytes differ.
QByteArray fileBytes(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 131 + 7) & 0xff);
    return b;
}

// Size and the raw 32-byte SHA-256 come from the given bytes; version and file name default to
// what the checks below expect to pass.
release::Manifest manifestOf(const QByteArray& bytes, int version = 2, const QString& file = "velkora_amd64.deb")
{
    release::Manifest m;
    m.version = version;
    m.file = file;
    m.size = bytes.size();
    m.sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return m;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so missing tool output shows up as a mismatch
    // instead of an abort.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The signature over the exact bytes comes first; then the file's name and a
// newer version. Each refusal says why in the dealer's words.
TEST(ReleaseManifest, OnlyASignedManifestOfANewerVersionOfThisFilePasses)
{
    const release::KeyPair maker = release::GenerateKeyPair();
    const release::KeyPair other = release::GenerateKeyPair();
    // Most cases sign and check this one serialized manifest; the signature covers exactly these
    // bytes.
    const QByteArray json = manifestOf(fileBytes(1000)).toJson();
    const QByteArray makerKey = release::ToText(maker.publicKey);
    auto signedBy = [](const QByteArray& message, const release::KeyPair& key) {
        return release::ToText(release::Sign(message, key.secretKey));
    };
    // Editing the version after signing leaves the old signature over bytes that no longer match,
    // so this must be refused as a bad signature before any version rule is reached.
    QByteArray changed = json;
    changed.replace("\"version\":2", "\"version\":3");
    struct Case {
        const char* name;
        QByteArray manifest;
        QByteArray signature;
        QByteArray key;
        int running;
        // A substring expected in the failure text; the empty string marks the one case that must
        // pass.
        const char* failure; // empty: passes
    };
    // The cases show the order of checks: a wrong, missing or non-base64 signature is refused
    // first; a signed version 2 against running 2 or 5 is not newer; another file name and a
    // signed but malformed body each get their own reason; an empty key in the program refuses
    // everything.
    const Case cases[] = {
        {"signed by the maker", json, signedBy(json, maker), makerKey, 1, ""},
        {"signed by someone else", json, signedBy(json, other), makerKey, 1, "imzası geçersiz"},
        {"changed after signing", changed, signedBy(json, maker), makerKey, 1, "imzası geçersiz"},
        {"signature not base64", json, "%%%", makerKey, 1, "imzası geçersiz"},
        {"no signature", json, "", makerKey, 1, "imzası geçersiz"},
        {"the same version", json, signedBy(json, maker), makerKey, 2, "(2) bu sürümden (2) yeni değil"},
        {"an older version", json, signedBy(json, maker), makerKey, 5, "(2) bu sürümden (5) yeni değil"},
        {"another file", manifestOf(fileBytes(10), 2, "VelkoraSetup.exe").toJson(),
         signedBy(manifestOf(fileBytes(10), 2, "VelkoraSetup.exe").toJson(), maker), makerKey, 1, "başka bir dosyayı"},
        {"signed nonsense", "{\"version\":\"2\"}", signedBy("{\"version\":\"2\"}", maker), makerKey, 1, "okunamadı"},
        {"no key in the program", json, signedBy(json, maker), "", 1, "anahtar yok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected file name and the running version are passed beside the manifest, so the
        // manifest's own claims are compared with what this client expects.
        const release::SignedManifest checked =
            release::CheckSignedManifest(c.manifest, c.signature, c.key, "velkora_amd64.deb", c.running);
        if (QByteArray(c.failure).isEmpty()) {
            // The failure text is printed only to explain why the passing case did not pass.
            ASSERT_TRUE(checked.manifest) << checked.failure.toStdString();
            EXPECT_EQ(checked.manifest->version, 2);
            EXPECT_EQ(checked.manifest->size, 1000);
        } else {
            EXPECT_FALSE(checked.manifest);
            EXPECT_TRUE(checked.failure.contains(QString::fromUtf8(c.failure))) << checked.failure.toStdString();
        }
    }
}

TEST(ReleaseManifest, ReadsOnlyCompleteManifests)
{
    const release::Manifest m = manifestOf(fileBytes(300), 7);
    // A round trip through toJson and fromJson keeps every field, the hash included.
    const auto back = release::Manifest::fromJson(m.toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->version, 7);
    EXPECT_EQ(back->file, "velkora_amd64.deb");
    EXPECT_EQ(back->size, 300);
    EXPECT_EQ(back->sha256, m.sha256);
    const QByteArray hash = QByteArray(64, 'a');
    // Each input breaks one rule: not an object, no sha256, negative size, fractional or zero
    // version, a file name with a path part, a hash two hex digits short, and 64 characters that
    // are not hex.
    for (const QByteArray& bad : {
             QByteArray("[]"),
             QByteArray("{\"version\":2,\"file\":\"a.deb\",\"size\":1}"),
             "{\"version\":2,\"file\":\"a.deb\",\"size\":-1,\"sha256\":\"" + hash + "\"}",
             "{\"version\":2.5,\"file\":\"a.deb\",\"size\":1,\"sha256\":\"" + hash + "\"}",
             "{\"version\":0,\"file\":\"a.deb\",\"size\":1,\"sha256\":\"" + hash + "\"}",
             "{\"version\":2,\"file\":\"../a.deb\",\"size\":1,\"sha256\":\"" + hash + "\"}",
             "{\"version\":2,\"file\":\"a.deb\",\"size\":1,\"sha256\":\"" + hash.left(62) + "\"}",
             "{\"version\":2,\"file\":\"a.deb\",\"size\":1,\"sha256\":\"" + QByteArray(64, 'z') + "\"}",
         }) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(release::Manifest::fromJson(bad));
    }
}

// The file as it arrives: one byte changed, missing or added is not the file
// the manifest names.
TEST(ReleaseManifest, TheDownloadIsCheckedBySizeAndHash)
{
    const QByteArray bytes = fileBytes(5000);
    const release::Manifest m = manifestOf(bytes);
    // Feeds the arriving bytes in 1024-byte pieces, stops as soon as add refuses one, and returns
    // finish's message, which is empty when the file matches.
    auto check = [&](QByteArray arriving) {
        release::FileCheck c(m);
        for (qsizetype at = 0; at < arriving.size(); at += 1024)
            if (!c.add(arriving.constData() + at, qMin<qsizetype>(1024, arriving.size() - at)))
                break;
        return c.finish();
    };
    EXPECT_EQ(check(bytes), QString());
    QByteArray changed = bytes;
    // Flipping the lowest bit of one byte keeps the size at 5000, so only the hash can catch it.
    changed[4321] = char(changed[4321] ^ 1);
    EXPECT_TRUE(check(changed).contains("özeti")) << check(changed).toStdString();
    // One byte short: the message names the size that actually arrived.
    EXPECT_TRUE(check(bytes.left(4999)).contains("boyutu (4999 bayt)"));
    EXPECT_TRUE(check(bytes + 'x').contains("boyutu"));
    release::FileCheck tooLong(m);
    // add accepts exactly the declared size in one call and refuses the first byte past it, so an
    // overlong download is stopped before finish.
    EXPECT_TRUE(tooLong.add(bytes.constData(), bytes.size()));
    EXPECT_FALSE(tooLong.add("x", 1));
}

// The maker's tool: a key pair (the secret readable by its owner only, never
// overwritten), its public half, and the signed manifest beside a file.
TEST(ReleaseManifest, TheSigningToolWritesAManifestTheClientBelieves)
{
    QTemporaryDir dir;
    const QString secret = dir.filePath("maker.key");
    // Runs the built tool, waits up to 30 seconds, optionally keeps its trimmed standard output,
    // and returns the exit code, or -1 when the process did not exit normally.
    auto run = [](const QStringList& args, QByteArray* out = nullptr) {
        QProcess p;
        p.start(VELKORA_SIGN_BINARY, args);
        EXPECT_TRUE(p.waitForFinished(30000));
        if (out)
            *out = p.readAllStandardOutput().trimmed();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    QByteArray publicKey;
    ASSERT_EQ(run({"keygen", secret, dir.filePath("maker.pub")}, &publicKey), 0);
    // Masking off the owner's read and write bits must leave nothing, so no group or other
    // permission is set on the secret key.
    EXPECT_EQ(QFile::permissions(secret) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions());
    EXPECT_EQ(readAll(dir.filePath("maker.pub")).trimmed(), publicKey);
    const QByteArray keyBefore = readAll(secret);
    // keygen onto an existing secret key must fail, and the next check proves the key's bytes are
    // unchanged.
    EXPECT_NE(run({"keygen", secret}), 0);
    EXPECT_EQ(readAll(secret), keyBefore);
    QByteArray printed;
    ASSERT_EQ(run({"public", secret}, &printed), 0);
    EXPECT_EQ(printed, publicKey);

    const QString package = dir.filePath("velkora_amd64.deb");
    QFile f(package);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(fileBytes(70000));
    f.close();
    // sign writes the manifest and its signature beside the package as .manifest and
    // .manifest.sig; a client running version 3 accepts them as version 4 with the package's real
    // size and hash.
    ASSERT_EQ(run({"sign", "--key", secret, "--version", "4", package}), 0);
    const release::SignedManifest checked =
        release::CheckSignedManifest(readAll(package + ".manifest"), readAll(package + ".manifest.sig"), publicKey,
                                     "velkora_amd64.deb", 3);
    ASSERT_TRUE(checked.manifest) << checked.failure.toStdString();
    EXPECT_EQ(checked.manifest->version, 4);
    EXPECT_EQ(checked.manifest->size, 70000);
    EXPECT_EQ(checked.manifest->sha256, QCryptographicHash::hash(fileBytes(70000), QCryptographicHash::Sha256));
    // A key file that does not exist makes sign exit with a nonzero code.
    EXPECT_NE(run({"sign", "--key", dir.filePath("missing.key"), "--version", "4", package}), 0);
}
