// One dealer's session through the real windows against the reference server
// behind a simulated internet link (100 ms round trip, 8 Mbit/s down, 2 Mbit/s
// up): the login, the home content, a search, the add-to-basket dialog and the
// addition, the basket tab. Each action is reported with its time, its floor
// (the round trips it needs, with the handshakes of a first connection, plus
// its bytes at the link's rates), the calls the server answered, how many of
// them were EchoString, and the connections it opened.
//
//   velkora-bench-link [--delay-ms 50] [--down-mbit 8] [--up-mbit 2]
#include "linkproxy.h"

#include "app/mainwindow.h"
#include "app/visualstyle.h"
#include "basket/baskettab.h"
#include "catalogue/stocklisttab.h"
#include "basket/addtobasketdialog.h"
#include "content/openingadvertisementdialog.h"
#include "content/homecontent.h"
#include "frame/messagenotices.h"
#include "login/logindialog.h"
#include "login/machineinfo.h"
#include "platform/dataset/clientdataset.h"
#include "platform/format/formatfloat.h"
#include "platform/grid/datagrid.h"
#include "platform/widgets/wholenumberbox.h"
#include "platform/os/processend.h"
#include "server/deployment.h"
#include "support/memorykeyring.h"
#include "support/referenceserver.h"
#include "support/testcertificates.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <functional>

namespace {

struct Action {
    const char* name;
    double roundTrips; // what the action needs at least, handshakes of a first connection included
    // Whether the next action waits for a quiet link; false where the
    // program goes on by itself (the home content follows the login).
    bool thenQuiet = true;
};

struct Measured {
    double seconds = 0;
    double floorSeconds = 0;
    int calls = 0;
    int echoes = 0;
    std::uint64_t connections = 0;
};

// Runs the actions one after another from the event loop: an action's
// trigger may open a modal window (its own loop), so nothing here waits in a
// loop of its own. Each action's figures are what crossed the link and what
// the server answered between its trigger and `done`.
class ActionRun : public QObject {
public:
    struct Step {
        Action action;
        std::function<void()> trigger;
        std::function<bool()> done;
    };

    ActionRun(testsupport::ReferenceServer& server, LinkProxy& link) : m_server(server), m_link(link)
    {
        m_check.setInterval(1);
        QObject::connect(&m_check, &QTimer::timeout, this, [this] { check(); });
    }

    void add(Action action, std::function<void()> trigger, std::function<bool()> done)
    {
        m_steps.push_back({action, std::move(trigger), std::move(done)});
    }

    void start()
    {
        m_check.start();
        next();
    }

private:
    void next()
    {
        if (m_current >= m_steps.size()) {
            m_check.stop();
            QCoreApplication::exit(0); // no window is asked whether it may close
            return;
        }
        m_before = m_link.counters();
        m_callsBefore = int(m_server.calledMethods().size());
        m_finished = false;
        m_clock.start();
        QTimer::singleShot(0, this, [this] { m_steps[m_current].trigger(); });
    }

    void check()
    {
        if (m_finished || m_current >= m_steps.size())
            return;
        const bool timedOut = m_clock.elapsed() > 120000;
        if (!timedOut && !m_steps[m_current].done())
            return;
        m_finished = true;
        const double seconds = timedOut ? -1 : m_clock.nsecsElapsed() / 1e9;
        if (!m_steps[m_current].action.thenQuiet) {
            report(m_steps[m_current].action, seconds);
            ++m_current;
            next();
            return;
        }
        // The server writes its log line as it answers: let the last one
        // arrive. A dealer's next action comes once the link is quiet (what
        // an action still fetches after it shows is its own).
        QTimer::singleShot(200, this, [this, seconds] { waitForQuietLink(seconds, m_link.counters(), 0); });
    }

    void waitForQuietLink(double seconds, LinkProxy::Counters last, int quietChecks)
    {
        const LinkProxy::Counters now = m_link.counters();
        const bool quiet = now.bytesDown == last.bytesDown && now.bytesUp == last.bytesUp;
        if (quiet && quietChecks >= 3) {
            report(m_steps[m_current].action, seconds);
            ++m_current;
            next();
            return;
        }
        QTimer::singleShot(100, this, [this, seconds, now, n = quiet ? quietChecks + 1 : 0] {
            waitForQuietLink(seconds, now, n);
        });
    }

    void report(const Action& action, double seconds)
    {
        const LinkProxy::Counters after = m_link.counters();
        const QStringList calls = m_server.calledMethods().mid(m_callsBefore);
        const LinkShape& shape = m_link.shape();
        const double floorSeconds = action.roundTrips * 2 * shape.oneWay.count() / 1000.0 +
                                    double(after.bytesDown - m_before.bytesDown) * 8 / shape.downBitsPerSecond +
                                    double(after.bytesUp - m_before.bytesUp) * 8 / shape.upBitsPerSecond;
        std::printf("%-28s %7.3f s  floor %6.3f s  %5.2fx  calls %3d  EchoString %2d  new connections %2llu%s\n",
                    action.name, seconds, floorSeconds, seconds / floorSeconds, int(calls.size()),
                    int(calls.count(QStringLiteral("EchoString"))),
                    static_cast<unsigned long long>(after.connections - m_before.connections),
                    seconds < 0 ? "  (did not finish)" : "");
        if (qEnvironmentVariableIsSet("VELKORA_BENCH_CALLS"))
            std::printf("    %s\n", qPrintable(calls.join(QStringLiteral(", "))));
        std::fflush(stdout);
    }

