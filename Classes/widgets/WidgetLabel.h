#pragma once
// The engine's bitmap-font label as the widgets and popups use it: the
// button font by default, the text read back with string(), and the scaled
// size owners place neighbours by. Fonts come from the director's font
// cache; a font that does not load gives a label that keeps its text and
// has size 0×0. Held like any node by its panel or row.

#include <string>

#include "scene/Label.h"

class WidgetLabel : public eng::Label {
public:
    // The font of every popup and row text.
    static constexpr const char* kButtonFont = "font_inapp_button.fnt";

    // A label of the text in the font, wrapped at wrapWidth when above 0; anchor (0.5, 0.5).
    static eng::RefPtr<WidgetLabel> create(const std::string& text, const std::string& font = kButtonFont,
                                           float wrapWidth = 0);
    // Initialises it.
    bool init(const std::string& text, const std::string& font, float wrapWidth);

    // The text shown.
    const std::string& string() const { return getString(); }
    // The content width times the horizontal scale.
    float scaledWidth() const { return contentSize().width * scaleX(); }
    // The content height times the vertical scale.
    float scaledHeight() const { return contentSize().height * scaleY(); }
};
