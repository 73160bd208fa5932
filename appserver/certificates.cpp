/*
 * Builds a small TLS trust chain with OpenSSL and writes it as PEM files. MakeCertificates makes a
 * self-signed authority and then a server certificate issued by it. Both start in newCertificate,
 * get their remaining extensions through addExtension and are signed last, since an extension
 * added after signing would not be covered by the signature. pemOf turns certificates and keys
 * into text, and writeFile stores it, the private key with owner-only permissions. Keys and
 * certificates sit in unique_ptr types whose deleters call the matching OpenSSL free function, so
 * they are released even when fail throws.
 */
#include "certificates.h"

#include <QDir>
#include <QFile>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>
#include <string>

#include <arpa/inet.h>

namespace appserver {
namespace {

template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Freer<X509, X509_free>>;
using Memory = std::unique_ptr<BIO, Freer<BIO, BIO_free_all>>;

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error("certificates: " + what);
}

Key newKey()
{
    // EVP_EC_gen makes an elliptic-curve key on the named curve; a null result is the failure
    // checked here.
    Key key(EVP_EC_gen("P-256"));
    if (!key)
        fail("no key could be made");
    return key;
}

void addExtension(X509* certificate, X509* issuer, int nid, const std::string& value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    // The value is an OpenSSL extension configuration string such as "hash" or "critical,CA:TRUE";
    // the context gives it the issuer and subject it refers to. X509_add_ext stores a copy, so the
    // local extension is freed right after.
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (!extension)
        fail("bad extension " + value);
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// An unsigned certificate for `subjectKey` named `commonName`, issued by
// `issuer` (itself when null), valid from a day ago for `days`.
Certificate newCertificate(EVP_PKEY* subjectKey, const std::string& commonName, X509* issuer, long days)
{
    Certificate certificate(X509_new());
    X509* c = certificate.get();
    X509_set_version(c, 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit of the first of the 16 random bytes keeps the serial a positive
    // integer.
    serial[0] &= 0x7f; // positive
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(c));
    BN_free(number);
    // Starting a day in the past lets a client whose clock lags by up to a day still accept the
    // certificate; with days 825 it ends 825 days from now.
    X509_gmtime_adj(X509_getm_notBefore(c), -24L * 3600);
    X509_gmtime_adj(X509_getm_notAfter(c), days * 24L * 3600);
    X509_set_pubkey(c, subjectKey);
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Velkora B2B test"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : c;
    addExtension(c, signer, NID_subject_key_identifier, "hash");
    addExtension(c, signer, NID_authority_key_identifier, "keyid:always");
    return certificate;
}

void sign(X509* certificate, EVP_PKEY* key)
{
    if (X509_sign(certificate, key, EVP_sha256()) <= 0)
        fail("the certificate could not be signed");
}

std::string pemOf(X509* certificate)
{
    Memory out(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(out.get(), certificate);
    char* data = nullptr;
    // BIO_get_mem_data points into the BIO's own buffer, so the text is copied into the string
    // before the BIO is freed.
    const long size = BIO_get_mem_data(out.get(), &data);
    return std::string(data, size_t(size));
}

std::string pemOf(EVP_PKEY* key)
{
    Memory out(BIO_new(BIO_s_mem()));
    // The key is written with no cipher and no passphrase, so server.key holds it in the clear.
    PEM_write_bio_PrivateKey(out.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(out.get(), &data);
    return std::string(data, size_t(size));
}

void writeFile(const QString& path, const std::string& text, bool secret)
{
    QFile file(path);
    // A private key is never readable by others, not even for a moment.
    if (secret)
        QFile::remove(path);
    // Truncating an existing file would keep its old permissions; for a secret the file was
    // removed above, so the permissions set next are the only ones it has.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
    if (secret)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size()))
        fail("cannot write " + path.toStdString());
}

bool isAddress(const QString& host)
{
    const QByteArray text = host.toLatin1();
    unsigned char buffer[16];
    // A host that parses as IPv4 or IPv6 becomes an IP entry, anything else a DNS entry; the
    // 16-byte buffer holds either form.
    return inet_pton(AF_INET, text.constData(), buffer) == 1 || inet_pton(AF_INET6, text.constData(), buffer) == 1;
}

} // namespace

CertificateFiles MakeCertificates(const QString& folder, const QStringList& hosts)
{
    if (!QDir().mkpath(folder))
        fail("cannot make the folder " + folder.toStdString());

    const Key authorityKey = newKey();
    Certificate authority = newCertificate(authorityKey.get(), "Velkora B2B test CA", nullptr, 3650);
    // pathlen:0 lets this authority sign end-entity certificates only, not further authorities.
    addExtension(authority.get(), authority.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    addExtension(authority.get(), authority.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    sign(authority.get(), authorityKey.get());

    const Key serverKey = newKey();
    Certificate server = newCertificate(serverKey.get(), "localhost", authority.get(), 825);
    QStringList names{QStringLiteral("DNS:localhost"), QStringLiteral("IP:127.0.0.1"), QStringLiteral("IP:::1")};
    for (const QString& host : hosts) {
        const QString entry = (isAddress(host) ? QStringLiteral("IP:") : QStringLiteral("DNS:")) + host;
        if (!names.contains(entry))
            names << entry;
    }
    addExtension(server.get(), authority.get(), NID_subject_alt_name, names.join(',').toStdString());
    addExtension(server.get(), authority.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(server.get(), authority.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment");
    addExtension(server.get(), authority.get(), NID_ext_key_usage, "serverAuth");
    sign(server.get(), authorityKey.get());

    const QDir dir(folder);
    CertificateFiles files{dir.filePath(QStringLiteral("ca.pem")), dir.filePath(QStringLiteral("server.pem")),
                           dir.filePath(QStringLiteral("server.key"))};
    writeFile(files.authority, pemOf(authority.get()), false);
    writeFile(files.chain, pemOf(server.get()) + pemOf(authority.get()), false);
    writeFile(files.privateKey, pemOf(serverKey.get()), true);
    return files;
}

} // namespace appserver
