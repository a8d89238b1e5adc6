#pragma once
// The city's feature panel: a full-screen mask with the title and one
// button per feature, in the town layout (ten features) or the adventure
// layout (the four kinds of battle); each feature registers its own button
// with its panel code (RouteTable::addPanel). Buttons above the character's level
// stay locked with a level badge. Every tap turns the panel's menu off and
// reports (PopupTag::kPanel, panel code) to the city, which removes the panel and opens
// the feature; close reports PanelCode::kClose. Held by the city under PopupTag::kPanel
// from the tap on its panel button until its first report.

#include <string>
#include <vector>

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "shell/codes/PopupTag.h"
#include "shell/root/RouteTable.h"
#include "widgets/AdBanner.h"

class ActionDelegate;
class PlayerClass;

class PanelView : public eng::Sprite {
public:
    static constexpr int kReportCode = PopupTag::kPanel;
    static constexpr int kMenuTag = 222, kMenuZ = 200;
    static constexpr int kTitleTag = 5;
    static constexpr int kTitleText = 30;

    // An empty panel.
    static eng::RefPtr<PanelView> create();
    // Initialises it.
    bool init();
    const char* typeName() const override { return "PanelView"; }
    // Stores the city it reports to; before setPlayer.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the buttons of the layout shown (the features register them); before setPlayer.
    void setButtons(std::vector<PanelButton> buttons) { features_ = std::move(buttons); }
    // Stores the model and builds the title, the buttons and the close button.
    void setPlayer(PlayerClass* player);
    // Turns the button menu on or off.
    void setEnable(bool on);
    // A sprite of the named frame with the tag at (x, y), not yet added.
    eng::RefPtr<eng::Sprite> getSprite(int tag, const std::string& frame, float x, float y) const;
    // The feature buttons shown, in menu order.
    const std::vector<PanelButton>& features() const { return features_; }
    // The button of a panel code, or null.
    eng::MenuItem* button(int code) const;

protected:
    ~PanelView() override;

private:
    void report(int code);

    ActionDelegate* delegate_ = nullptr;
    PlayerClass* player_ = nullptr;
    std::vector<PanelButton> features_;
    AdBanner banner_;
    eng::Menu* menu_ = nullptr;
    std::vector<std::pair<int, eng::MenuItem*>> buttons_;
};
