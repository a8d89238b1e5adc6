#pragma once
// Turns a line of UTF-8 text into a coverage mask with SDL_ttf, using the
// DejaVu faces from one font folder. Faces are opened on first use and kept
// (keyed by face and pixel size) for the life of the renderer, which the
// generator owns for its whole run.

#include <map>
#include <string>
#include <tuple>
#include <vector>

struct _TTF_Font;

namespace artgen {

// A rendered line: coverage per pixel and the box of its inked pixels.
struct TextMask {
    int width = 0, height = 0;
    std::vector<float> coverage;
    int inkX0 = 0, inkY0 = 0, inkX1 = 0, inkY1 = 0;  // exclusive upper edges
};

class TextRenderer {
public:
    // A renderer reading faces from the folder (e.g. /usr/share/fonts/truetype/dejavu).
    explicit TextRenderer(std::string fontDir);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Whether the face key is one of sans, bold, serif, serifbold, mono.
    static bool knownFace(const std::string& face);
    // Renders the text; false (with a reason) when the face cannot be opened or rendering fails.
    bool render(const std::string& text, const std::string& face, int pixelSize, int outline,
                TextMask* out, std::string* error);

private:
    _TTF_Font* open(const std::string& face, int pixelSize, int outline, std::string* error);

    std::string fontDir_;
    bool ttfReady_ = false;
    std::map<std::tuple<std::string, int, int>, _TTF_Font*> fonts_;
};

}  // namespace artgen
