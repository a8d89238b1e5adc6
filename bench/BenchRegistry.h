#pragma once
// The bench program's list of figures: each bench file registers named
// functions that print their own figures; bench_main runs them all (or
// those whose name contains the first argument). Process-wide, filled by
// static registration before main.

#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Entry {
    std::string name;
    std::function<void()> run;
};

// Every registered entry, in registration order.
std::vector<Entry>& entries();

// Registers an entry at static-initialisation time.
struct Register {
    Register(std::string name, std::function<void()> run) { entries().push_back({std::move(name), std::move(run)}); }
};

}  // namespace bench
