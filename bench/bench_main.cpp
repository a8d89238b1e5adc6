// The bench program: runs every registered figure, or those whose name
// contains the first argument, and prints what each measures.

#include <cstdio>
#include <string>

#include "BenchRegistry.h"

namespace bench {

std::vector<Entry>& entries() {
    static std::vector<Entry> all;
    return all;
}

}  // namespace bench

int main(int argc, char** argv) {
    std::string filter = argc > 1 ? argv[1] : "";
    for (const auto& e : bench::entries()) {
        if (!filter.empty() && e.name.find(filter) == std::string::npos) continue;
        std::printf("== %s\n", e.name.c_str());
        e.run();
    }
    return 0;
}
