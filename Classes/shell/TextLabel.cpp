/*
 * Lays text out as glyph quads and emits them for drawing. Creation and each text change go
 * through relayout, which rebuilds the layout and the content size together, so drawing only
 * transforms stored quads. Labels take their font from one shared cache pointer, so it must be
 * registered before they are initialised.
 */
#include "shell/TextLabel.h"

#include "scene/DrawList.h"

namespace {
eng::FontCache* gFonts = nullptr;
}

void TextLabel::setFontCache(eng::FontCache* cache) { gFonts = cache; }

eng::RefPtr<TextLabel> TextLabel::create(const std::string& text, const std::string& font, float wrapWidth) {
    return eng::makeRef<TextLabel>(text, font, wrapWidth);
}

bool TextLabel::init(const std::string& text, const std::string& font, float wrapWidth) {
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    fontPath_ = font;
    wrap_ = wrapWidth;
    // The font is fetched only here: a cache registered later does not reach a label already
    // initialised, even through setString.
    font_ = gFonts ? gFonts->font(font) : nullptr;
    relayout();
    return true;
}

void TextLabel::setString(const std::string& text) {
    text_ = text;
    relayout();
}

void TextLabel::relayout() {
    if (!font_) {
        layout_ = eng::TextLayout();
        setContentSize({0, 0});
        return;
    }
    eng::TextLayoutOptions options;
    options.wrapWidth = wrap_;
    layout_ = eng::TextLayout::build(*font_, text_, options);
    setContentSize(layout_.size());
}

void TextLabel::drawSelf(eng::DrawList& list, const eng::Affine& world, uint8_t opacity) const {
    if (!font_) return;
    const auto& pages = font_->pages();
    for (const eng::GlyphQuad& g : layout_.quads()) {
        // A glyph whose page has no texture is skipped, and the rest of the text still draws.
        if (g.page < 0 || static_cast<size_t>(g.page) >= pages.size()) continue;
        eng::DrawQuad q;
        q.texture = pages[g.page];
        q.source = g.source;
        q.tint = color();
        q.opacity = opacity;
        const eng::Rect& d = g.dest;
        // Each corner is transformed on its own, so a rotation in world is kept. A glyph at (10,
        // 0) sized 8×12 passes (10, 0), (18, 0), (18, 12), (10, 12).
        q.corners[0] = world.apply({d.origin.x, d.origin.y});
        q.corners[1] = world.apply({d.origin.x + d.size.width, d.origin.y});
        q.corners[2] = world.apply({d.origin.x + d.size.width, d.origin.y + d.size.height});
        q.corners[3] = world.apply({d.origin.x, d.origin.y + d.size.height});
        list.addQuad(std::move(q));
    }
}
