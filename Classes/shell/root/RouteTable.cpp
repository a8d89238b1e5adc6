/*
 * Stores callbacks under integer codes, one map per family, and hands them back by pointer for a
 * host to run. The add calls leave the first row of a code in place and send a second one through
 * one shared refusal, while the replace calls overwrite. Some adders build the row themselves from
 * lambdas that work on whichever host is passed in, so a copied table serves another host
 * unchanged. The lookups answer null for a code without a row.
 */
#include "shell/root/RouteTable.h"

#include <algorithm>
#include <cassert>

#include "base/Log.h"

bool RouteTable::refuse(const char* family, int code) const {
    ENG_LOGE("routes: %s %d already has a row; the second one is refused", family, code);
    assert(!"a second route row for a taken code");
    return false;
}

bool RouteTable::addPopup(int tag, PopupRow row) {
    if (popups_.count(tag)) return refuse("popup tag", tag);
    popups_.emplace(tag, std::move(row));
    return true;
}

bool RouteTable::addAction(int code, ActionRow row) {
    if (actions_.count(code)) return refuse("action code", code);
    actions_.emplace(code, std::move(row));
    return true;
}

bool RouteTable::addDialog(int type, DialogRow row) {
    if (dialogs_.count(type)) return refuse("dialog type", type);
    dialogs_.emplace(type, std::move(row));
    return true;
}

bool RouteTable::addPanel(int code, PanelRow row) {
    if (panels_.count(code)) return refuse("panel code", code);
    panels_.emplace(code, std::move(row));
    return true;
}

bool RouteTable::addPanel(int code, PanelButton button, PanelRow row) {
    // The opener goes in first: a refused code returns here, so no button is stored without its
    // own opener.
    if (!addPanel(code, std::move(row))) return false;
    // The key overrides whatever code the caller put in the button, so button and opener cannot
    // disagree.
    button.code = code;
    panelButtons_.emplace(code, button);
    return true;
}

bool RouteTable::addItemAction(int code, ItemActionRow row) {
    if (itemActions_.count(code)) return refuse("item action", code);
    itemActions_.emplace(code, std::move(row));
    return true;
}

bool RouteTable::addClose(int tag) {
    return addAction(tag, [tag](PopupHost& h, int v) { h.closeStep(tag, v); });
}

bool RouteTable::addLead(int tag, FollowUp next) {
    return addAction(tag, [tag, next](PopupHost& h, int v) {
        // The outer lambda copies tag and next because the row outlives this call; the inner one
        // borrows next and v, so it is valid only until this row returns and must not be kept.
        h.closeStep(tag, v, [&](PopupHost& host) { return next(host, v); });
    });
}

bool RouteTable::addAskedDialog(int tag) {
    DialogRow row;
    // Row and node are looked up when the dialog answers, so the popup may be registered later or
    // replaced; without a row, callback or node the answer does nothing.
    row.confirm = [tag](PopupHost& h) {
        const PopupRow* p = h.routes().popup(tag);
        eng::Node* popup = h.popupNode(tag);
        if (p && p->confirm && popup) p->confirm(popup);
    };
    row.cancel = [tag](PopupHost& h) {
        const PopupRow* p = h.routes().popup(tag);
        eng::Node* popup = h.popupNode(tag);
        if (p && p->enable && popup) p->enable(popup, true);
    };
    return addDialog(tag, std::move(row));
}

void RouteTable::replacePopup(int tag, PopupRow row) { popups_[tag] = std::move(row); }

void RouteTable::replaceAction(int code, ActionRow row) { actions_[code] = std::move(row); }

const PopupRow* RouteTable::popup(int tag) const {
    auto it = popups_.find(tag);
    return it == popups_.end() ? nullptr : &it->second;
}

const RouteTable::ActionRow* RouteTable::action(int code) const {
    auto it = actions_.find(code);
    return it == actions_.end() ? nullptr : &it->second;
}

const RouteTable::DialogRow* RouteTable::dialog(int type) const {
    auto it = dialogs_.find(type);
    return it == dialogs_.end() ? nullptr : &it->second;
}

const RouteTable::PanelRow* RouteTable::panel(int code) const {
    auto it = panels_.find(code);
    return it == panels_.end() ? nullptr : &it->second;
}

std::vector<PanelButton> RouteTable::panelButtons(int layout) const {
    const int shown = layout == PanelLayout::kAdventure ? PanelLayout::kAdventure : PanelLayout::kTown;
    std::vector<PanelButton> buttons;
    for (const auto& [code, button] : panelButtons_)
        if (button.layout == shown) buttons.push_back(button);
    // Rows are matched by exact y: buttons at (90, 200), (10, 200) and (10, 300) come out in
    // reverse. Equal positions keep the map's increasing code order.
    std::stable_sort(buttons.begin(), buttons.end(), [](const PanelButton& a, const PanelButton& b) {
        return a.y != b.y ? a.y > b.y : a.x < b.x;
    });
    return buttons;
}

const RouteTable::ItemActionRow* RouteTable::itemAction(int code) const {
    auto it = itemActions_.find(code);
    return it == itemActions_.end() ? nullptr : &it->second;
}

std::vector<int> RouteTable::popupTags() const {
    std::vector<int> tags;
    tags.reserve(popups_.size());
    for (const auto& [tag, row] : popups_) tags.push_back(tag);
    return tags;
}
