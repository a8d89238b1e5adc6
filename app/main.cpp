// The belqorin program. The window and scripted runners are assembled here
// from the engine and the game as they land; for now it reads its command
// line and answers --help.

#include <cstdio>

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
    std::fprintf(stderr, "belqorin: the game cannot run yet: its runner is not built\n");
    return 1;
}
