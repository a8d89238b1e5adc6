#pragma once
// The message (one button) and confirm (two buttons) dialog on the small
// panel "formview2.png". It answers its receiver through DialogDelegate with
// the dialog type it was given: buttonDelegate(type, value, 0) at once on
// OK, closeDelegate(type, 0, 0) when the closing after Cancel, the close
// button or a message's button has ended. Each dialog answers exactly once.
// While the model's ads flag is set it asks for the second banner; it asks
// for the banner's removal when it goes. Created and wired by the city's
// viewDialog and held by the city under city::kDialogTag until an answer arrives;
// it never removes itself.

#include <string>

#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class DialogDelegate;
class PlayerClass;

class OpenDialog : public eng::Sprite {
public:
    static constexpr int kMenuTag = 110;
    static constexpr int kMessageTag = 14;
    static constexpr int kOkText = 56;
    static constexpr int kCancelText = 57;

    // A dialog of type 0, value 0, with the mask hidden and the panel below the screen.
    static eng::RefPtr<OpenDialog> create();
    // Initialises it.
    bool init();
    const char* typeName() const override { return "OpenDialog"; }

    // Stores the delegate that gives the button texts.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the receiver of the answers.
    void setDialogDelegate(DialogDelegate* delegate) { dialogDelegate_ = delegate; }
    // Stores the model; asks the delegate's platform door for the second
    // banner while its ads flag is set (the delegate comes first).
    void setPlayer(PlayerClass* player);
    // Stores type and value, builds the text and buttons and starts the opening.
    void setItem(int dialogType, int value, const std::string& text, bool twoButtons);
    // Switches every button of the dialog (the menu under kMenuTag).
    void setEnable(bool on);

    // The dialog type echoed in both answers.
    int dialogType() const { return type_; }
    // The value echoed by OK.
    int value() const { return value_; }
    // The panel.
    eng::Sprite* panel() const { return frame_.panel(); }

protected:
    ~OpenDialog() override;

private:
    void menuNap1Callback(eng::MenuItem* sender);
    void menuCloseCallback(eng::MenuItem* sender);

    PopupFrame frame_;
    int type_ = 0;
    int value_ = 0;
    ActionDelegate* delegate_ = nullptr;
    DialogDelegate* dialogDelegate_ = nullptr;
    PlayerClass* player_ = nullptr;
    eng::Menu* menu_ = nullptr;
    bool answered_ = false;
};
