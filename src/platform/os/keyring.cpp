#include "platform/os/keyring.h"

#include "platform/os/seam.h"

#include <qt6keychain/keychain.h>

#include <QPointer>

namespace keyring {
namespace {

// Entries are kept under the program's id, one per user name.
const QString kService = QStringLiteral("tr.com.velkora.b2b");

// A QtKeychain job that deletes itself once it has answered.
template <class Job>
Job* NewJob(const QString& user)
{
    auto* job = new Job(kService);
    job->setAutoDelete(true);
    job->setKey(user);
    job->setInsecureFallback(false); // never a file in place of the keyring
    return job;
}

bool Unavailable(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented;
}

class DesktopKeyring final : public Keyring {
public:
    void read(const QString& user, QObject* context, std::function<void(Read)> done) override
    {
        auto* job = NewJob<QKeychain::ReadPasswordJob>(user);
        QObject::connect(job, &QKeychain::Job::finished, context, [job, done](QKeychain::Job*) {
            Read answer;
            answer.available = !Unavailable(job->error());
            if (job->error() == QKeychain::NoError)
                answer.password = job->textData();
            done(answer);
        });
        job->start();
    }

    void write(const QString& user, const QString& password, QObject* context,
               std::function<void(bool)> done) override
    {
        auto* job = NewJob<QKeychain::WritePasswordJob>(user);
        job->setTextData(password);
        QObject::connect(job, &QKeychain::Job::finished, context,
                         [job, done](QKeychain::Job*) { done(job->error() == QKeychain::NoError); });
        job->start();
    }

    void remove(const QString& user) override { NewJob<QKeychain::DeletePasswordJob>(user)->start(); }
};

Seam<std::shared_ptr<Keyring>>& Replacement()
{
    static Seam<std::shared_ptr<Keyring>> seam;
    return seam;
}

} // namespace

Keyring& Current()
{
    // A replacement stays alive while the test that set it runs.
    if (const std::shared_ptr<Keyring> replacement = Replacement().get())
        return *replacement;
    static DesktopKeyring desktop;
    return desktop;
}

void SetKeyring(std::shared_ptr<Keyring> replacement)
{
    Replacement().set(std::move(replacement));
}

} // namespace keyring
