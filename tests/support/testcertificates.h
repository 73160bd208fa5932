#pragma once

#include <QString>

namespace testsupport {

// A certificate authority and a server certificate for 127.0.0.1 and
// localhost, made once per test run by the reference server's own command
// (make-certificates) in a temporary folder. Asking for them also makes the
// process trust the authority for every https connection, as the client's
// --ca does.
struct TestCertificates {
    QString authority;  // ca.pem
    QString chain;      // server.pem
    QString privateKey; // server.key
};
const TestCertificates& Certificates();

// Another authority of its own: a client that trusts it refuses the servers
// of the tests.
QString OtherAuthority();

// Trusts the test authority again (after a test trusted another).
void TrustTestAuthority();

} // namespace testsupport
