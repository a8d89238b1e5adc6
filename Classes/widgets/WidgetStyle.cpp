/*
 * Builds the sprites, buttons and labels that popups and rows are put together from, and trims
 * text to fit. Both button makers finish in addCaption, which places the button and hangs its
 * label under a tag. fitCaption later looks the label up by the default tag and shrinks it through
 * fitWidth. line formats into a fixed buffer and passes the result through clip, so both share one
 * byte limit.
 */
#include "widgets/WidgetStyle.h"

#include <cstdarg>
#include <cstdio>

#include "widgets/CloseButton.h"

eng::RefPtr<eng::Sprite> WidgetStyle::getSprite(int tag, const std::string& frame, float x, float y) {
    eng::RefPtr<eng::Sprite> s = eng::Sprite::create(frame);
    s->setTag(tag);
    s->setPosition(x, y);
    return s;
}

eng::RefPtr<eng::MenuItem> WidgetStyle::textButton(const std::string& normal, const std::string& disabled,
                                                   const std::string& caption, float x, float y,
                                                   eng::MenuItem::Callback callback, float captionScale,
                                                   int captionZ, int captionTag) {
    eng::RefPtr<eng::MenuItem> item = eng::MenuItem::createWithFrames(normal, "", disabled, std::move(callback));
    addCaption(item.get(), caption, x, y, captionScale, captionZ, captionTag);
    return item;
}

eng::RefPtr<eng::MenuItem> WidgetStyle::closeTextButton(const std::string& normal, const std::string& disabled,
                                                        const std::string& caption, float x, float y,
                                                        eng::MenuItem::Callback callback) {
    eng::RefPtr<eng::MenuItem> item = CloseButton::create(normal, disabled, std::move(callback));
    // The caption needs a button to hang on; a null button is passed on to the caller as it is.
    if (item) addCaption(item.get(), caption, x, y, 0.8f, 0, kCaptionTag);
    return item;
}

void WidgetStyle::addCaption(eng::MenuItem* item, const std::string& caption, float x, float y, float scale, int z,
                             int tag) {
    // The position is set before the empty check, so a button without a caption is still placed.
    item->setPosition(x, y);
    if (caption.empty()) return;
    eng::RefPtr<WidgetLabel> label = WidgetLabel::create(caption);
    label->setScale(scale);
    label->setPosition(kCaptionX, kCaptionY);
    item->addChild(label, z, tag);
}

eng::RefPtr<WidgetLabel> WidgetStyle::leftLabel(const std::string& text, float x, float y, float s) {
    eng::RefPtr<WidgetLabel> l = WidgetLabel::create(text);
    l->setScale(s);
    l->setAnchorPoint({0, 0.5f});
    l->setPosition(x, y);
    return l;
}

eng::RefPtr<WidgetLabel> WidgetStyle::leftLabelWithin(const std::string& text, float x, float y, float room, float s) {
    eng::RefPtr<WidgetLabel> l = leftLabel(text, x, y, s);
    // Shrinks both axes by the same factor. Content 250 wide at scale 0.8 shows 200; with room 100
    // the scale becomes 0.8 * 100 / 200 = 0.4. A room of 0 or less means no limit.
    if (room > 0 && l->scaledWidth() > room) l->setScale(l->scaleX() * room / l->scaledWidth());
    return l;
}

void WidgetStyle::placeLeftEdge(WidgetLabel& label, float x) {
    // With anchor 0.5 and a scaled width of 80 the position is x + 40; with anchor 0 it is x
    // itself.
    label.setPosition(x + label.scaledWidth() * label.anchorPoint().x, label.position().y);
}

eng::RefPtr<WidgetLabel> WidgetStyle::rightLabel(const std::string& text, float x, float y, float s) {
    eng::RefPtr<WidgetLabel> l = WidgetLabel::create(text);
    l->setScale(s);
    l->setAnchorPoint({1, 0.5f});
    l->setPosition(x, y);
    return l;
}

eng::Color3B WidgetStyle::starColor(int star) {
    switch (star) {
        case 2: return {0, 255, 0};
        case 3: return {0, 120, 255};
        case 4: return {255, 0, 255};
        case 5: return {255, 180, 0};
        case 6: return {255, 78, 0};
        default: return {120, 120, 120};
    }
}

bool WidgetStyle::skillTypeColor(int type, eng::Color3B& out) {
    switch (type) {
        case 0: out = {255, 255, 255}; return true;
        case 1: out = {255, 198, 0}; return true;
        case 2: out = {0, 255, 0}; return true;
        // An unknown type leaves out untouched, so the caller keeps the colour it had.
        default: return false;
    }
}

void WidgetStyle::fitWidth(eng::Node* label, float room, float scale) {
    if (!label) return;
    const float width = label->contentSize().width;
    // Width 150 at scale 0.8 needs 120; in a room of 90 the scale becomes 90 / 150 = 0.6. The
    // width test keeps an empty label from dividing by zero.
    label->setScale(width * scale > room && width > 0 ? room / width : scale);
}

void WidgetStyle::fitCaption(eng::Node* button, float room, float scale) {
    if (button) fitWidth(button->getChildByTag(kCaptionTag), room, scale);
}

std::string WidgetStyle::clip(const std::string& text) {
    if (text.size() <= kLineBytes) return text;
    // text[end] is the first byte to be dropped. If a three-byte character fills bytes 73 to 75,
    // byte 74 is a continuation, so end steps back to 73 and the whole character goes.
    size_t end = kLineBytes;
    // Step back over continuation bytes so the cut falls between characters.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string WidgetStyle::line(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return std::string();
    // vsnprintf returns the length the full text would have had, which can exceed the buffer: 300
    // is brought down to the 255 bytes really written.
    size_t len = size_t(n) < sizeof buffer ? size_t(n) : sizeof buffer - 1;
    return clip(std::string(buffer, len));
}