    testsupport::ReferenceServer& m_server;
    LinkProxy& m_link;
    std::vector<Step> m_steps;
    std::size_t m_current = 0;
    bool m_finished = false;
    QTimer m_check;
    QElapsedTimer m_clock;
    LinkProxy::Counters m_before;
    int m_callsBefore = 0;
};

// Answers what a dealer would: the login with the demo password, any
// advertisement or message closed (a message is told on standard error).
int g_advertisementsClosed = 0;

void AnswerModalWindows()
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* login = qobject_cast<LoginDialog*>(modal); login && login->loginButton->isEnabled() && login->passwordBox->text().isEmpty()) {
            login->userNameBox->setText(QStringLiteral("BAYI"));
            login->passwordBox->setText(QStringLiteral("1234"));
            login->loginButton->click();
        } else if (auto* advertisement = qobject_cast<OpeningAdvertisementDialog*>(modal)) {
            advertisement->reject();
            ++g_advertisementsClosed;
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            std::fprintf(stderr, "message: %s\n", qPrintable(box->text()));
            box->accept();
        }
    });
    timer->start();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folders;
    qputenv("XDG_CONFIG_HOME", (folders.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (folders.path() + "/data").toUtf8());
    QApplication app(argc, argv);
    LinkShape shape;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--delay-ms"))
            shape.oneWay = std::chrono::milliseconds(args[i + 1].toInt());
        else if (args[i] == QLatin1String("--down-mbit"))
            shape.downBitsPerSecond = args[i + 1].toDouble() * 1e6;
        else if (args[i] == QLatin1String("--up-mbit"))
            shape.upBitsPerSecond = args[i + 1].toDouble() * 1e6;
    }
    SetCurrentLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    ShowFailuresInMessageBoxes();
    ApplyVisualStyle(QStringLiteral("velkora"));
    keyring::SetKeyring(std::make_shared<testsupport::MemoryKeyring>());
    processend::SetHandler([](int code) { std::fprintf(stderr, "the program would end (%d)\n", code); });

    testsupport::ReferenceServer server;
    server.registerMachine(GetMachineId(), QStringLiteral("BAYI"));
    LinkProxy link(server.port(), shape);
    const QString address = QStringLiteral("https://127.0.0.1:%1/").arg(link.port());
    DeploymentValues& deployment = Deployment();
    deployment.serverHost = QStringLiteral("127.0.0.1");
    deployment.serverPort = link.port();
    deployment.serverEncrypted = true;
    deployment.webSite = deployment.makerWebServer = address;
    std::printf("link: %lld ms one way, %.1f Mbit/s down, %.1f Mbit/s up\n",
                static_cast<long long>(shape.oneWay.count()), shape.downBitsPerSecond / 1e6, shape.upBitsPerSecond / 1e6);

    ActionRun session(server, link);
    AnswerModalWindows();
    MainWindow window;
    bool homeLoaded = false;
    QObject::connect(&window, &MainWindow::homeContentLoaded, [&] { homeLoaded = true; });
    bool loggedIn = false;
    HomeContent* home = nullptr;
    session.add({"login -> main window", 4, false}, [&] {
        window.startUp();
        window.showMaximized();
        loggedIn = true;
        home = window.homeContent();
    }, [&] { return loggedIn; });
    session.add({"home content", 13}, [] {}, [&] {
        return homeLoaded && !home->isLoading() && g_advertisementsClosed > 0;
    });

    StockListTab* stock = nullptr;
    bool searched = false;
    session.add({"search \"fren\"", 1}, [&] {
        stock = window.tabScreen<StockListTab>();
        QObject::connect(stock, &StockListTab::searchFinished, [&] { searched = true; });
        window.findChild<QLineEdit*>(QStringLiteral("searchBox"))->setText(QStringLiteral("FREN"));
        window.findChild<QToolButton*>(QStringLiteral("searchButton"))->click();
    }, [&] { return searched; });

    BasketTab* basket = nullptr;
    int linesBefore = 0;
    AddToBasketDialog* dialog = nullptr;
    bool pictureFetched = false;
    session.add({"add dialog with its picture", 1}, [&] {
        basket = window.tabScreen<BasketTab>();
        linesBefore = basket->dataSet()->recordCount();
        stock->grid()->focusRow(stock->grid()->dataSetRow(0));
        stock->onAddToBasketTriggered();
    }, [&] {
        auto* shown = qobject_cast<AddToBasketDialog*>(QApplication::activeModalWidget());
        if (shown && shown != dialog) {
            dialog = shown;
            QObject::connect(dialog, &AddToBasketDialog::webPictureFetched, [&] { pictureFetched = true; });
        }
        return dialog && dialog->isVisible() && pictureFetched;
    });
    session.add({"add", 2}, [&] {
        if (dialog) {
            dialog->quantityBox->setValue(2);
            dialog->onAddClicked();
        }
    }, [&] { return !QApplication::activeModalWidget() && basket->dataSet()->recordCount() > linesBefore && !basket->isBusy(); });

    bool warned = false;
    session.add({"basket tab", 2}, [&] {
        QObject::connect(basket, &BasketTab::overdueWarningShown, [&] { warned = true; });
        basket->activate();
    }, [&] {
        const auto kinds = window.findChild<QGroupBox*>(QStringLiteral("cargoBox"))->findChildren<QRadioButton*>();
        return warned && !basket->isBusy() && !kinds.isEmpty() && basket->dataSet()->recordCount() > 0;
    });
    session.start();
    return app.exec();
}
