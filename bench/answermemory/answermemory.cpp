// Peak memory of one large answer through the client's proxy: run under
// `/usr/bin/time -v` against a server that answers with a big table (or with
// an endless or oversized body) and read "Maximum resident set size".
//
//   velkora-answermemory PORT
//
// Calls YenilerVer2 on 127.0.0.1:PORT and prints the rows decoded or the error.
#include "platform/dataset/datatable.h"
#include "platform/dsclient/dsconnection.h"
#include "server/servermethodsclient.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: velkora-answermemory PORT\n");
        return 2;
    }
    dsclient::DSConnection connection;
    connection.setHostName(QStringLiteral("127.0.0.1"));
    connection.setPort(QString::fromLatin1(argv[1]));
    QElapsedTimer clock;
    clock.start();
    try {
        ServerMethodsClient proxy(connection);
        const DataTable table = proxy.YenilerVer2(1);
        std::printf("%d rows in %lld ms\n", table.rowCount(), clock.elapsed());
        return 0;
    } catch (const std::exception& e) {
        std::printf("refused after %lld ms: %s\n", clock.elapsed(), e.what());
        return 1;
    }
}
