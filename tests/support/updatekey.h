#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// The test run's release signing key, made once per run in a temporary
// folder: the reference servers sign their set-up files' manifests with it,
// and a test that updates gives its public half to the client.
struct TestUpdateKey {
    QByteArray publicKey; // base64 text, as the deployment value
    QByteArray secretKey; // raw
    QString secretKeyFile;
};
const TestUpdateKey& UpdateKey();

} // namespace testsupport
