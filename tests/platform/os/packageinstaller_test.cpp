#include "platform/os/packageinstaller.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Empty executable programs at the given places of a folder.
void makePrograms(const QString& folder, const QStringList& paths)
{
    for (const QString& path : paths) {
        const QString file = QDir(folder).filePath(path);
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

} // namespace

// The desktop's software centre first, then the package manager through
// pkexec, each at its installed place; nothing when neither is there, and
// never what PATH offers in their place (a user's own folder comes first
// there).
TEST(PackageInstaller, InstallersComeFromTheSystemsFoldersOnly)
{
    const QString deb = "/home/bayi/.local/share/velkora/velkora_amd64.deb";
    struct Case {
        QStringList installed; // under the root
        QString chosen;
        QStringList arguments;
    };
    const Case cases[] = {
        {{"usr/bin/gnome-software", "usr/bin/pkexec", "usr/bin/apt-get"}, "usr/bin/gnome-software", {"--local-filename", deb}},
        {{"usr/bin/plasma-discover", "usr/bin/pkexec", "usr/bin/apt-get"}, "usr/bin/plasma-discover", {deb}},
        {{"usr/bin/pkexec", "usr/bin/apt-get"}, "usr/bin/pkexec", {"<apt-get>", "install", "--yes", deb}},
        {{"usr/bin/pkexec"}, "", {}},
        {{"usr/bin/apt-get"}, "", {}},
        {{"usr/local/bin/pkexec", "usr/local/bin/apt-get", "usr/local/bin/gnome-software"}, "", {}},
        {{}, "", {}},
    };
    // Every installer also waits on PATH: it must never be taken from there.
    QTemporaryDir onPath;
    makePrograms(onPath.path(), {"gnome-software", "plasma-discover", "pkexec", "apt-get"});
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", onPath.path().toLocal8Bit());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installed.join(' ').toStdString());
        QTemporaryDir root;
        makePrograms(root.path(), c.installed);
        const auto handover = packageinstaller::HandoverFor(deb, root.path());
        if (c.chosen.isEmpty()) {
            EXPECT_FALSE(handover) << handover->program.toStdString();
            continue;
        }
        ASSERT_TRUE(handover);
        EXPECT_EQ(handover->program, root.filePath(c.chosen));
        QStringList expected = c.arguments;
        expected.replaceInStrings("<apt-get>", root.filePath("usr/bin/apt-get"));
        EXPECT_EQ(handover->arguments, expected);
    }
    qputenv("PATH", savedPath);
}
