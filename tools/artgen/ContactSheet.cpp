/*
 * Lays the frames out in reading order with one running index that picks both page and cell, and
 * starts a new page whenever that index reaches a multiple of 30. In each cell it draws a
 * checkerboard, the shrunken frame over it and two lines of text, always on the newest page. A
 * label that fails stops the work and leaves the pages made so far in the caller's vector.
 */
#include "ContactSheet.h"

#include <algorithm>

namespace artgen {
namespace {

bool label(Canvas& page, TextRenderer& text, const std::string& words, int size, int x, int y, Rgba color,
           std::string* error) {
    TextMask m;
    if (!text.render(words, "sans", size, 0, &m, error)) return false;
    page.drawMask(m.coverage, m.width, m.height, x, y, Paint::solid(color));
    return true;
}

}  // namespace

bool ContactSheet::render(const std::vector<Sheet>& sheets, TextRenderer& text, std::vector<Canvas>* pages,
                          std::string* error) {
    const int perPage = kColumns * kRows;
    int index = 0;
    for (const auto& sheet : sheets) {
        for (const auto& f : sheet.frames) {
            if (index % perPage == 0) {
                pages->emplace_back(kColumns * kCellW, kRows * kCellH);
                Canvas& pg = pages->back();
                pg.drawShape({0, 0, static_cast<float>(pg.width()), static_cast<float>(pg.height())},
                             [](float, float) { return -1e6f; }, Paint::solid({0.16f, 0.17f, 0.2f, 1}));
            }
            Canvas& page = pages->back();
            int cell = index % perPage;
            // Index 37 is cell 7 of the second page: column 1, row 1, so its corner is at (220,
            // 190).
            int cx = (cell % kColumns) * kCellW, cy = (cell / kColumns) * kCellH;
            const int boxW = kCellW - 20, boxH = kCellH - 50;
            // The cap of 1 keeps small frames at their own size. A 400x140 frame in the 200x140
            // box gets s = 0.5 and becomes 200x70, centred with 35 spare pixels above it.
            float s = std::min(1.0f, std::min(static_cast<float>(boxW) / f.width, static_cast<float>(boxH) / f.height));
            int w = std::max(1, static_cast<int>(f.width * s)), h = std::max(1, static_cast<int>(f.height * s));
            int x = cx + 10 + (boxW - w) / 2, y = cy + 8 + (boxH - h) / 2;
            // Checkerboard behind the frame so transparency shows.
            for (int ty = 0; ty < h; ty += 8) {
                for (int tx = 0; tx < w; tx += 8) {
                    float shade = ((tx / 8 + ty / 8) % 2) ? 0.55f : 0.7f;
                    float x0 = static_cast<float>(x + tx), y0 = static_cast<float>(y + ty);
                    // The last square of a row or column is cut at the frame's edge: a width of 20
                    // gives squares of 8, 8 and 4.
                    float x1 = static_cast<float>(std::min(x + w, x + tx + 8)), y1 = static_cast<float>(std::min(y + h, y + ty + 8));
                    page.drawShape({x0, y0, x1, y1}, [=](float px, float py) {
                        return (px >= x0 && px < x1 && py >= y0 && py < y1) ? -1.0f : 1.0f;
                    }, Paint::solid({shade, shade, shade, 1}));
                }
            }
            page.blit(*f.canvas, x, y, s);
            if (!label(page, text, f.name, 13, cx + 10, cy + kCellH - 42, {1, 1, 1, 1}, error)) return false;
            std::string info = sheet.path + "  " + std::to_string(f.width) + "x" + std::to_string(f.height);
            if (!label(page, text, info, 11, cx + 10, cy + kCellH - 24, {0.7f, 0.75f, 0.85f, 1}, error)) return false;
            ++index;
        }
    }
    return true;
}

}  // namespace artgen
