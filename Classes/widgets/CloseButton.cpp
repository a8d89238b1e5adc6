/*
 * Builds a menu item from frame names and lets pressBack trigger it from the back key under a
 * tap's conditions.
 */
#include "widgets/CloseButton.h"

#include "scene/Menu.h"
#include "scene/Sprite.h"

eng::RefPtr<CloseButton> CloseButton::create(const std::string& normal, const std::string& disabled,
                                             Callback callback) {
    return eng::makeRef<CloseButton>(normal, disabled, std::move(callback));
}

bool CloseButton::init(const std::string& normal, const std::string& disabled, Callback callback) {
    auto pic = [](const std::string& name) {
        return name.empty() ? eng::RefPtr<eng::Node>() : eng::RefPtr<eng::Node>(eng::Sprite::create(name));
    };
    return eng::MenuItem::init(pic(normal), {}, pic(disabled), std::move(callback));
}

bool CloseButton::pressBack() {
    if (!isRunning()) return false;
    // Walks up to the root testing this button and each menu above it; other ancestors' enabled
    // state is ignored.
    for (const eng::Node* n = this; n; n = n->parent()) {
        const bool button = n == this || dynamic_cast<const eng::Menu*>(n);
        if (button && !n->isEnabled()) return false;
    }
    // The callback may remove the popup and this button with it, so a reference is held until
    // activate returns.
    eng::RefPtr<CloseButton> keep(this);
    activate();
    return true;
}
