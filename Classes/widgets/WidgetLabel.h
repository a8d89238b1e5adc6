#pragma once
// A line or block of text in a bitmap font, as the widgets and popups put
// it on their panels and rows: the text, the font's asset path and an
// optional wrap width; the content size is the laid-out size, so owners
// can place neighbours by it. Fonts come from the font cache the program
// registers once at start (tests register their own); without one, or
// with a font that does not load, the label keeps its text and has size
// 0×0. Held like any node by the panel or row it sits on.

#include <memory>
#include <string>

#include "scene/Node.h"
#include "text/BitmapFont.h"
#include "text/FontCache.h"
#include "text/TextLayout.h"

class WidgetLabel : public eng::Node {
public:
    // The font of every popup and row text.
    static constexpr const char* kButtonFont = "font_inapp_button.fnt";

    // Registers the font cache every label reads its font from (null: none).
    static void setFontCache(eng::FontCache* cache);
    // A label of the text in the font, wrapped at wrapWidth when above 0; anchor (0.5, 0.5).
    static eng::RefPtr<WidgetLabel> create(const std::string& text, const std::string& font = kButtonFont,
                                           float wrapWidth = 0);
    // Initialises it.
    bool init(const std::string& text, const std::string& font, float wrapWidth);
    const char* typeName() const override { return "Label"; }

    // Replaces the text and lays it out again.
    void setString(const std::string& text);
    // The text shown.
    const std::string& string() const { return text_; }
    // The content width times the horizontal scale.
    float scaledWidth() const { return contentSize().width * scaleX(); }
    // The content height times the vertical scale.
    float scaledHeight() const { return contentSize().height * scaleY(); }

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
