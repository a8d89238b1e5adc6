// Fuzzes the command line: the input's NUL-separated pieces are the
// arguments after the program's name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "runner/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    // Element 0 stands for the program's name and stays empty unless bytes precede the first NUL,
    // as pieces are appended from there on. Input a, NUL, b gives the two elements a and b, and a
    // trailing NUL adds an empty one.
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    eng::CommandLine::Defaults defaults;
    defaults.assetsDir = "/assets";
    defaults.home = "/home/player";
    const eng::CommandLine::Result r = eng::CommandLine::parse(args, defaults);
    if (r.action == eng::CommandLine::Action::Run) (void)eng::CommandLine::defaultSaveDir(defaults);
    // Each piece also goes straight to the value parsers, whatever the full parse made of it.
    for (const std::string& a : args) {
        int w = 0, h = 0;
        (void)eng::CommandLine::parseInteger(a);
        (void)eng::CommandLine::parseSize(a, &w, &h);
        (void)eng::CommandLine::parseTimeZone(a);
    }
    return 0;
}
