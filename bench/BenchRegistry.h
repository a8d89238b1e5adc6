#pragma once
// The bench program's list of figures: each bench file registers named
// functions that print their own figures; bench_main runs them all (or
// those whose name contains the first argument). A helper entry, one that a
// figure runs in a child process of the bench (under callgrind, or as the
// bare program beside the game), runs only when named exactly, with the
// arguments after its name. Process-wide, filled by static registration
// before main.

#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Entry {
    std::string name;
    std::function<void()> run;
    bool helper = false;  // run only when named exactly
};

// Every registered entry, in registration order.
std::vector<Entry>& entries();

// The arguments after a helper entry's name.
const std::vector<std::string>& helperArguments();

// The path of the running bench program (to run itself as a child).
const std::string& selfPath();

// Registers an entry at static-initialisation time.
struct Register {
    Register(std::string name, std::function<void()> run) { entries().push_back({std::move(name), std::move(run)}); }
};

// Registers a helper entry at static-initialisation time.
struct RegisterHelper {
    RegisterHelper(std::string name, std::function<void()> run) {
        entries().push_back({std::move(name), std::move(run), true});
    }
};

}  // namespace bench
