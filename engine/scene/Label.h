#pragma once
// A line or block of text in a bitmap font. It holds the font (shared with
// the font cache), the UTF-8 text, an optional wrap width in unscaled units
// and the line alignment, and keeps the text's layout up to date on every
// change, so its content size is right as soon as the text is set and does
// not depend on its scale. A text change never moves the node: its position
// still names the same anchor point, so with the default anchor (0.5,0.5) a
// label keeps its centre. Colour tints and opacity fades its own glyphs.
// Made by the factories, held like any node; a font that cannot be loaded
// gives a label that keeps its text but shows nothing (logged by the cache).

#include <memory>
#include <string>

#include "scene/Node.h"
#include "text/BitmapFont.h"
#include "text/TextLayout.h"

namespace eng {

class Label : public Node {
public:
    // A label in the font at the asset path, read through the director's font cache.
    static RefPtr<Label> create(const std::string& text, const std::string& fontPath, float wrapWidth = 0,
                                TextAlign align = TextAlign::Left);
    // A label in a font already loaded (null: a label that shows nothing).
    static RefPtr<Label> createWithFont(const std::string& text, std::shared_ptr<const BitmapFont> font,
                                        float wrapWidth = 0, TextAlign align = TextAlign::Left);
    // Initialises from a font path.
    bool init(const std::string& text, const std::string& fontPath, float wrapWidth, TextAlign align);
    // Initialises from a font.
    bool init(const std::string& text, std::shared_ptr<const BitmapFont> font, float wrapWidth, TextAlign align);
    const char* typeName() const override { return "Label"; }

    // Replaces the text (raw UTF-8 bytes); the size follows at once.
    void setString(const std::string& text);
    // The text as set.
    const std::string& getString() const { return text_; }
    // The shown text, for the harness's queries.
    std::string text() const override { return getString(); }
    // Sets the wrap width in unscaled units (0 or less: no wrapping).
    void setWidth(float wrapWidth);
    // The wrap width (0: none).
    float width() const { return wrap_; }
    // Centres each line in the content width, or aligns them left.
    void setAlignment(TextAlign align);
    // The line alignment.
    TextAlign alignment() const { return align_; }
    // The font, or null when it could not be loaded.
    const std::shared_ptr<const BitmapFont>& font() const { return font_; }
    // The asset path of the font ("" when made from a font object without one).
    std::string fontPath() const { return font_ ? font_->sourcePath() : fontPath_; }
    // The present layout (lines and glyph placement in the content box).
    const TextLayout& layout() const { return layout_; }

    void drawSelf(DrawList& list, const Affine& world, uint8_t opacity) const override;
    std::string describe() const override;

private:
    void relayout();

    std::shared_ptr<const BitmapFont> font_;
    std::string fontPath_;
    std::string text_;
    float wrap_ = 0;
    TextAlign align_ = TextAlign::Left;
    TextLayout layout_;
};

}  // namespace eng
