#pragma once
// The walk of every registered popup that the registry tests share: the
// route table's own list of popup rows, each opened with the sample
// arguments its row carries, less an explicit list of exemptions (each
// with its reason). A row that has no samples on the walk's character and
// no exemption is named as missing, so a new popup cannot go unwalked.

#include <string>
#include <vector>

#include "shell/model/PlayerClass.h"
#include "shell/root/PopupHost.h"
#include "shell/codes/PopupTag.h"
#include "shell/root/RouteTable.h"

namespace popupwalk {

// A registered popup the walk leaves out, and why.
struct Exemption {
    int tag;
    const char* reason;
};

// No registered popup is left out today: each one opens from its row's samples.
inline const std::vector<Exemption>& exemptions() {
    static const std::vector<Exemption> kExemptions = {};
    return kExemptions;
}


// Registered popups that the walk opens and checks but leaves to their own
// tests to close, and why.
inline const std::vector<Exemption>& closingExemptions() {
    static const std::vector<Exemption> kExemptions = {
        {PopupTag::kDrawResult,
         "its close button turns on once every jar is open; the recruit tests open them and close it by the back "
         "key and by the button"},
    };
    return kExemptions;
}

inline const Exemption* closingExemption(int tag) {
    for (const Exemption& e : closingExemptions())
        if (e.tag == tag) return &e;
    return nullptr;
}

// One opening of the walk.
struct Visit {
    int tag;
    PopupArgs args;
    // A name for failure messages: the tag and the arguments.
    std::string name() const {
        return "popup " + std::to_string(tag) + " (" + std::to_string(args.a) + ", " + std::to_string(args.b) +
               (args.item ? ", an item" : "") + ")";
    }
};

// What the walk found in a route table on a character.
struct Walk {
    std::vector<Visit> visits;        // every sample of every row not exempt
    std::vector<int> missing;         // rows with no sample and no exemption
    std::vector<int> staleExemptions; // exemptions of tags that have no row, or that have samples
};

// Walks a route table on a character, leaving out the exempt tags.
inline Walk walk(const RouteTable& routes, const PlayerClass& model,
                 const std::vector<Exemption>& exempt = exemptions()) {
    auto isExempt = [&](int tag) {
        for (const Exemption& e : exempt)
            if (e.tag == tag) return true;
        return false;
    };
    Walk w;
    for (int tag : routes.popupTags()) {
        const PopupRow* row = routes.popup(tag);
        std::vector<PopupArgs> samples;
        if (row && row->samples) samples = row->samples(model);
        if (isExempt(tag)) {
            if (!samples.empty()) w.staleExemptions.push_back(tag);
            continue;
        }
        if (samples.empty()) w.missing.push_back(tag);
        for (const PopupArgs& args : samples) w.visits.push_back({tag, args});
    }
    for (const Exemption& e : exempt)
        if (!routes.popup(e.tag)) w.staleExemptions.push_back(e.tag);
    return w;
}

}  // namespace popupwalk
