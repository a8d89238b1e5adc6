// The bench program: runs every registered figure, or those whose name
// contains the first argument, and prints what each measures. A helper
// entry runs alone, when its exact name is the first argument.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "BenchRegistry.h"

namespace bench {

std::vector<Entry>& entries() {
    static std::vector<Entry> all;
    return all;
}

namespace {
std::vector<std::string>& arguments() {
    static std::vector<std::string> args;
    return args;
}
std::string& self() {
    static std::string path;
    return path;
}
}  // namespace

const std::vector<std::string>& helperArguments() { return arguments(); }
const std::string& selfPath() { return self(); }

}  // namespace bench

int main(int argc, char** argv) {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    bench::self() = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string(argv[0]);
    std::string filter = argc > 1 ? argv[1] : "";
    for (int i = 2; i < argc; ++i) bench::arguments().push_back(argv[i]);
    for (const auto& e : bench::entries()) {
        if (e.helper) {
            if (e.name == filter) e.run();
            continue;
        }
        if (!filter.empty() && e.name.find(filter) == std::string::npos) continue;
        std::printf("== %s\n", e.name.c_str());
        std::fflush(stdout);
        e.run();
        std::fflush(stdout);
    }
    return 0;
}
