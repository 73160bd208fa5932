#pragma once

#include "platform/dsclient/dsconnection.h"
#include "server/baglantiu.h"

#include <QPointer>

#include <atomic>
#include <memory>

class HomeContent;
class Session;

// What the steps of one load work with, taken on the main thread when the
// load starts: the steps never touch the session or the window themselves.
struct HomeLoadInputs {
    std::unique_ptr<dsclient::DSConnection> connection;
    TSonucBilgisi bilgi;
    std::shared_ptr<std::atomic<int>> acilisadet;

    static std::shared_ptr<HomeLoadInputs> Take(Session& session, std::shared_ptr<std::atomic<int>> acilisadet);
};

// The steps of a home-content load, on any thread: the server call on a clone
// of the connection, then the result handed to the main thread while the
// caller waits. A window that is gone by then gets nothing.
class HomeSteps {
public:
    HomeSteps(std::shared_ptr<HomeLoadInputs> inputs, HomeContent* content);

    // The steps in their fixed order.
    void runAll();

    void AnaBilgiAl();
    void LoadScrollingText();
    void BannerREsimAl();
    void BannerREsimAlUst();
    void BannerREsimAlAlt();
    void AcilisReklamAdetAl();
    void BalonYaz();

private:
    template <class Change>
    void onMainThread(const Change& change);

    std::shared_ptr<HomeLoadInputs> m_inputs;
    QPointer<HomeContent> m_content;
};
