/*
 * Makes the test certificates with the app server binary's make-certificates command in temporary
 * folders that live until the process ends, once per run. Certificates also trusts its authority
 * before it first returns.
 */
#include "support/testcertificates.h"

#include "platform/http/trust.h"

#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

namespace testsupport {
namespace {

TestCertificates make(const QString& folder)
{
    QProcess process;
    process.start(QStringLiteral(VELKORA_APPSERVER_BINARY), {"make-certificates", "--dir", folder});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        throw std::runtime_error("make-certificates failed: " + process.readAllStandardError().toStdString());
    return {folder + "/ca.pem", folder + "/server.pem", folder + "/server.key"};
}

} // namespace

const TestCertificates& Certificates()
{
    static QTemporaryDir dir;
    // The lambda runs on the first call only; if it throws, the static stays unmade and the next
    // call tries again.
    static const TestCertificates made = [] {
        TestCertificates files = make(dir.path());
        if (!http::TrustAuthorityFile(files.authority))
            throw std::runtime_error("the test authority cannot be trusted");
        return files;
    }();
    return made;
}

QString OtherAuthority()
{
    static QTemporaryDir dir;
    static const QString authority = make(dir.path()).authority;
    return authority;
}

void TrustTestAuthority()
{
    http::TrustAuthorityFile(Certificates().authority);
}

} // namespace testsupport
