/*
 * Turns the text of a font description into a FontFile in one pass: parseFnt splits it into lines,
 * fntFields breaks the rest of a line into key=value pairs, and fntInt converts the ones a tag
 * needs. A line that fails its checks does not stop the pass; its number and text go into
 * problems, so a caller must look there before relying on the other fields. Lines with other tags
 * are skipped without a report.
 */
#pragma once
// A reader of text-form bitmap font files for the asset tests: the common
// line, the pages and the characters, with their line numbers for messages.

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace assettest {

struct FontChar {
    int x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0, page = 0;
};

struct FontFile {
    // declaredChars starts at -1, so a file without a chars line can be told from one that
    // declares 0.
    int lineHeight = 0, base = 0, scaleW = 0, scaleH = 0, pages = 0, declaredChars = -1;
    std::vector<std::string> pageFiles;
    std::map<char32_t, FontChar> chars;
    std::vector<std::string> problems;  // malformed lines, by number
};

inline std::map<std::string, std::string> fntFields(std::istringstream& words) {
    std::map<std::string, std::string> f;
    std::string w;
    while (words >> w) {
        auto eq = w.find('=');
        if (eq == std::string::npos) continue;
        std::string v = w.substr(eq + 1);
        if (!v.empty() && v[0] == '"') {
            // The size test keeps a lone opening quote from counting as its own closing one. Words
            // are rejoined with a single space.
            while (v.size() < 2 || v.back() != '"') {  // a quoted value with spaces
                std::string more;
                if (!(words >> more)) break;
                v += " " + more;
            }
            v = v.substr(1, v.size() >= 2 ? v.size() - 2 : 0);
        }
        f[w.substr(0, eq)] = v;
    }
    return f;
}

// The whole value must be a number: 12 passes, while 12px fails because stoi stops after two
// characters, though out then already holds 12.
inline bool fntInt(const std::map<std::string, std::string>& f, const char* key, int& out) {
    auto it = f.find(key);
    if (it == f.end()) return false;
    try {
        size_t used = 0;
        out = std::stoi(it->second, &used);
        return used == it->second.size();
    } catch (...) {
        return false;
    }
}

inline FontFile parseFnt(const std::string& text) {
    FontFile font;
    std::istringstream lines(text);
    std::string line;
    int no = 0;
    while (std::getline(lines, line)) {
        ++no;
        std::istringstream words(line);
        std::string tag;
        if (!(words >> tag)) continue;
        auto f = fntFields(words);
        bool ok = true;
        if (tag == "common") {
            ok = fntInt(f, "lineHeight", font.lineHeight) && fntInt(f, "base", font.base) &&
                 fntInt(f, "scaleW", font.scaleW) && fntInt(f, "scaleH", font.scaleH) && fntInt(f, "pages", font.pages);
        } else if (tag == "page") {
            int id = -1;
            // Page ids must run 0, 1, 2 in file order, so that an id is also the index into
            // pageFiles.
            ok = fntInt(f, "id", id) && id == static_cast<int>(font.pageFiles.size()) && f.count("file");
            if (ok) font.pageFiles.push_back(f["file"]);
        } else if (tag == "chars") {
            ok = fntInt(f, "count", font.declaredChars);
        } else if (tag == "char") {
            FontChar c;
            int id = -1;
            ok = fntInt(f, "id", id) && fntInt(f, "x", c.x) && fntInt(f, "y", c.y) && fntInt(f, "width", c.width) &&
                 fntInt(f, "height", c.height) && fntInt(f, "xoffset", c.xoffset) &&
                 fntInt(f, "yoffset", c.yoffset) && fntInt(f, "xadvance", c.xadvance) && fntInt(f, "page", c.page) &&
                 id >= 0 && font.chars.count(static_cast<char32_t>(id)) == 0;
            // The first record of an id is kept; a second one is reported.
            if (ok) font.chars[static_cast<char32_t>(id)] = c;
        }
        if (!ok) font.problems.push_back("line " + std::to_string(no) + ": " + line);
    }
    return font;
}

}  // namespace assettest
