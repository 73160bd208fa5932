/*
 * Keeps the certificate authorities added from a PEM file in a process-wide list, and builds on
 * demand one OpenSSL store that joins them to the system's default certificate paths. One mutex
 * guards both the list and the store. Trusting a new file or forgetting the authorities replaces
 * the list and drops the store, so the next TLS context set up gets a rebuilt store; contexts that
 * already hold the old store keep it by reference. A separate check verifies a DER chain against
 * the added authorities alone.
 */
#include "platform/http/trust.h"

#include <QFile>

#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <memory>
#include <mutex>
#include <vector>

namespace http {
namespace {

struct CertificateFree {
    void operator()(X509* c) const { X509_free(c); }
};
using Certificate = std::unique_ptr<X509, CertificateFree>;

// Every reader and writer of Authorities and SharedStore takes this one lock, so a store is never
// built from a list being replaced.
std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

std::vector<Certificate>& Authorities()
{
    static std::vector<Certificate> authorities;
    return authorities;
}

struct StoreFree {
    void operator()(X509_STORE* s) const { X509_STORE_free(s); }
};
using Store = std::unique_ptr<X509_STORE, StoreFree>;

// The store every new TLS connection verifies with: the system's
// authorities, looked up in its certificate folder by name as they are
// needed (not the whole bundle read for each connection), and the trusted
// ones. Made again when those change.
Store& SharedStore()
{
    static Store store;
    return store;
}

// Must run with Lock held; after a reset the store is built again here, so a change of authorities
// takes effect at the next connection.
X509_STORE* StoreLocked()
{
    Store& store = SharedStore();
    if (!store) {
        store.reset(X509_STORE_new());
        X509_STORE_set_default_paths(store.get());
        for (const Certificate& c : Authorities())
            X509_STORE_add_cert(store.get(), c.get());
    }
    return store.get();
}

} // namespace

bool TrustAuthorityFile(const QString& file, QString* error)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    const QByteArray pem = in.readAll();
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), &BIO_free);
    // Certificates are read in order until PEM_read_bio_X509 fails, so text after the last
    // readable certificate is ignored.
    std::vector<Certificate> read;
    while (X509* c = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr))
        read.emplace_back(c);
    if (read.empty()) {
        if (error)
            *error = QStringLiteral("no certificate in %1").arg(file);
        return false;
    }
    // The list is replaced only after at least one certificate was read, so a bad file leaves the
    // earlier trust in place.
    std::lock_guard lock(Lock());
    Authorities() = std::move(read);
    SharedStore().reset();
    return true;
}

void ForgetTrustedAuthorities()
{
    std::lock_guard lock(Lock());
    Authorities().clear();
    SharedStore().reset();
}

bool VouchedForByTrustedAuthority(const QList<QByteArray>& chain, const QString& host)
{
    if (chain.isEmpty())
        return false;
    std::vector<Certificate> parsed;
    for (const QByteArray& der : chain) {
        const unsigned char* data = reinterpret_cast<const unsigned char*>(der.constData());
        X509* c = d2i_X509(nullptr, &data, long(der.size()));
        if (!c)
            return false;
        parsed.emplace_back(c);
    }
    // This store holds only the added authorities, not the system paths, so a chain the system
    // alone vouches for gives false.
    std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), &X509_STORE_free);
    {
        std::lock_guard lock(Lock());
        if (Authorities().empty())
            return false;
        for (const Certificate& c : Authorities())
            X509_STORE_add_cert(store.get(), c.get());
    }
    const auto freeStack = [](STACK_OF(X509)* stack) { sk_X509_free(stack); };
    std::unique_ptr<STACK_OF(X509), decltype(freeStack)> untrusted(sk_X509_new_null(), freeStack);
    // Element 0 is the server's certificate and the rest are untrusted intermediates; the stack
    // does not free them, because parsed still owns them.
    for (size_t i = 1; i < parsed.size(); ++i)
        sk_X509_push(untrusted.get(), parsed[i].get());
    std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> context(X509_STORE_CTX_new(),
                                                                            &X509_STORE_CTX_free);
    if (X509_STORE_CTX_init(context.get(), store.get(), parsed.front().get(), untrusted.get()) != 1)
        return false;
    X509_VERIFY_PARAM* parameters = X509_STORE_CTX_get0_param(context.get());
    const QByteArray name = host.toUtf8();
    // An address is checked as an address, a name as a name.
    if (X509_VERIFY_PARAM_set1_ip_asc(parameters, name.constData()) != 1)
        X509_VERIFY_PARAM_set1_host(parameters, name.constData(), size_t(name.size()));
    return X509_verify_cert(context.get()) == 1;
}

// Every new connection's context gets the same shared store, which is built here if it is missing.
void AddTrustedAuthorities(void* sslContext)
{
    std::lock_guard lock(Lock());
    // Shared by reference: the context holds the store as long as it needs it.
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), StoreLocked());
}

} // namespace http
