#include "platform/os/packageinstaller.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// PATH holding only the named (empty, executable) programs.
class ProgramsOnPath {
public:
    explicit ProgramsOnPath(const QStringList& programs) : m_saved(qgetenv("PATH"))
    {
        for (const QString& name : programs) {
            QFile f(m_dir.filePath(name));
            f.open(QIODevice::WriteOnly);
            f.write("#!/bin/sh\n");
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", m_dir.path().toLocal8Bit());
    }
    ~ProgramsOnPath() { qputenv("PATH", m_saved); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
};

} // namespace

// The desktop's software centre first, then the package manager through
// pkexec; nothing when neither is there.
TEST(PackageInstaller, TheSoftwareCentreComesBeforeThePackageManager)
{
    const QString deb = "/home/bayi/.local/share/velkora/velkora_amd64.deb";
    struct Case {
        QStringList programs;
        QString chosen;
        QStringList arguments;
    };
    const Case cases[] = {
        {{"gnome-software", "pkexec", "apt-get"}, "gnome-software", {"--local-filename", deb}},
        {{"plasma-discover", "pkexec", "apt-get"}, "plasma-discover", {deb}},
        {{"pkexec", "apt-get"}, "pkexec", {"<apt-get>", "install", "--yes", deb}},
        {{"pkexec"}, "", {}},
        {{"apt-get"}, "", {}},
        {{}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.programs.join(' ').toStdString());
        ProgramsOnPath path(c.programs);
        const auto handover = packageinstaller::HandoverFor(deb);
        if (c.chosen.isEmpty()) {
            EXPECT_FALSE(handover);
            continue;
        }
        ASSERT_TRUE(handover);
        EXPECT_EQ(handover->program, path.path(c.chosen));
        QStringList expected = c.arguments;
        expected.replaceInStrings("<apt-get>", path.path("apt-get"));
        EXPECT_EQ(handover->arguments, expected);
    }
}
