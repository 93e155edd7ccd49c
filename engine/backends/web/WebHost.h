#pragma once
// Carries the game's host requests to the page's JavaScript host (web/host.js,
// `window.shyglimpseHost.request`), which keeps them in `window.shyglimpse.hostRequests`,
// shares, opens the maker's page, shows the player's progress and answers the questions.

namespace engine {

class WebHost {
public:
    // Installs the engine's host handler (see HostChannel.h) for the rest of the run.
    static void install();
};

} // namespace engine
