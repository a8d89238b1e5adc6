#pragma once
// A feature's popup row written for its popup's own class T: the one maker
// every popup of the city is made by, and the calls the routes make on it
// taking a T, so that no row casts a node. The maker creates the popup
// (`T::create()`, or `T::create(random)` for a popup that draws from the
// random stream), gives it the host's delegate and, when it takes them, the
// outside services, runs the row's `wire` (a loader, codes, the audio, the
// panel's buttons), gives it the model (which builds most popups) and runs
// the row's `fill` with the arguments (false: not made). A call reaches the
// popup only while the node under the tag is a T. A plain value: a feature
// fills one in its registration and hands it to RouteTable::addPopup, which
// keeps the PopupRow it converts to.

#include <functional>
#include <utility>
#include <vector>

#include "shell/root/GameServices.h"
#include "shell/root/RouteTable.h"

template <class T>
struct PopupOf {
    int z = 500;
    // Whether the arguments name something to show, asked before anything is made.
    std::function<bool(PopupHost& host, const PopupArgs& args)> accepts = {};
    // Wiring the popup needs before it is given the model.
    std::function<void(T& popup, PopupHost& host, const PopupArgs& args)> wire = {};
    // Fills the built popup from the arguments; false: it could not be made.
    std::function<bool(T& popup, PopupHost& host, const PopupArgs& args)> fill = {};
    // The calls of PopupRow, on the popup itself.
    std::function<void(T& popup, int value)> call = {};
    std::function<void(T& popup)> confirm = {};
    std::function<void(T& popup, bool on)> enable = {};
    std::function<void(T& popup, int code, ItemObject* item)> item = {};
    std::function<void(T& popup, int code)> skill = {};
    std::function<void(T& popup, int value)> recharge = {};
    std::function<void(T& popup)> removing = {};
    std::vector<int> itemCodes = {};
    std::function<std::vector<PopupArgs>(const PlayerClass& model)> samples = {};

    // Creates a T and gives it the host's delegate and services (null: not created).
    static eng::RefPtr<T> make(PopupHost& host) {
        eng::RefPtr<T> p;
        if constexpr (requires { T::create(host.services().random); })
            p = T::create(host.services().random);
        else
            p = T::create();
        if (!p) return nullptr;
        p->setDelegate(&host.popupDelegate());
        if constexpr (requires { p->setServices(&host.services()); }) p->setServices(&host.services());
        return p;
    }

    // The row the route table keeps.
    operator PopupRow() const {
        PopupRow row;
        row.z = z;
        row.make = [accepts = accepts, wire = wire, fill = fill](PopupHost& h,
                                                                  const PopupArgs& a) -> eng::RefPtr<eng::Node> {
            if (accepts && !accepts(h, a)) return nullptr;
            eng::RefPtr<T> p = make(h);
            if (!p) return nullptr;
            if (wire) wire(*p, h, a);
            p->setPlayer(h.player());
            if (fill && !fill(*p, h, a)) return nullptr;
            return p;
        };
        row.call = on(call);
        row.confirm = on(confirm);
        row.enable = on(enable);
        row.item = on(item);
        row.skill = on(skill);
        row.recharge = on(recharge);
        row.removing = on(removing);
        row.itemCodes = itemCodes;
        row.samples = samples;
        return row;
    }

private:
    // A call on the node under the tag, made only when it is a T (none without f).
    template <class... Args>
    static std::function<void(eng::Node*, Args...)> on(const std::function<void(T&, Args...)>& f) {
        if (!f) return {};
        return [f](eng::Node* node, Args... args) {
            if (T* popup = dynamic_cast<T*>(node)) f(*popup, std::forward<Args>(args)...);
        };
    }
};
