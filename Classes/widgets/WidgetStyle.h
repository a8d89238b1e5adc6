#pragma once
// The small shared makers of the popups and rows: sprites from the frame
// cache by tag and position, labelled "btsmall.png" buttons, labels placed
// by their left edge, right edge or centre, the star and skill-type
// colours and a bounded line formatter (the popups' 75-character text
// buffer). Stateless; every function is static.

#include <string>

#include "base/Geometry.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "widgets/WidgetLabel.h"

class WidgetStyle {
public:
    // The most bytes a formatted popup line holds (the text buffer less its end mark).
    static constexpr size_t kLineBytes = 74;
    // Where a button's caption sits inside the button.
    static constexpr float kCaptionX = 60, kCaptionY = 33;
    // The caption's tag inside an action button.
    static constexpr int kCaptionTag = 10;

    // A new sprite of the named frame with the tag at (x, y), not yet added to a parent.
    static eng::RefPtr<eng::Sprite> getSprite(int tag, const std::string& frame, float x, float y);
    // A menu item of the frames (an empty name: no such picture) at (x, y) with a caption
    // (none when caption is empty) at (60, 33) scaled captionScale, z captionZ, tag captionTag.
    static eng::RefPtr<eng::MenuItem> textButton(const std::string& normal, const std::string& disabled,
                                                 const std::string& caption, float x, float y,
                                                 eng::MenuItem::Callback callback, float captionScale = 0.8f,
                                                 int captionZ = 0, int captionTag = kCaptionTag);
    // The same, as a close button that the back key presses too.
    static eng::RefPtr<eng::MenuItem> closeTextButton(const std::string& normal, const std::string& disabled,
                                                      const std::string& caption, float x, float y,
                                                      eng::MenuItem::Callback callback);
    // A label of the button font, scale s, whose left edge is at x and centre at y.
    static eng::RefPtr<WidgetLabel> leftLabel(const std::string& text, float x, float y, float s = 0.8f);
    // A label of the button font, scale s, whose right edge is at x and centre at y.
    static eng::RefPtr<WidgetLabel> rightLabel(const std::string& text, float x, float y, float s = 0.8f);
    // A leftLabel narrowed, when wider, to end within `room` of its left edge.
    static eng::RefPtr<WidgetLabel> leftLabelWithin(const std::string& text, float x, float y, float room,
                                                    float s = 0.8f);
    // Keeps a label's left edge at x whatever its anchor (after its text changed).
    static void placeLeftEdge(WidgetLabel& label, float x);
    // The colour a name is written in by its star (2 to 6; grey otherwise).
    static eng::Color3B starColor(int star);
    // The colour of a skill's type text (0, 1, 2); false for any other type.
    static bool skillTypeColor(int type, eng::Color3B& out);
    // printf-style formatting cut to kLineBytes without splitting a UTF-8 character.
    static std::string line(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // A text cut to kLineBytes without splitting a UTF-8 character.
    static std::string clip(const std::string& text);
    // Scales the label to `scale`, or less when it would be wider than `room`
    // (a long word of one language on a fixed plate).
    static void fitWidth(eng::Node* label, float room, float scale);
    // The same for the caption (tag kCaptionTag) of a button, if it has one.
    static void fitCaption(eng::Node* button, float room, float scale);

private:
    // Places a button at (x, y) and gives it its caption (none when empty).
    static void addCaption(eng::MenuItem* item, const std::string& caption, float x, float y, float scale, int z,
                           int tag);
};
