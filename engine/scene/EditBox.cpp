/*
 * Edits a byte string while the box holds the dispatcher's keyboard focus, and draws it as one
 * text run. A touch that ends inside leads to beginEditing, which gives the dispatcher two
 * callbacks: one appends typed text, the other clears editing_. Text typed or deleted by key
 * changes the string only while that flag is set. Font names resolve through one map shared by the
 * boxes.
 */
#include "scene/EditBox.h"

#include <map>

#include "base/Log.h"
#include "base/OneLine.h"
#include "scene/Affine.h"
#include "scene/Director.h"
#include "scene/DrawList.h"
#include "scene/Touch.h"

namespace eng {
namespace {

std::map<std::string, std::string>& fontFiles() {
    static std::map<std::string, std::string> files;
    return files;
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length a lead byte announces (0 for a byte that cannot start a sequence).
int sequenceLength(unsigned char c) {
    // Bytes 0x80 to 0xBF are continuations, 0xC0 and 0xC1 could only start overlong forms, and
    // those above 0xF4 would pass U+10FFFF; all give 0.
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return 2;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xF0 && c <= 0xF4) return 4;
    return 0;
}

}  // namespace

RefPtr<EditBox> EditBox::create(Size size, const std::string& backgroundFrame) {
    return makeRef<EditBox>(size, backgroundFrame);
}

bool EditBox::init(Size size, const std::string& backgroundFrame) {
    setAnchorPoint({0.5f, 0.5f});
    if (!backgroundFrame.empty()) {
        background_ = NineSliceSprite::create(backgroundFrame);
        if (background_) addChild(background_, -1);
    }
    // Comes after the background is made, because the override also sizes and centres it.
    setContentSize(size);
    return true;
}

// Boxes look the file up at each use, so a later mapping also reaches boxes whose font is already
// set.
void EditBox::setFontFile(const std::string& fontName, const std::string& ttfPath) { fontFiles()[fontName] = ttfPath; }

std::string EditBox::fontFileFor(const std::string& fontName) {
    auto it = fontFiles().find(fontName);
    return it == fontFiles().end() ? std::string() : it->second;
}

void EditBox::setFont(const std::string& fontName, int pointSize) {
    fontName_ = fontName;
    fontSize_ = pointSize > 0 ? pointSize : 1;
    if (pointSize <= 0) ENG_LOGW("edit box font %s: size %d is not positive; 1 used", fontName.c_str(), pointSize);
    if (fontFileFor(fontName).empty()) ENG_LOGW("edit box font %s: no TTF file is mapped to it", fontName.c_str());
}

void EditBox::setContentSize(Size s) {
    Node::setContentSize(s);
    if (background_) {
        background_->setContentSize(s);
        background_->setPosition(s.width / 2, s.height / 2);
    }
}

void EditBox::setEnabled(bool on) {
    enabled_ = on;
    if (!on) endEditing();
}

bool EditBox::beginEditing() {
    Director* d = Director::current();
    if (!enabled_ || !isRunning() || !d) return false;
    if (editing_) return true;
    editing_ = true;
    // The dispatcher holds the box while it has the focus, so these stay valid.
    d->input().setKeyFocus(
        this, [this](const std::string& utf8) { insertText(utf8); }, [this] { editing_ = false; });
    // The flag was raised before the request, so it has to be taken back when the focus did not
    // end up here.
    if (d->input().keyFocus() != this) {
        editing_ = false;
        return false;
    }
    return true;
}

void EditBox::endEditing() {
    if (!editing_) return;
    // Cleared before the focus is given up, so a nested call returns at once.
    editing_ = false;
    if (Director* d = Director::current()) d->input().clearKeyFocus(this);
}

bool EditBox::insertText(const std::string& utf8) {
    if (!editing_) return false;
    text_ += utf8;
    return true;
}

bool EditBox::deleteBackward() {
    if (!editing_ || text_.empty()) return false;
    size_t n = text_.size();
    size_t tail = 0;  // continuation bytes at the end
    while (tail < 3 && tail < n && isContinuation(static_cast<unsigned char>(text_[n - 1 - tail]))) ++tail;
    // One byte goes unless the tail and its lead byte form a full sequence. For C3 A9, tail is 1
    // and the lead announces 2, so both go; for 61 A9 the lead announces 1, so only the stray A9
    // goes.
    size_t cut = 1;
    if (tail < n && tail > 0 && sequenceLength(static_cast<unsigned char>(text_[n - 1 - tail])) == int(tail + 1))
        cut = tail + 1;
    text_.erase(n - cut);
    return true;
}

void EditBox::onExit() {
    endEditing();
    Node::onExit();
}

bool EditBox::touchBegan(const Touch& t) { return enabled_ && isRunning() && hitTest(t.location); }

void EditBox::touchEnded(const Touch& t) {
    // Tested again on release, so a touch that slides off the box does not start editing.
    if (enabled_ && hitTest(t.location)) beginEditing();
}

bool EditBox::wouldClaim(Vec2 world, Node*& target) const {
    // Same conditions as touchBegan, but without side effects; keep the two in step.
    if (!enabled_ || !isRunning() || !hitTest(world)) return false;
    target = const_cast<EditBox*>(this);
    return true;
}

void EditBox::keyPressed(Key k) {
    // Acts on the way down: a back end may send edit keys as presses only.
    if (k == Key::Backspace) deleteBackward();
    else if (k == Key::Enter || k == Key::Escape || k == Key::Back) endEditing();
}

std::string EditBox::describe() const {
    std::string s = "text=\"" + oneLine(text_) + "\"";
    if (editing_) s += " editing";
    return s;
}

void EditBox::drawSelf(DrawList& list, const Affine& world, uint8_t opacity) const {
    const bool placeholder = showsPlaceholder();
    const std::string& shown = placeholder ? placeholder_ : text_;
    if (shown.empty()) return;
    const Size s = contentSize();
    const float x0 = kTextInsetX, y0 = kTextInsetY;
    // A box of 100 by 30 leaves 84 by 26 for text; a width of 16 or less, or a height of 4 or
    // less, draws none.
    const float x1 = s.width - kTextInsetX, y1 = s.height - kTextInsetY;
    if (x1 <= x0 || y1 <= y0) return;  // too small to hold any text
    DrawText t;
    t.fontFile = fontFile();
    t.pointSize = fontSize_;
    t.color = fontColor_;
    // Scales the inherited opacity, so a fading parent fades the placeholder too: 255 gives 110,
    // and 128 gives 55. The product is computed as int and fits uint8_t after the division.
    t.opacity = placeholder ? static_cast<uint8_t>(opacity * kPlaceholderOpacity / 255) : opacity;
    t.text = shown;
    t.corners[0] = world.apply({x0, y0});
    t.corners[1] = world.apply({x1, y0});
    t.corners[2] = world.apply({x1, y1});
    t.corners[3] = world.apply({x0, y1});
    // Taken before the world transform, unlike the corners, because the point size is measured in
    // node units.
    t.box = Size(x1 - x0, y1 - y0);
    t.placeholder = placeholder;
    list.addText(std::move(t));
}

}  // namespace eng
