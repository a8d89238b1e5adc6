#include "widgets/WidgetLabel.h"

namespace {
eng::FontCache* gFonts = nullptr;
}

void WidgetLabel::setFontCache(eng::FontCache* cache) { gFonts = cache; }

eng::RefPtr<WidgetLabel> WidgetLabel::create(const std::string& text, const std::string& font, float wrapWidth) {
    return eng::makeRef<WidgetLabel>(text, font, wrapWidth);
}

bool WidgetLabel::init(const std::string& text, const std::string& font, float wrapWidth) {
    if (gFonts) return eng::Label::init(text, gFonts->font(font), wrapWidth, eng::TextAlign::Left);
    return eng::Label::init(text, font, wrapWidth, eng::TextAlign::Left);
}
