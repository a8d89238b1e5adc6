#pragma once
// A one-line text field: a nine-slice background stretched to its size, a
// TTF font (a name mapped to a font file by configuration, and a point
// size), a text colour, a placeholder shown while the text is empty, and
// the text itself kept byte for byte (no trimming, no normalisation, no
// maximum length). A tap inside an enabled box starts editing: the box
// takes the keyboard focus, typed UTF-8 is appended and Backspace removes
// one whole code point; Enter, Escape (or the back key), a tap elsewhere,
// disabling or leaving the tree end editing. While it edits, no key reaches
// the layers. It draws its text (or, while empty, its placeholder, dimmed)
// as a text run left-aligned and vertically centred inside the box, a small
// inset from its edges; the back end renders it from fontFile(). Headless
// runs need only its text and size. Anchor (0.5,0.5). Held like any node.

#include <string>

#include "scene/NineSliceSprite.h"
#include "scene/Node.h"

namespace eng {

class EditBox : public Node {
public:
    enum class ReturnType { Default, Done };

    // A box of the size on the named background frame (empty: none).
    static RefPtr<EditBox> create(Size size, const std::string& backgroundFrame);
    // Initialises it.
    bool init(Size size, const std::string& backgroundFrame);
    const char* typeName() const override { return "EditBox"; }

    // Maps a font name to a TTF file path for every edit box (configuration).
    static void setFontFile(const std::string& fontName, const std::string& ttfPath);
    // The TTF file mapped to a font name ("" when none is).
    static std::string fontFileFor(const std::string& fontName);

    // Sets the font by name and point size.
    void setFont(const std::string& fontName, int pointSize);
    // The font name.
    const std::string& fontName() const { return fontName_; }
    // The point size.
    int fontSize() const { return fontSize_; }
    // The TTF file the renderer draws the text with ("" when the name is not mapped).
    std::string fontFile() const { return fontFileFor(fontName_); }
    // Sets the text colour (default black).
    void setFontColor(Color3B c) { fontColor_ = c; }
    // The text colour.
    Color3B fontColor() const { return fontColor_; }
    // Sets the placeholder shown while the text is empty.
    void setPlaceholder(const std::string& text) { placeholder_ = text; }
    // The placeholder.
    const std::string& placeholder() const { return placeholder_; }
    // Whether the placeholder is what shows.
    bool showsPlaceholder() const { return text_.empty(); }
    // Replaces the text with raw UTF-8 bytes, exactly as given.
    void setText(const std::string& utf8) { text_ = utf8; }
    // The text, byte for byte.
    const std::string& getText() const { return text_; }
    // The shown text, for the harness's queries.
    std::string text() const override { return getText(); }
    // Sets the return key's kind.
    void setReturnType(ReturnType t) { returnType_ = t; }
    // The return key's kind.
    ReturnType returnType() const { return returnType_; }
    // Enables or disables the box; disabling ends editing.
    void setEnabled(bool on);
    bool isEnabled() const override { return enabled_; }
    // The background, or null when made without one.
    NineSliceSprite* background() const { return background_.get(); }

    // Starts editing (takes the keyboard focus); false when disabled or not in the running tree.
    bool beginEditing();
    // Ends editing (does nothing when not editing).
    void endEditing();
    // Whether the box is being edited.
    bool isEditing() const { return editing_; }
    // Appends typed UTF-8 while editing; false (nothing changes) otherwise.
    bool insertText(const std::string& utf8);
    // Removes the last code point while editing (a stray byte counts as one).
    bool deleteBackward();

    void setContentSize(Size s) override;
    void onExit() override;
    bool isTouchReceiver() const override { return enabled_; }
    bool touchBegan(const Touch& t) override;
    void touchEnded(const Touch& t) override;
    bool wouldClaim(Vec2 world, Node*& target) const override;
    void keyPressed(Key k) override;
    std::string describe() const override;
    void drawSelf(DrawList& list, const Affine& world, uint8_t opacity) const override;

    // The gap between the box's left and right edges and its text, in node units.
    static constexpr float kTextInsetX = 8.0f;
    // The gap between the box's top and bottom edges and its text, in node units.
    static constexpr float kTextInsetY = 2.0f;
    // The opacity a placeholder keeps, out of 255 (it shows dimmed).
    static constexpr int kPlaceholderOpacity = 110;

private:
    RefPtr<NineSliceSprite> background_;
    std::string fontName_;
    int fontSize_ = 18;
    Color3B fontColor_{0, 0, 0};
    std::string placeholder_;
    std::string text_;
    ReturnType returnType_ = ReturnType::Default;
    bool enabled_ = true;
    bool editing_ = false;
};

}  // namespace eng
