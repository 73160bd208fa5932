#pragma once

#include <QString>
#include <QStringList>

namespace appserver {

// Where MakeCertificates wrote its files.
struct CertificateFiles {
    QString authority;   // ca.pem: the certificate authority a client trusts (--ca)
    QString chain;       // server.pem: the server's certificate followed by the authority's
    QString privateKey;  // server.key: the server's private key, readable by its owner only
};

// Makes a certificate authority of its own and a server certificate it signs,
// for the reference server's TLS in tests and the demo (a real deployment
// gets its certificate from a public authority). The server certificate
// names "localhost", 127.0.0.1, ::1 and `hosts` (names or addresses). Keys
// are new P-256 keys; the authority's key is thrown away once it has signed.
// Throws with a clear message when a file cannot be written.
CertificateFiles MakeCertificates(const QString& folder, const QStringList& hosts = {});

} // namespace appserver
