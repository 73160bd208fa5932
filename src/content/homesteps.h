#pragma once

#include "server/servercall.h"

#include <functional>
#include <memory>
#include <vector>

class HomeContent;
class Session;

// What the steps of one load work with, taken on the main thread when the
// load starts: the steps never touch the session or the window themselves.
// The steps use the clone one after another.
struct HomeLoadInputs {
    CallTarget target;

    static std::shared_ptr<const HomeLoadInputs> Take(const Session& session);
};

// What one step hands to the main thread: the change it makes to the home
// content (none when it has nothing to show), and whether the load goes on.
struct HomeStepResult {
    std::function<void(HomeContent& content)> show;
    // False ends the load's steps: an error the step does not handle itself
    // (told once), or a step that broke off. A default result ends the load.
    bool goOn = false;
};

// One step of a home-content load: its server call, on any thread; pictures
// are decoded there too, so the main thread only shows them.
using HomeStep = HomeStepResult (*)(const HomeLoadInputs& inputs);

namespace homesteps {

HomeStepResult LoadContactLine(const HomeLoadInputs& inputs);
HomeStepResult LoadScrollingText(const HomeLoadInputs& inputs);
HomeStepResult LoadHeaderBanner(const HomeLoadInputs& inputs);
HomeStepResult LoadTopBanner(const HomeLoadInputs& inputs);
HomeStepResult LoadBottomBanner(const HomeLoadInputs& inputs);
HomeStepResult LoadAdvertisementCount(const HomeLoadInputs& inputs);
HomeStepResult LoadBadges(const HomeLoadInputs& inputs);

// The steps in their fixed order.
const std::vector<HomeStep>& All();

} // namespace homesteps
