/*
 * Makes one release signing key pair on the first call and writes the secret half, as text
 * followed by a newline, into a temporary file. Later calls get the same public text, raw secret
 * and file path.
 */
#include "support/updatekey.h"

#include "platform/release/releasemanifest.h"

#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace testsupport {

const TestUpdateKey& UpdateKey()
{
    static QTemporaryDir dir;
    static const TestUpdateKey key = [] {
        const release::KeyPair pair = release::GenerateKeyPair();
        TestUpdateKey made{release::ToText(pair.publicKey), pair.secretKey, dir.path() + "/update.key"};
        QFile file(made.secretKeyFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(release::ToText(pair.secretKey) + '\n') < 0)
            throw std::runtime_error("cannot write the test run's update key");
        return made;
    }();
    return key;
}

} // namespace testsupport
