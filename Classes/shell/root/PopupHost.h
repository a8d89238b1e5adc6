#pragma once
// A scene that hosts popups by tag and answers their reports through a
// RouteTable: what a feature's route rows may ask of it. The city is the
// host of every feature popup; a row reaches its popup by tag, opens the
// next popup, starts a battle or leaves for another root scene only through
// these calls, so a feature never needs the city's own class. Implemented
// by the scene; rows get it for the length of one call.

#include <functional>

class ActionDelegate;
class GameplayDelegate;
class PlayerClass;
class RouteTable;
struct GameServices;
struct ItemObject;

namespace eng {
class Node;
}

// What an opener or a follow-up hands to a popup's maker.
struct PopupArgs {
    int a = 0;                    // world id, house id, draw mode, skill grade, forge tab, hero idrd, panel layout
    int b = 0;                    // a second number (the hero card's draw count)
    ItemObject* item = nullptr;   // the forge's item, or none
};

class PopupHost {
public:
    // The delegate a popup reports to and asks texts, toasts and new records of.
    virtual ActionDelegate& popupDelegate() = 0;
    // The shared model (null before the host has one).
    virtual PlayerClass* player() const = 0;
    // The root layer's service interface (null without one).
    virtual GameplayDelegate* delegate() const = 0;
    // The outside services (clock, random stream, files, sound).
    virtual const GameServices& services() const = 0;
    // The rows this host routes by.
    virtual const RouteTable& routes() const = 0;

    // Opens the popup of a tag (with the click, turning the host off, as
    // asked); false, with nothing changed, when the tag has no popup row or
    // its maker made nothing.
    virtual bool openPopup(int tag, const PopupArgs& args = {}, bool click = true, bool disable = true) = 0;
    // The popup shown under a tag, or null.
    virtual eng::Node* popupNode(int tag) const = 0;
    // Removes the popup of a tag, if shown.
    virtual void removePopup(int tag) = 0;
    // Calls the popup of a tag back with a row's value; false when it is
    // absent or its row has no call.
    virtual bool callPopup(int tag, int value) = 0;
    // The close step of a report: removes the popup and turns the host on,
    // unless the value is not 0 and `next` started a follow-up.
    virtual void closeStep(int tag, int value, const std::function<bool(PopupHost&)>& next = {}) = 0;
    // Turns the host's own controls on or off.
    virtual void setEnable(bool on) = 0;
    // Writes the battle mode and target and switches to the battle; true when it did.
    virtual bool startBattle(int mode, int target) = 0;
    // Leaves for the root scene of a model number; false (the host stays,
    // unchanged) when that scene is not part of this build.
    virtual bool leaveFor(int model) = 0;

protected:
    ~PopupHost() = default;
};
