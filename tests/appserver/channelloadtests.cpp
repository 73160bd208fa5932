#include "runningserver.h"

#include "callbackhub.h"
#include "commands.h"
#include "serverstate.h"

#include <QElapsedTimer>

#include <atomic>
#include <future>
#include <algorithm>
#include <mutex>

using namespace testkit;

namespace {

// One long poll on the channel as the client makes it, with its login's session.
QJsonValue poll(int port, const std::string& callbackId, const std::string& token, const std::string& session)
{
    httplib::Client http("127.0.0.1", port);
    // Sixty seconds is longer than the 30 s the test waits on each future, so the client does not
    // drop a held poll first.
    http.set_read_timeout(60);
    auto res = http.Post(("/datasnap/rest/DSAdmin/ConsumeClientChannel/Morvilo/MorviloId/" + callbackId + "//" + token).c_str(),
                         httplib::Headers{{"Pragma", "dssession=" + session}}, R"({"_parameters":[""]})",
                         "application/json");
    // The marker string has no broadcast field, so a lost answer fails the caller's comparison
    // instead of crashing it.
    if (!res)
        return QJsonValue("<no answer>");
    // Only result[0] is returned; an unparsable body or an empty array yields an undefined value,
    // which also fails the later checks.
    return QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object().value("result").toArray().at(0);
}

TEST(AppServerChannel, ABroadcastReachesEveryClientSharingTheManagerId)
{
    RunningServer s;
    Caller login(s.port());
    LoginOf(s, 3, login);
    const std::string session = login.session();
    // Both polls share one session but carry different tokens, so the hub counts them as two
    // clients; the futures are declared after s, so their destructors, which wait for the async
    // tasks, run before the server is torn down.
    auto first = std::async(std::launch::async, [&] { return poll(s.port(), "Morvilo", "token-1", session); });
    auto second = std::async(std::launch::async, [&] { return poll(s.port(), "Morvilo", "token-2", session); });
    // Both are registered once their polls are held.
    for (int i = 0; i < 200 && s.server().state().callbacks().clientCount() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(s.server().state().callbacks().clientCount(), 2);
    // SendNotify returns how many clients the message reached, here both held polls.
    EXPECT_EQ(appserver::SendNotify(s.port(), "yenile"), 2);
    for (auto* f : {&first, &second}) {
        ASSERT_EQ(f->wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_EQ(f->get().toObject().value("broadcast").toArray().at(0).toString(), "yenile");
    }
    // A message sent between two polls waits for the next one.
    EXPECT_EQ(appserver::SendNotify(s.port(), "ikinci"), 2);
    // This poll names an empty callback id and the first token; the message queued with no poll
    // open is delivered to it.
    EXPECT_EQ(poll(s.port(), "", "token-1", session).toObject().value("broadcast").toArray().at(0).toString(), "ikinci");
}

TEST(AppServerLoad, EightClientsMixingReadsAndBasketChanges)
{
    RunningServer s;
    // Each client makes 1 + 25 × 4 = 101 calls, so 808 in all.
    constexpr int kClients = 8, kRounds = 25;
    std::atomic<int> errors{0}, calls{0};
    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<Caller>> callers;
    std::vector<QJsonObject> logins;
    for (int c = 0; c < kClients; ++c) {
        callers.push_back(std::make_unique<Caller>(s.port()));
        // Customers 10 to 17, one per caller, logged in one after another.
        logins.push_back(LoginOf(s, 10 + c, *callers.back()));
    }
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        // Both vectors are complete before any thread starts, so no reallocation happens while
        // threads index them; c is captured by value.
        clients.emplace_back([&, c] {
            Caller& call = *callers[size_t(c)];
            const int carino = 10 + c;
            const QJsonObject& login = logins[size_t(c)];
            // A call counts as an error whenever its answer lacks a result key, including error
            // answers.
            auto ok = [&](const QJsonObject& a) {
                ++calls;
                if (!a.contains("result"))
                    ++errors;
            };
            ok(call.answer("SepetHepsiniSil", {login}));
            for (int r = 0; r < kRounds; ++r) {
                // The stock number is 1 + (c × 25 + r) % 2400, which runs from 1 to 200 here
                // without repeating, so every add makes a new basket line.
                ok(call.answer("SepetEkle2", {login, carino, 1 + (c * kRounds + r) % 2400, "VK", "Parça",
                                              1.0 + r % 3, 20.0, 10.0, 0.0, 1, 0, 0.0, 0.0, 0.0}));
                ok(call.answer("StokAraGetir", {r % 2 ? "FILTRE" : "AMORTISOR", login}));
                ok(call.answer("SepetVer2", {carino}));
                ok(call.answer("OncekiSiparisler", {carino}));
            }
        });
    }
    for (auto& t : clients)
        t.join();
    const double seconds = timer.elapsed() / 1000.0;
    std::printf("load: %d calls in %.2f s, %.0f calls per second\n", calls.load(), seconds, calls / seconds);
    EXPECT_EQ(errors.load(), 0);
    Caller check(s.port());
    LoginAs(s, "SATICI2", check);
    // Every basket was emptied first and got 25 distinct items, so each must hold exactly kRounds
    // lines.
    for (int c = 0; c < kClients; ++c)
        EXPECT_EQ(check.table("SepetVer2", {10 + c}).rowCount(), kRounds) << "customer " << 10 + c;
}

} // namespace
