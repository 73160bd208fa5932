/*
 * Checks how applyOverrides changes the shared settings behind Deployment() from command-line
 * options and VELKORA_* environment variables, and what it derives from them. Options beat the
 * environment, and a host given alone keeps the environment's port. Any bad value fails the whole
 * call with a message and leaves every setting as it was.
 */
#include "server/deployment.h"

#include <gtest/gtest.h>

namespace {

class Overrides : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const char* v : {"VELKORA_SERVER", "VELKORA_WEB", "VELKORA_MAKER", "VELKORA_LOCALE"})
            qunsetenv(v);
        // Deployment() is assigned to, so it is state shared by all tests; resetting it here and
        // unsetting the variables keeps one test's overrides out of the next.
        Deployment() = DeploymentValues();
    }
};

TEST_F(Overrides, OptionsPointTheClientElsewhere)
{
    ASSERT_TRUE(applyOverrides({"velkora", "--server", "127.0.0.1:18090", "--web=http://localhost:18091/site",
                                "--maker", "http://localhost:18091/", "--locale", "en_US", "--other", "x"}));
    const DeploymentValues& d = Deployment();
    EXPECT_EQ(d.serverHost, "127.0.0.1");
    EXPECT_EQ(d.serverPort, 18090);
    // A web address without a trailing slash gains one, so "/site" becomes "/site/".
    EXPECT_EQ(d.webSite, "http://localhost:18091/site/");
    // The echo and download addresses hang off the --maker address, not the web site's "/site/"
    // path.
    EXPECT_EQ(d.addressEchoUrl(), "http://localhost:18091/ip.php");
    // The new version: the package on Linux, the set-up program on Windows.
    EXPECT_EQ(d.setupDownloadUrl(), "http://localhost:18091/deb/velkora_amd64.deb");
    DeploymentValues windows = d;
    windows.updateKind = DeploymentValues::UpdateKind::SetupProgram;
    EXPECT_EQ(windows.setupDownloadUrl(), "http://localhost:18091/exe/VelkoraSetup.exe");
    EXPECT_EQ(d.locale, "en_US");
}

TEST_F(Overrides, OptionsWinOverEnvironmentAndHostAloneKeepsPort)
{
    qputenv("VELKORA_SERVER", "env-host:7000");
    qputenv("VELKORA_WEB", "https://env.example/");
    // Only the host comes from the option, so port 7000 survives from VELKORA_SERVER, and
    // VELKORA_WEB still applies.
    ASSERT_TRUE(applyOverrides({"--server=opt-host"}));
    EXPECT_EQ(Deployment().serverHost, "opt-host");
    EXPECT_EQ(Deployment().serverPort, 7000);
    EXPECT_EQ(Deployment().webSite, "https://env.example/");
}

TEST_F(Overrides, BadValuesChangeNothingAndSayWhy)
{
    // Each list holds one bad value: a port above 65535, a non-numeric port, a non-HTTP scheme, an
    // option without its value, or an empty server. The valid --web in the first list must not be
    // applied either.
    for (const QStringList& args : {QStringList{"--web", "https://ok.example/", "--server", "host:99999"},
                                    QStringList{"--server", "host:abc"}, QStringList{"--web", "ftp://x/"},
                                    QStringList{"--maker"}, QStringList{"--server", ""}}) {
        QString error;
        EXPECT_FALSE(applyOverrides(args, &error)) << args.join(' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(Deployment().webSite, DeploymentValues().webSite);
        // 9090 is the default port, left in place despite the rejected "host:99999".
        EXPECT_EQ(Deployment().serverPort, 9090);
    }
}

} // namespace
