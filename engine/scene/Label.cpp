/*
 * Rebuilds the whole text layout whenever text, width or alignment changes, and turns it into
 * textured quads at draw time. Both factories end in the init() that takes a font, the path
 * variant first asking the current director's cache. The layout works in the label's own units;
 * the world transform is applied only in drawSelf(), so moving or scaling the label needs no new
 * layout.
 */
#include "scene/Label.h"

#include "base/Log.h"
#include "base/OneLine.h"
#include "scene/Director.h"
#include "scene/DrawList.h"
#include "text/FontCache.h"

namespace eng {

RefPtr<Label> Label::create(const std::string& text, const std::string& fontPath, float wrapWidth, TextAlign align) {
    return makeRef<Label>(text, fontPath, wrapWidth, align);
}

RefPtr<Label> Label::createWithFont(const std::string& text, std::shared_ptr<const BitmapFont> font, float wrapWidth,
                                    TextAlign align) {
    return makeRef<Label>(text, std::move(font), wrapWidth, align);
}

bool Label::init(const std::string& text, const std::string& fontPath, float wrapWidth, TextAlign align) {
    std::shared_ptr<const BitmapFont> font;
    Director* d = Director::current();
    if (d && d->fontCache()) font = d->fontCache()->font(fontPath);
    else ENG_LOGE("label font %s: no director with a file system; the label shows nothing", fontPath.c_str());
    // Kept so that fontPath() can still answer when font_ is null; a loaded font reports its own
    // source path instead.
    fontPath_ = fontPath;
    return init(text, std::move(font), wrapWidth, align);
}

bool Label::init(const std::string& text, std::shared_ptr<const BitmapFont> font, float wrapWidth, TextAlign align) {
    setAnchorPoint({0.5f, 0.5f});
    font_ = std::move(font);
    text_ = text;
    // Zero and negative widths are both stored as 0, so -5 reads back from width() as 0.
    wrap_ = wrapWidth > 0 ? wrapWidth : 0;
    align_ = align;
    // Must follow the assignments above, because it reads all four members.
    relayout();
    return true;
}

void Label::relayout() {
    if (font_) {
        TextLayoutOptions options;
        options.wrapWidth = wrap_;
        options.align = align_;
        layout_ = TextLayout::build(*font_, text_, options);
    } else {
        // Without a font the old layout is replaced by an empty one, and the content size below
        // follows it.
        layout_ = TextLayout();
    }
    setContentSize(layout_.size());
}

void Label::setString(const std::string& text) {
    // Setting the same text again costs no layout work; setWidth() and setAlignment() have no such
    // check.
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setWidth(float wrapWidth) {
    wrap_ = wrapWidth > 0 ? wrapWidth : 0;
    relayout();
}

void Label::setAlignment(TextAlign align) {
    align_ = align;
    relayout();
}

void Label::drawSelf(DrawList& list, const Affine& world, uint8_t opacity) const {
    if (!font_) return;
    const auto& pages = font_->pages();
    for (const GlyphQuad& g : layout_.quads()) {
        // A glyph is skipped when its page index is out of range or its page has no texture name.
        // The sign is tested first, as a negative index cast to size_t would become huge.
        if (g.page < 0 || static_cast<size_t>(g.page) >= pages.size() || pages[g.page].empty()) continue;
        DrawQuad q;
        q.texture = pages[g.page];
        q.source = g.source;
        // Corners run around the box from (minX, minY) by way of (maxX, minY). Each is transformed
        // separately, so rotation and skew carry over to the quad.
        q.corners[0] = world.apply({g.dest.minX(), g.dest.minY()});
        q.corners[1] = world.apply({g.dest.maxX(), g.dest.minY()});
        q.corners[2] = world.apply({g.dest.maxX(), g.dest.maxY()});
        q.corners[3] = world.apply({g.dest.minX(), g.dest.maxY()});
        q.tint = color();
        q.opacity = opacity;
        list.addQuad(std::move(q));
    }
}

std::string Label::describe() const { return "text=\"" + oneLine(text_) + "\""; }

}  // namespace eng
