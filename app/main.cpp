// The belqorin program: reads its command line and hands the run to the
// engine's application runner (window or headless script) with the game's
// factory (the game's wiring, built by AppDelegate).

#include <cstdio>

#include "runner/Application.h"
#include "runner/CommandLine.h"
#include "shell/AppDelegate.h"

namespace {

// The call that builds the game into the running scene.
eng::GameFactory gameFactory() { return AppDelegate::gameFactory(); }

}  // namespace

int main(int argc, char** argv) {
    auto parsed = eng::CommandLine::parse(argc, argv, eng::CommandLine::Defaults::fromEnvironment(BELQ_DEFAULT_ASSETS));
    switch (parsed.action) {
        case eng::CommandLine::Action::Help:
            std::fputs(eng::CommandLine::usage().c_str(), stdout);
            return 0;
        case eng::CommandLine::Action::UsageError:
            std::fprintf(stderr, "belqorin: %s\n", parsed.error.c_str());
            std::fputs(eng::CommandLine::usage().c_str(), stderr);
            return 2;
        case eng::CommandLine::Action::Run:
            break;
    }
    eng::GameFactory factory = gameFactory();
    if (!factory) {
        std::fprintf(stderr, "belqorin: the game cannot run yet: its scenes are not built\n");
        return 1;
    }
    return eng::Application(std::move(parsed.options), std::move(factory)).run();
}
