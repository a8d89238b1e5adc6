// The belqorin program. The window and scripted runners are assembled here
// from the engine and the game as they land; for now it only answers --help.

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: belqorin [--headless] [--size WxH] [--save-dir DIR] [--assets DIR] [--seed N]\n"
                        "                [--time EPOCH] [--tz OFFSET] [--ca FILE] [--script FILE | --script-inline \"...\"]\n");
            return 0;
        }
    }
    std::fprintf(stderr, "belqorin: the game cannot run yet: its runner is not built\n");
    return 1;
}
