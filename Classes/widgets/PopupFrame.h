#pragma once
// The shared open and close choreography of the game's popups: the
// "bgmask.png" mask, the panel (kPanelTag) that springs up from below the
// screen to its apex and settles at (400, 240), the optional title plate
// and close button, the closing that drops the panel away again and the
// report that the end of the closing sends to the popup's owner (an
// action code, a child popup's cancel, or the dialog's close answer).
// Also the two lighter forms: information popups (mask and panel shown
// at once) and mask-only popups (a fade, no panel).
//
// It also carries the popup's banner advertisement: shown while the ads
// flag is set, its removal asked for when the popup goes.
//
// A popup owns one PopupFrame as a member and lives as long as it; the
// frame only keeps plain pointers to the popup's own nodes. A close tapped
// while the opening runs stops the opening and closes from where the panel
// stands; a second close is ignored, so the owner hears exactly once.

#include <functional>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "widgets/AdBanner.h"
#include "widgets/ListApp.h"

class ActionDelegate;
class DialogDelegate;
class NaptheDelegate;
class PlayerClass;

// The four panel pictures and where their parts go.
enum class PanelKind { Large, Medium, Small, Info };

// One panel picture's figures, in the panel's own coordinates.
struct PanelSpec {
    const char* picture;
    float apex;          // the spring's top (0 for the information panel)
    eng::Vec2 closeAt;   // the close button
    eng::Vec2 titleAt;   // the title plate
};

// Whom the end of the closing tells, and how.
struct CloseReport {
    enum class Kind { None, Action, Napthe, Dialog };
    Kind kind = Kind::None;
    ActionDelegate* action = nullptr;
    NaptheDelegate* napthe = nullptr;
    DialogDelegate* dialog = nullptr;
    int code = 0;  // the action code (the popup's tag) or the dialog type

    // actionDelegate(code, 0) on a scene.
    static CloseReport toScene(ActionDelegate* d, int code);
    // CancelNap() on the parent popup.
    static CloseReport toParent(NaptheDelegate* d);
    // closeDelegate(type, 0, 0) on the dialog's receiver.
    static CloseReport toDialogOwner(DialogDelegate* d, int type);
    // Sends the report (nothing for Kind::None or a missing receiver).
    void send() const;
};

class PopupFrame {
public:
    static constexpr int kPanelTag = 552;
    static constexpr int kPanelZ = 5;
    static constexpr int kTitleTag = 5;
    static constexpr int kTitleLabelTag = 1;
    static constexpr double kFadeTime = 0.35;
    static constexpr double kLongStep = 0.3;
    static constexpr double kShortStep = 0.1;
    static constexpr float kOvershoot = 1.3f;
    static constexpr eng::Vec2 kCentre{400, 240};
    static constexpr float kBelowScreen = -240;
    static constexpr int kListZ = 10;

    // A frame with nothing built yet.
    PopupFrame() = default;
    // The frame's call-backs name it: it stays inside its popup.
    PopupFrame(const PopupFrame&) = delete;
    PopupFrame& operator=(const PopupFrame&) = delete;

    // The figures of a panel kind.
    static const PanelSpec& spec(PanelKind kind);

    // Builds the springing form on the popup's own sprite: the mask picture at
    // (400, 240) with opacity 0 and the panel at (400, −240), scale 0, z 5,
    // kPanelTag; apex ≤ 0 takes the panel's own.
    eng::Sprite* build(eng::Sprite* popup, PanelKind kind, float apex = 0);
    // Builds the information form on a popup layer: mask child at z −5 and
    // panel "formview3.png" at (400, 240), z 5, kPanelTag, both fully shown.
    eng::Sprite* buildInfo(eng::Node* popup);
    // Builds the mask-only form: the popup's own picture is the mask (or the
    // given picture) at (400, 240) with opacity 0; there is no panel.
    void buildMaskOnly(eng::Sprite* popup, const std::string& picture = "bgmask.png");

    // The panel, or null before building or in the mask-only form.
    eng::Sprite* panel() const { return panel_; }
    // The apex the panel springs to.
    float apex() const { return apex_; }

    // Puts the title plate "mvtitle.png" (kTitleTag) on the panel at its place (or
    // at `at` when given) with the title text at (labelX, 30), scale 0.8.
    eng::Sprite* addTitle(const std::string& title, const eng::Vec2* at = nullptr, float labelX = 100);
    // Asks the scene's platform door for the banner while the player's ads
    // flag is set; the removal is asked for when the popup goes.
    void showBanner(ActionDelegate* scene, const PlayerClass* player, AdBanner::Kind kind = AdBanner::Kind::Banner);
    // A close button of "close.png" alone at the panel's close place (or at
    // `at`); the back key presses it while it is the front-most close.
    eng::RefPtr<eng::MenuItem> makeCloseButton(eng::MenuItem::Callback callback, const eng::Vec2* at = nullptr) const;
    // Puts a menu of the items, at (0, 0), on the panel under the tag (null before building).
    eng::Menu* addMenu(std::vector<eng::RefPtr<eng::MenuItem>> items, int tag, int z = 0);
    // Puts a list of the table's figures on the panel under the tag, its
    // touched rows reported to the delegate under the table's tag, or the
    // list's own when the table names none (null before building).
    ListApp* addList(ActionDelegate* delegate, int tag, const ListApp::Table& table, int z = kListZ);

    // Starts the opening (springing form: 0.4 s; mask-only: the 0.35 s fade).
    void open();
    // Starts the closing and sends the report when it ends, 0.4 s later (at
    // once for the information and mask-only forms). disable runs first so
    // that no button answers any more. False, and nothing done, when a close
    // has already begun.
    bool close(const CloseReport& report, const std::function<void()>& disable = {});
    // Whether a close has begun.
    bool isClosing() const { return closing_; }
    // Whether the report has been sent.
    bool hasReported() const { return reported_; }

private:
    enum class Form { None, Spring, Info, MaskOnly };
    void movefinish(eng::Node* node);
    void closefinish(eng::Node* node);

    Form form_ = Form::None;
    eng::Sprite* popup_ = nullptr;
    eng::Node* infoPopup_ = nullptr;
    eng::Sprite* panel_ = nullptr;
    PanelKind kind_ = PanelKind::Small;
    float apex_ = 0;
    bool closing_ = false;
    bool reported_ = false;
    CloseReport report_;
    AdBanner banner_;
};
