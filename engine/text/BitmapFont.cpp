/*
 * Reads the BMFont text format into glyph, page and kerning tables and answers lookups from them.
 * parse takes the text line by line, splits each into a tag and fields, and acts on the tag; chars
 * wait until the end, when the pages are known. A bad common line fails the whole parse, while a
 * bad page, char or kerning line is logged and skipped.
 */
#include "text/BitmapFont.h"

#include <charconv>

#include "base/Log.h"

namespace eng {
namespace {

// Page ids beyond this are refused: a damaged file must not make us
// allocate a huge page table.
constexpr int kMaxPages = 64;

// Both views point into the text being parsed, so anything the font keeps must be copied out.
struct Field {
    std::string_view key;
    std::string_view value;
};

// One .fnt line: a tag followed by key=value fields; a value in double
// quotes may contain spaces.
struct FntLine {
    std::string_view tag;
    std::vector<Field> fields;

    // The first of repeated keys wins. Null means absent, which differs from a present but empty
    // value.
    const std::string_view* find(std::string_view key) const {
        for (const Field& f : fields)
            if (f.key == key) return &f.value;
        return nullptr;
    }
};

// Counting the carriage return as space lets files with Windows line ends parse; line feeds are
// already gone.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// For example, page id=0 file="a b.png" gives the tag page and the values 0 and a b.png, without
// the quotes. There are no escapes, and an unclosed quote runs to the end of the line.
FntLine splitLine(std::string_view line) {
    FntLine out;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n && isSpace(line[i])) ++i;
    size_t start = i;
    while (i < n && !isSpace(line[i])) ++i;
    out.tag = line.substr(start, i - start);
    while (i < n) {
        while (i < n && isSpace(line[i])) ++i;
        if (i >= n) break;
        size_t keyStart = i;
        while (i < n && line[i] != '=' && !isSpace(line[i])) ++i;
        std::string_view key = line.substr(keyStart, i - keyStart);
        // The scan has stopped at a space or the end, so the loop still advances. A space before
        // the equals sign therefore splits the pair, and the key counts as absent.
        if (i >= n || line[i] != '=') continue;  // a bare word: ignored
        ++i;
        std::string_view value;
        if (i < n && line[i] == '"') {
            size_t valueStart = ++i;
            while (i < n && line[i] != '"') ++i;
            value = line.substr(valueStart, i - valueStart);
            if (i < n) ++i;  // closing quote
        } else {
            size_t valueStart = i;
            while (i < n && !isSpace(line[i])) ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        out.fields.push_back({key, value});
    }
    return out;
}

bool toInt(std::string_view text, long long& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars does not accept a leading plus sign.
    if (*begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    // The whole text has to be the number: 12px stops early and is refused, as is a value that
    // overflows.
    return ec == std::errc() && ptr == end;
}

// Reads an int field; false when present but malformed or out of int range,
// or absent while required.
bool readInt(const FntLine& line, std::string_view key, int& out, bool required) {
    const std::string_view* v = line.find(key);
    // An absent optional field leaves the caller's value in place, such as the page count of 1.
    if (!v) return !required;
    long long value = 0;
    if (!toInt(*v, value) || value < -2147483647LL || value > 2147483647LL) return false;
    out = static_cast<int>(value);
    return true;
}

// Keeps the slash, so fonts/a.fnt gives fonts/ and a file name can be appended directly; a path
// without a folder gives an empty prefix.
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::optional<BitmapFont> BitmapFont::parse(std::string_view text, const std::string& sourcePath) {
    BitmapFont font;
    font.sourcePath_ = sourcePath;
    const std::string folder = folderOf(sourcePath);
    // A UTF-8 byte order mark would otherwise become part of the first tag, and that line would go
    // unrecognised.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    bool haveCommon = false;
    // Until a common line states the count, the cap serves as the limit, so page lines may come
    // before it.
    int declaredPages = kMaxPages;
    std::vector<std::pair<BitmapGlyph, int>> chars;  // glyph and line number
    int lineNo = 0;
    size_t pos = 0;
    // The last line sets pos beyond the size, which ends the loop. Text ending in a line feed
    // yields one more empty line, skipped for want of a tag.
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view raw = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        FntLine line = splitLine(raw);
        if (line.tag.empty()) continue;

        if (line.tag == "info") {
            if (const std::string_view* face = line.find("face")) font.face_ = std::string(*face);
        } else if (line.tag == "common") {
            int pages = 1;
            if (!readInt(line, "lineHeight", font.lineHeight_, true) || font.lineHeight_ <= 0 ||
                !readInt(line, "base", font.base_, false) || !readInt(line, "scaleW", font.scaleW_, false) ||
                !readInt(line, "scaleH", font.scaleH_, false) || !readInt(line, "pages", pages, false)) {
                ENG_LOGE("font %s: line %d: bad common line", sourcePath.c_str(), lineNo);
                return std::nullopt;
            }
            if (pages < 0 || pages > kMaxPages) {
                ENG_LOGE("font %s: line %d: page count %d out of range", sourcePath.c_str(), lineNo, pages);
                return std::nullopt;
            }
            declaredPages = pages;
            haveCommon = true;
        } else if (line.tag == "page") {
            int id = -1;
            const std::string_view* file = line.find("file");
            if (!readInt(line, "id", id, true) || !file || file->empty()) {
                ENG_LOGW("font %s: line %d: bad page line skipped", sourcePath.c_str(), lineNo);
                continue;
            }
            if (id < 0 || id >= declaredPages) {
                ENG_LOGW("font %s: line %d: page id %d out of range, skipped", sourcePath.c_str(), lineNo, id);
                continue;
            }
            // Ids may come in any order: id 2 first makes three entries with 0 and 1 empty, and
            // the final check treats empty ones as unknown. A repeated id takes the later file.
            if (font.pages_.size() <= static_cast<size_t>(id)) font.pages_.resize(static_cast<size_t>(id) + 1);
            font.pages_[static_cast<size_t>(id)] = folder + std::string(*file);
        } else if (line.tag == "char") {
            BitmapGlyph g;
            int id = -1;
            bool ok = readInt(line, "id", id, true) && readInt(line, "x", g.x, true) &&
                      readInt(line, "y", g.y, true) && readInt(line, "width", g.width, true) &&
                      readInt(line, "height", g.height, true) && readInt(line, "xoffset", g.xoffset, true) &&
                      readInt(line, "yoffset", g.yoffset, true) && readInt(line, "xadvance", g.xadvance, true) &&
                      readInt(line, "page", g.page, false);
            // The upper limit is the last Unicode code point, and negative ids are refused before
            // the cast could turn them into large ones.
            if (!ok || id < 0 || id > 0x10FFFF || g.width < 0 || g.height < 0) {
                ENG_LOGW("font %s: line %d: bad char line skipped", sourcePath.c_str(), lineNo);
                continue;
            }
            g.id = static_cast<char32_t>(id);
            chars.emplace_back(g, lineNo);
        } else if (line.tag == "kerning") {
            int first = -1, second = -1, amount = 0;
            if (!readInt(line, "first", first, true) || !readInt(line, "second", second, true) ||
                !readInt(line, "amount", amount, true) || first < 0 || second < 0) {
                ENG_LOGW("font %s: line %d: bad kerning line skipped", sourcePath.c_str(), lineNo);
                continue;
            }
            // A repeated pair takes the later amount, whereas a repeated char keeps its first
            // glyph.
            font.kernings_[pairKey(static_cast<char32_t>(first), static_cast<char32_t>(second))] = amount;
        }
        // "chars count" and "kernings count" are informative only.
    }
    if (!haveCommon) {
        ENG_LOGE("font %s: no common line, not a BMFont text file", sourcePath.c_str());
        return std::nullopt;
    }
    // Pages may be named after the chars that use them, so chars are checked last.
    for (auto& [g, at] : chars) {
        // The order matters: the sign is tested before the cast, and the size before the page is
        // indexed.
        if (g.page < 0 || static_cast<size_t>(g.page) >= font.pages_.size() || font.pages_[g.page].empty()) {
            ENG_LOGW("font %s: line %d: char %u on unknown page %d skipped", sourcePath.c_str(), at,
                     static_cast<unsigned>(g.id), g.page);
            continue;
        }
        if (!font.glyphs_.emplace(g.id, g).second)
            ENG_LOGW("font %s: line %d: char %u repeated, first kept", sourcePath.c_str(), at,
                     static_cast<unsigned>(g.id));
    }
    return font;
}

// The pointer leads into the font's own table and must not be used after the font is gone.
const BitmapGlyph* BitmapFont::glyph(char32_t codePoint) const {
    auto it = glyphs_.find(codePoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// A pair without an entry gives 0, so the result can be added to an advance unchecked.
int BitmapFont::kerning(char32_t first, char32_t second) const {
    if (kernings_.empty()) return 0;
    auto it = kernings_.find(pairKey(first, second));
    return it == kernings_.end() ? 0 : it->second;
}

// True only for the first report of a code point, so a caller can log it once; the set changes
// although the method is const.
bool BitmapFont::noteMissing(char32_t codePoint) const { return reportedMissing_.insert(codePoint).second; }

}  // namespace eng
