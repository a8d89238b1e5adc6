/*
 * Builds the labels, lists and top button shared by the hero tabs out of the common widgets.
 * Labels and the button are added to the given node before their function returns, so the raw
 * pointer handed back is good only while that node keeps the child. A list comes back unattached,
 * and the caller has to hold it or add it.
 */
#include "heroes/HeroTabStyle.h"

#include "scene/Menu.h"
#include "shell/root/ActionDelegate.h"
#include "widgets/WidgetStyle.h"

std::string HeroTabStyle::text(ActionDelegate* d, int textId) { return d ? WidgetStyle::clip(d->getText(textId)) : ""; }

WidgetLabel* HeroTabStyle::left(eng::Node* parent, const std::string& text, float x, float y, eng::Color3B colour,
                                int tag, float scale) {
    eng::RefPtr<WidgetLabel> l = WidgetStyle::leftLabel(text, x, y, scale);
    l->setColor(colour);
    parent->addChild(l, kLabelZ, tag);
    return l.get();
}

WidgetLabel* HeroTabStyle::right(eng::Node* parent, const std::string& text, float x, float y, eng::Color3B colour,
                                 int tag, float scale) {
    eng::RefPtr<WidgetLabel> l = WidgetStyle::rightLabel(text, x, y, scale);
    l->setColor(colour);
    parent->addChild(l, kLabelZ, tag);
    return l.get();
}

eng::RefPtr<ListApp> HeroTabStyle::list(ActionDelegate* d, ListApp::Table table) {
    eng::RefPtr<ListApp> l = ListApp::create();
    l->setDelegate(d);
    // The table is this function's own copy, so both fields override what the caller filled in
    // without touching the caller's table.
    table.tag = kListReportTag;
    table.reportsTouch = false;
    l->setTable(table);
    return l;
}

eng::MenuItem* HeroTabStyle::addTopButton(eng::Node* tab, const std::string& caption, eng::MenuItem::Callback callback) {
    eng::RefPtr<eng::MenuItem> button =
        WidgetStyle::textButton(kButton, kButtonOff, caption, 350, 315, std::move(callback), kLabelScale, 0,
                                kButtonLabelTag);
    eng::RefPtr<eng::Menu> menu = eng::Menu::create({button});
    menu->setPosition(0, 0);
    tab->addChild(menu, 5, kMenuTag);
    return button.get();
}
