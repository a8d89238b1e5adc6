// The belqorin program: reads its command line and hands the run to the
// engine's application runner (window or scripted) with the game's name,
// window title and save folder and the game's factory, the one call into
// the game. BELQ_LOG=debug lets the debug traces through.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/AppDelegate.h"
#include "base/Log.h"
#include "runner/Application.h"
#include "runner/CommandLine.h"

int main(int argc, char** argv) {
    if (const char* level = std::getenv("BELQ_LOG"); level && std::strcmp(level, "debug") == 0)
        eng::log::setMinLevel(eng::LogLevel::Debug);
    const eng::ProgramIdentity program = AppDelegate::identity();
    auto parsed = eng::CommandLine::parse(argc, argv, eng::CommandLine::Defaults::fromEnvironment(program, BELQ_DEFAULT_ASSETS));
    switch (parsed.action) {
        case eng::CommandLine::Action::Help:
            std::fputs(eng::CommandLine::usage(program).c_str(), stdout);
            return 0;
        case eng::CommandLine::Action::UsageError:
            std::fprintf(stderr, "%s: %s\n", program.name.c_str(), parsed.error.c_str());
            std::fputs(eng::CommandLine::usage(program).c_str(), stderr);
            return 2;
        case eng::CommandLine::Action::Run:
            break;
    }
    return eng::Application(std::move(parsed.options), AppDelegate::gameFactory()).run();
}
