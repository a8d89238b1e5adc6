#include "widgets/WidgetLabel.h"

#include "base/Log.h"
#include "scene/DrawList.h"

namespace {
eng::FontCache* gFonts = nullptr;
}

void WidgetLabel::setFontCache(eng::FontCache* cache) { gFonts = cache; }

eng::RefPtr<WidgetLabel> WidgetLabel::create(const std::string& text, const std::string& font, float wrapWidth) {
    return eng::makeRef<WidgetLabel>(text, font, wrapWidth);
}

bool WidgetLabel::init(const std::string& text, const std::string& font, float wrapWidth) {
    setAnchorPoint({0.5f, 0.5f});
    fontPath_ = font;
    wrap_ = wrapWidth;
    if (gFonts) {
        font_ = gFonts->font(font);
    } else {
        static bool told = false;
        if (!told) ENG_LOGW("labels have no font cache; their texts are kept but not drawn");
        told = true;
    }
    text_ = text;
    relayout();
    return true;
}

void WidgetLabel::setString(const std::string& text) {
    text_ = text;
    relayout();
}

void WidgetLabel::relayout() {
    if (!font_) {
        layout_ = eng::TextLayout();
        setContentSize(eng::Size());
        return;
    }
    eng::TextLayoutOptions options;
    options.wrapWidth = wrap_;
    layout_ = eng::TextLayout::build(*font_, text_, options);
    setContentSize(layout_.size());
}

void WidgetLabel::drawSelf(eng::DrawList& list, const eng::Affine& world, uint8_t opacity) const {
    if (!font_) return;
    const auto& pages = font_->pages();
    for (const eng::GlyphQuad& g : layout_.quads()) {
        eng::DrawQuad q;
        q.texture = g.page >= 0 && size_t(g.page) < pages.size() ? pages[size_t(g.page)] : std::string();
        q.source = g.source;
        const eng::Rect& d = g.dest;
        q.corners[0] = world.apply({d.origin.x, d.origin.y});
        q.corners[1] = world.apply({d.origin.x + d.size.width, d.origin.y});
        q.corners[2] = world.apply({d.origin.x + d.size.width, d.origin.y + d.size.height});
        q.corners[3] = world.apply({d.origin.x, d.origin.y + d.size.height});
        q.tint = color();
        q.opacity = opacity;
        list.addQuad(std::move(q));
    }
}
