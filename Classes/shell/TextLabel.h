#pragma once
// A bitmap-font text on the root layer's toasts and banners: the text, the
// font's asset path, left-aligned lines broken at an optional wrap width;
// its content size is the laid-out size, so owners place it by its width.
// Fonts come from the font cache the program registers once (tests register
// their own); without one, or with a font that does not load, the label
// keeps its text and has size 0×0. Held like any node by its panel.

#include <memory>
#include <string>

#include "scene/Node.h"
#include "text/BitmapFont.h"
#include "text/FontCache.h"
#include "text/TextLayout.h"

class TextLabel : public eng::Node {
public:
    // Registers the font cache labels read their fonts from (null: none).
    static void setFontCache(eng::FontCache* cache);
    // A label of the text in the font, wrapped at wrapWidth when above 0; anchor (0.5, 0.5).
    static eng::RefPtr<TextLabel> create(const std::string& text, const std::string& font, float wrapWidth = 0);
    // Initialises it.
    bool init(const std::string& text, const std::string& font, float wrapWidth);
    const char* typeName() const override { return "Label"; }

    // Replaces the text and lays it out again.
    void setString(const std::string& text);
    // The text shown.
    const std::string& string() const { return text_; }
    // The font's asset path.
    const std::string& fontPath() const { return fontPath_; }
    // The wrap width in label units (0: none).
    float wrapWidth() const { return wrap_; }
    // The number of lines the text broke into.
    size_t lineCount() const { return layout_.lines().size(); }

    std::string describe() const override { return "text=\"" + text_ + "\""; }
    void drawSelf(eng::DrawList& list, const eng::Affine& world, uint8_t opacity) const override;

private:
    void relayout();
    std::string text_;
    std::string fontPath_;
    float wrap_ = 0;
    std::shared_ptr<const eng::BitmapFont> font_;
    eng::TextLayout layout_;
};
