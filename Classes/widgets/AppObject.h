#pragma once
// One row of a scrolling list (or a tile inside a row): a background
// picture with the owner's id, two values and a text, an optional extra
// picture the owner keeps a handle on, and at most one labelled button
// that reports actionDelegate(code, id) to the owner. Held by the owning
// ListApp's row vector (or by the row it is a tile of); table cells only
// borrow it.

#include <string>

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

class ActionDelegate;

class AppObject : public eng::Sprite {
public:
    static constexpr int kMenuTag = 2;
    static constexpr int kCaptionTag = 55;

    // An empty row: no picture, no button, values 0.
    static eng::RefPtr<AppObject> create();
    // Initialises it.
    bool init();
    const char* typeName() const override { return "AppObject"; }

    // Shows the frame as the row's picture at (x, y) with anchor (0, 0).
    virtual void setPro(const std::string& frame, int x, int y);
    // Stores the delegate (button texts and reports) and the action code; before addButton.
    void setDelegate(ActionDelegate* delegate, int code);
    // Adds the button from the two frames at (x, y) with the caption of textId (none for 0);
    // a button made with enabled false shows the disabled frame and ignores taps.
    void addButton(const std::string& normal, const std::string& disabled, int textId, int x, int y, bool enabled);
    // Enables or disables the button, only when the button-enabled flag is set.
    void setEnable(bool on);
    // Gives the button that disabled picture and disables it.
    void setDisable(const std::string& frame);
    // Scales the button.
    void setButtonScale(float s);
    // Replaces the caption with textId's text (no button or caption: nothing).
    void setButtonText(int textId);
    // Scales the button (as setButtonScale).
    void scaleButton(float s) { setButtonScale(s); }
    // Whether the button exists and is enabled.
    bool isButtonEnable() const;
    // The button, or null.
    eng::MenuItem* button() const { return button_; }

    int id = 0;                       // reported by the button; owners keep a record id
    int value = 0;                    // owner's value
    int value2 = 0;                   // owner's second value
    std::string text;                 // owner's text
    bool buttonEnabled = false;       // when false setEnable leaves the button alone
    eng::Node* extra = nullptr;       // a picture the owner attached, not owned

private:
    void menuButtonCallback(eng::MenuItem* sender);
    eng::MenuItem* button_ = nullptr;
    int code_ = 0;
    ActionDelegate* delegate_ = nullptr;
};
