#pragma once
// A popup's close button: a menu item like any other, which the back key
// also presses while it is the front-most close on the screen (see
// BackKey). Made by the popup (or its PopupFrame) and held by its menu.

#include <string>

#include "scene/MenuItem.h"
#include "widgets/BackKey.h"

class CloseButton : public eng::MenuItem, public BackTarget {
public:
    // A close button of frames (an empty disabled name: none).
    static eng::RefPtr<CloseButton> create(const std::string& normal, const std::string& disabled, Callback callback);
    // Initialises it from the frames.
    bool init(const std::string& normal, const std::string& disabled, Callback callback);
    const char* typeName() const override { return "CloseButton"; }

    // Presses it, as a tap would, when it and every menu above it are on.
    bool pressBack() override;
};
