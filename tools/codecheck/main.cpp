// codecheck: the named-code rules of CodeRules.h over every source file of
// Classes/ (the code homes themselves are where the numbers belong). Prints
// one line per finding and exits 1 when there is any; CTest runs it.
//
//   codecheck SOURCE_DIR

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "CodeRules.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The headers that give the codes their names.
const char* const kHomes[] = {"PopupTag.h", "ChildTag.h", "ActionCode.h", "ItemViewCode.h"};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: codecheck SOURCE_DIR\n");
        return 2;
    }
    const fs::path classes = fs::path(argv[1]) / "Classes";
    const fs::path shell = classes / "shell" / "codes";
    std::set<int> tags, codes;
    const std::string popupTags = readFile(shell / "PopupTag.h");
    if (popupTags.empty()) {
        std::fprintf(stderr, "codecheck: no %s\n", (shell / "PopupTag.h").c_str());
        return 2;
    }
    codecheck::addCodes(popupTags, &tags);
    for (const char* home : kHomes) codecheck::addCodes(readFile(shell / home), &codes);

    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(classes)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
        bool home = false;
        for (const char* h : kHomes) home = home || p == shell / h;
        if (!home) files.push_back(p);
    }
    std::sort(files.begin(), files.end());
    int count = 0;
    for (const fs::path& p : files) {
        const std::string name = fs::relative(p, argv[1]).string();
        for (const codecheck::Finding& f : codecheck::checkText(name, readFile(p), tags, codes)) {
            std::printf("%s:%d: %s: %s\n", f.file.c_str(), f.line, f.rule.c_str(), f.text.c_str());
            ++count;
        }
    }
    if (count) {
        std::printf("codecheck: %d line(s) give a code or a text id as a number; name it (see STYLE.md, "
                    "\"Floors and named codes\")\n", count);
        return 1;
    }
    return 0;
}
