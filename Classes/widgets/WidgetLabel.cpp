/*
 * Builds the label by handing its text, font and wrap width to the engine's own label,
 * left-aligned.
 */
#include "widgets/WidgetLabel.h"

eng::RefPtr<WidgetLabel> WidgetLabel::create(const std::string& text, const std::string& font, float wrapWidth) {
    return eng::makeRef<WidgetLabel>(text, font, wrapWidth);
}

bool WidgetLabel::init(const std::string& text, const std::string& font, float wrapWidth) {
    return eng::Label::init(text, font, wrapWidth, eng::TextAlign::Left);
}
