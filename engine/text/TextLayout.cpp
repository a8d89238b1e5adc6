/*
 * Turns UTF-8 text into lines and glyph rectangles. build() decodes the bytes, pairs each
 * character with the glyph drawn for it and cuts the list at newlines; wrapLine() splits each
 * piece into index ranges, and widthOf() measures them. Quads are placed last, because centring
 * needs the widest line and y-up positions need the total height. The ranges index one shared item
 * list, so it must not change once wrapping starts.
 */
#include "text/TextLayout.h"

#include "base/Log.h"
#include "text/Utf8.h"

namespace eng {
namespace {

// Widths are integer sums; the tolerance only absorbs a wrap width given as
// a decimal fraction.
constexpr double kFitTolerance = 1e-3;

struct Item {
    char32_t cp;               // the character of the text
    const BitmapGlyph* glyph;  // what is drawn for it, or null
};

// Half-open range of item indexes; begin == end is an empty line, which still takes a full line
// height.
struct LineRange {
    size_t begin;
    size_t end;
};

bool isSpace(const Item& it) { return it.cp == U' '; }

// Sum of xadvance plus kerning over a range; kerning restarts on every line
// and pairs the glyphs actually drawn.
double widthOf(const BitmapFont& font, const std::vector<Item>& items, size_t begin, size_t end) {
    double w = 0;
    const BitmapGlyph* prev = nullptr;
    for (size_t k = begin; k < end; ++k) {
        const BitmapGlyph* g = items[k].glyph;
        // An item without a glyph adds no width and leaves prev alone, so its neighbours are
        // kerned with each other. wrapLine() and build() do the same, which keeps breaks, widths
        // and pen positions in step.
        if (!g) continue;
        if (prev) w += font.kerning(prev->id, g->id);
        w += g->xadvance;
        prev = g;
    }
    return w;
}

// Breaks one hard line (no '\n') into visual lines.
void wrapLine(const BitmapFont& font, const std::vector<Item>& items, size_t begin, size_t end, double wrap,
              std::vector<LineRange>& out) {
    if (begin == end || wrap <= 0) {
        out.push_back({begin, end});
        return;
    }
    size_t s = begin;
    while (s < end) {
        double w = 0;
        const BitmapGlyph* prev = nullptr;
        size_t j = s;
        bool broke = false;
        for (; j < end; ++j) {
            const BitmapGlyph* g = items[j].glyph;
            double add = 0;
            if (g) add = g->xadvance + (prev ? font.kerning(prev->id, g->id) : 0);
            // The first character always stays, so every line makes progress.
            if (j > s && w + add > wrap + kFitTolerance) {
                broke = true;
                break;
            }
            w += add;
            if (g) prev = g;
        }
        // Trailing spaces that fit stay on the last line, since only a break drops spaces.
        if (!broke) {
            out.push_back({s, end});
            return;
        }
        size_t lineEnd = j;
        size_t next = j;
        // The overflowing character is itself a space, so the word before it is complete. A line
        // of nothing but spaces shrinks to an empty range here.
        if (isSpace(items[j])) {
            while (lineEnd > s && isSpace(items[lineEnd - 1])) --lineEnd;
        } else {
            // Go back to the last space run that has text before it on this
            // line; without one the word is wider than the line and is split
            // between characters.
            size_t k = j;
            while (k > s && !isSpace(items[k - 1])) --k;
            size_t trimmed = k;
            while (trimmed > s && isSpace(items[trimmed - 1])) --trimmed;
            // With advances of 10, no kerning and a wrap of 50, "abc defg" overflows at index 5; k
            // stops at 4 and trimmed at 3, so this line is "abc" and the next starts at "d". If
            // only spaces precede the word, trimmed reaches s and the split stays at j.
            if (trimmed > s) {
                lineEnd = trimmed;
                next = k;
            }
        }
        while (next < end && isSpace(items[next])) ++next;
        out.push_back({s, lineEnd});
        s = next;
    }
}

}  // namespace

TextLayout TextLayout::build(const BitmapFont& font, std::string_view utf8, const TextLayoutOptions& options) {
    TextLayout layout;
    const std::u32string text = decodeUtf8(utf8);
    const BitmapGlyph* question = font.glyph(U'?');

    std::vector<Item> items;
    items.reserve(text.size());
    for (char32_t cp : text) {
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            items.push_back({cp, nullptr});
            continue;
        }
        const BitmapGlyph* g = font.glyph(cp);
        if (!g) {
            ++layout.missing_;
            if (font.noteMissing(cp)) {
                ENG_LOGW("font %s: no glyph for U+%04X, %s", font.sourcePath().c_str(), static_cast<unsigned>(cp),
                         question ? "drawing '?'" : "drawing nothing");
            }
            g = question;
        }
        items.push_back({cp, g});
    }
    if (items.empty()) return layout;

    std::vector<LineRange> ranges;
    size_t hardStart = 0;
    // Runs one step past the last item to close the final hard line, so "a\n" gives two lines, the
    // second empty.
    for (size_t i = 0; i <= items.size(); ++i) {
        if (i == items.size() || items[i].cp == U'\n') {
            wrapLine(font, items, hardStart, i, options.wrapWidth, ranges);
            hardStart = i + 1;
        }
    }

    double widest = 0;
    layout.lineWidths_.reserve(ranges.size());
    for (const LineRange& r : ranges) {
        double w = widthOf(font, items, r.begin, r.end);
        layout.lineWidths_.push_back(static_cast<float>(w));
        if (w > widest) widest = w;
    }
    const float lineHeight = static_cast<float>(font.lineHeight());
    const float height = lineHeight * static_cast<float>(ranges.size());
    layout.size_ = Size(static_cast<float>(widest), height);

    layout.lines_.reserve(ranges.size());
    layout.quads_.reserve(items.size());
    for (size_t i = 0; i < ranges.size(); ++i) {
        const LineRange& r = ranges[i];
        std::u32string line;
        line.reserve(r.end - r.begin);
        const float top = height - static_cast<float>(i) * lineHeight;
        float pen = 0;
        if (options.align == TextAlign::Center) pen = (layout.size_.width - layout.lineWidths_[i]) / 2;
        const BitmapGlyph* prev = nullptr;
        for (size_t k = r.begin; k < r.end; ++k) {
            line.push_back(items[k].cp);
            const BitmapGlyph* g = items[k].glyph;
            if (!g) continue;
            if (prev) pen += static_cast<float>(font.kerning(prev->id, g->id));
            // A glyph with no area, as a space may have, makes no quad but still moves the pen.
            if (g->width > 0 && g->height > 0) {
                GlyphQuad q;
                q.page = g->page;
                q.codePoint = g->id;
                q.source = Rect(float(g->x), float(g->y), float(g->width), float(g->height));
                // yoffset counts down from the line's top, while dest.y is the bottom edge: top
                // 60, yoffset 4 and height 10 give 46.
                q.dest = Rect(pen + float(g->xoffset), top - float(g->yoffset) - float(g->height), float(g->width),
                              float(g->height));
                layout.quads_.push_back(q);
            }
            pen += static_cast<float>(g->xadvance);
            prev = g;
        }
        layout.lines_.push_back(std::move(line));
    }
    return layout;
}

}  // namespace eng
