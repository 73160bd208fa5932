#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Which certificate authorities vouch for an https peer: the system's, and
// the one the deployment adds (--ca, VELKORA_CA), for every https connection
// of the process.
namespace http {

// Trusts the certificate authorities of a PEM file beside the system's
// (the last file given replaces the one before). False, with the reason in
// `error`, when the file cannot be read or holds no certificate.
bool TrustAuthorityFile(const QString& file, QString* error = nullptr);

// Back to the system's authorities alone.
void ForgetTrustedAuthorities();

// True when one of the authorities trusted beside the system's vouches for
// the certificate chain (DER, the server's own first) and it names `host`:
// for a peer whose TLS is not libcurl's (the embedded browser).
bool VouchedForByTrustedAuthority(const QList<QByteArray>& chain, const QString& host);

// Gives a TLS context being set up (an OpenSSL SSL_CTX) the authorities to
// verify with: the system's and the trusted ones. Called by the client for
// every new connection.
void AddTrustedAuthorities(void* sslContext);

} // namespace http
