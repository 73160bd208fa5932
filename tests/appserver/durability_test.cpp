// A change the server has answered survives the server being killed right after.
#include "platform/dsclient/dsconnection.h"
#include "server/servermethodsclient.h"
#include "support/referenceserver.h"

#include <gtest/gtest.h>

namespace {

// The dealer's login record, as the client gets it at its start; the
// connection keeps the session.
std::optional<TSonucBilgisi> Login(dsclient::DSConnection& connection, const QString& machine)
{
    ServerMethodsClient proxy(connection);
    return proxy.GirisDogrula(machine, "BAYI", "1234");
}

int BasketLines(dsclient::DSConnection& connection, int carino)
{
    ServerMethodsClient proxy(connection);
    return proxy.SepetVer2(carino).rowCount();
}

} // namespace

TEST(ReferenceServerDurability, AnsweredChangesSurviveAKill)
{
    testsupport::ReferenceServer server;
    dsclient::DSConnection connection;
    connection.setHostName("127.0.0.1");
    connection.setPort(QString::number(server.port()));

    server.registerMachine("DURABILITY", "BAYI");
    const std::optional<TSonucBilgisi> login = Login(connection, "DURABILITY");
    ASSERT_TRUE(login && login->Varmi());
    const int carino = login->CARINO();
    const int before = BasketLines(connection, carino);
    for (int i = 1; i <= 3; ++i) {
        {
            ServerMethodsClient proxy(connection);
            ASSERT_EQ(proxy.SepetEkle2(CopyLoginRecord(*login), carino, 10 + i, "", "Parça", 1, 20, 100, 0, 1, 0, 0, 0, 0),
                      1);
        }
        connection.close();
        server.kill();
        server.start();
        EXPECT_EQ(BasketLines(connection, carino), before + i);
        connection.close();
    }
}
