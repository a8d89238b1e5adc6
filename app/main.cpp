// The belqorin program: reads its command line and hands the run to the
// engine's application runner (window or scripted) with the game's
// factory, the one call into the game.

#include <cstdio>

#include "app/AppDelegate.h"
#include "runner/Application.h"
#include "runner/CommandLine.h"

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
    return eng::Application(std::move(parsed.options), AppDelegate::gameFactory()).run();
}
