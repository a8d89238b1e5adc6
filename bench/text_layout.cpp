// Label layout cost: a ~200-byte Vietnamese text wrapped at 430 units in a
// bitmap font holding every character of it, the way a dialog lays out its
// message. Prints microseconds per layout; asserts nothing.

#include <chrono>
#include <cstdio>
#include <set>
#include <string>

#include "base/Log.h"
#include "bench_text.h"
#include "text/BitmapFont.h"
#include "text/TextLayout.h"
#include "text/Utf8.h"

namespace {

const char* kText =
    "Ch\xC3\xBA" "c m\xE1\xBB\xAB" "ng! B\xE1\xBA\xA1n \xC4\x91\xC3\xA3 ho\xC3\xA0n th\xC3\xA0nh nhi\xE1\xBB\x87m "
    "v\xE1\xBB\xA5 v\xC3\xA0 nh\xE1\xBA\xADn \xC4\x91\xC6\xB0\xE1\xBB\xA3" "c ph\xE1\xBA\xA7n th\xC6\xB0\xE1\xBB\x9Fng. "
    "H\xC3\xA3y ti\xE1\xBA\xBFp t\xE1\xBB\xA5" "c kh\xC3\xA1m ph\xC3\xA1 th\xC3\xA0nh ph\xE1\xBB\x91, chi\xC3\xAAu "
    "m\xE1\xBB\x99 th\xC3\xAAm anh h\xC3\xB9ng m\xE1\xBB\x9Bi v\xC3\xA0 n\xC3\xA2ng c\xE1\xBA\xA5p trang b\xE1\xBB\x8B "
    "\xC4\x91\xE1\xBB\x83 chi\xE1\xBA\xBFn th\xE1\xBA\xAFng.";

// A font with one glyph per character of the text, plus '?', and a few
// kerning pairs, so the layout does the same work a real font makes it do.
std::string makeFont(const std::u32string& text) {
    std::set<char32_t> ids(text.begin(), text.end());
    ids.insert(U'?');
    std::string fnt = "info face=\"Bench\" size=24\n"
                      "common lineHeight=28 base=22 scaleW=512 scaleH=512 pages=1\n"
                      "page id=0 file=\"bench.png\"\n";
    int x = 0;
    for (char32_t id : ids) {
        const int w = id == U' ' ? 0 : 8 + static_cast<int>(id % 7);
        fnt += "char id=" + std::to_string(id) + " x=" + std::to_string(x % 512) + " y=" +
               std::to_string((x / 512) * 30) + " width=" + std::to_string(w) + " height=24 xoffset=0 yoffset=" +
               std::to_string(static_cast<int>(id % 5)) + " xadvance=" + std::to_string(w + 2) + " page=0\n";
        x += 20;
    }
    fnt += "kerning first=84 second=104 amount=-1\nkerning first=118 second=224 amount=-1\n";
    return fnt;
}

}  // namespace

void benchTextLayout() {
    const std::u32string text32 = eng::decodeUtf8(kText);
    auto font = eng::BitmapFont::parse(makeFont(text32), "bench/bench.fnt");
    if (!font) {
        std::printf("text layout: bench font did not parse\n");
        return;
    }
    eng::TextLayoutOptions options;
    options.wrapWidth = 430;

    // Warm up, and keep the result so the work is not optimised away.
    size_t quads = 0;
    for (int i = 0; i < 200; ++i) quads += eng::TextLayout::build(*font, kText, options).quads().size();

    const int runs = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) quads += eng::TextLayout::build(*font, kText, options).quads().size();
    const auto end = std::chrono::steady_clock::now();
    const double us = std::chrono::duration<double, std::micro>(end - start).count() / runs;

    const eng::TextLayout sample = eng::TextLayout::build(*font, kText, options);
    std::printf("text layout: %zu bytes, %zu lines, %zu quads, %.2f us per layout (checksum %zu)\n",
                std::string(kText).size(), sample.lines().size(), sample.quads().size(), us, quads);
}

#include <pugixml.hpp>

#include "BenchRegistry.h"
#include "base/FileSystem.h"
#include "text/FontCache.h"

namespace {

// The longest entry of the built text table (both languages), laid out in
// the game's own button font at the dialog's wrap width of 430.
void benchLongestTextEntry() {
    eng::FileSystem files(BELQ_BENCH_ASSETS, "/tmp");
    auto table = files.readAsset("belqorin5text.xml");
    pugi::xml_document doc;
    if (!table || !doc.load_buffer(table->data(), table->size())) {
        std::printf("longest text entry: no text table under %s (build the assets first)\n", BELQ_BENCH_ASSETS);
        return;
    }
    std::string longest;
    int id = -1, longestId = -1;
    for (pugi::xml_node a : doc.child("at").children("a")) {
        ++id;
        for (const char* attr : {"name", "nameen"}) {
            std::string t = a.attribute(attr).as_string();
            if (t.size() > longest.size()) {
                longest = t;
                longestId = id;
            }
        }
    }
    eng::FontCache fonts(files);
    auto font = fonts.font("font_inapp_button.fnt");
    if (!font) {
        std::printf("longest text entry: font_inapp_button.fnt did not load\n");
        return;
    }
    eng::TextLayoutOptions options;
    options.wrapWidth = 430;
    size_t quads = 0;
    for (int i = 0; i < 200; ++i) quads += eng::TextLayout::build(*font, longest, options).quads().size();
    const int runs = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) quads += eng::TextLayout::build(*font, longest, options).quads().size();
    const auto end = std::chrono::steady_clock::now();
    const double us = std::chrono::duration<double, std::micro>(end - start).count() / runs;
    const eng::TextLayout sample = eng::TextLayout::build(*font, longest, options);
    std::printf("longest text entry: id %d, %zu bytes, %zu lines, %.2f us per layout (checksum %zu)\n", longestId,
                longest.size(), sample.lines().size(), us, quads);
}

bench::Register textLayout("text_layout_vietnamese_paragraph", benchTextLayout);
bench::Register longestEntry("text_layout_longest_entry", benchLongestTextEntry);

}  // namespace
