#pragma once
// Draws the battle field with the engine's scene graph: the field node with
// the place tiles and the units' base sprites, their skeletons (made by the
// scene's skeleton maker when it has one), hit-point gauges and
// status-effect icons, the floating damage numbers and the one-shot
// armature effects, and in the battle scene the turn bar with its sliding
// hero icons and the actor panel. Units are told apart by the rules' unit
// record, since enemies share the instance id 0. Created and owned by the
// battle scene, which must outlive it; it holds the nodes it made.

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "anim/Armature.h"
#include "battle/BattleFieldView.h"
#include "scene/Node.h"
#include "scene/ClippedSprite.h"
#include "scene/RefPtr.h"
#include "scene/Sprite.h"

class BattleFieldSceneView : public BattleFieldView {
public:
    // The turn marker's z order on the field (under the units).
    static constexpr int kTurnMarkerZ = 10;
    // Tag of the field node in the battle scene and of the tiled map under it.
    static constexpr int kFieldTag = 0;
    static constexpr int kMapTag = 1111;
    // Tag of a unit's skeleton slot.
    static constexpr int kSkeletonTag = 0;
    // Tag of a unit's hit-point gauge.
    static constexpr int kGaugeTag = 11;
    // Z order of the damage numbers on the field node.
    static constexpr int kNumberZ = 4000;
    // Tag of a unit's effect icons and of the turn-bar icons and actor panel.
    static constexpr int kEffectTag = 50;
    static constexpr int kIconTag = 5;

    // A view drawing into the battle scene's node (not owned).
    explicit BattleFieldSceneView(eng::Node* battleScene);

    // Makes a unit's skeleton: kind 0 monster list, 1 boss list, and the catalog id.
    using SkeletonMaker = std::function<eng::RefPtr<eng::Node>(int kind, int templateId)>;
    // Sets the skeleton maker; without one a unit's skeleton slot stays an empty node.
    void setSkeletonMaker(SkeletonMaker maker) { skeletons_ = std::move(maker); }

    // Each call changes the nodes as told in BattleFieldView.
    void fieldBuilt(const std::string& frame, eng::Size mapSize) override;
    void placeAdded(const MapObject& tile, bool own) override;
    void unitPlaced(const MonterObject& unit, int skeletonKind) override;
    void unitRemoved(const MonterObject& unit) override;
    void hpChanged(const MonterObject& unit) override;
    void unitAnimation(const MonterObject& unit, const std::string& name, int track, bool loop) override;
    void damageNumber(int amount, eng::Vec2 start) override;
    void skillEffect(int kind, const std::string& armature, eng::Vec2 point, int z) override;
    void effectsChanged(const MonterObject& unit) override;
    void turnBarBuilt() override;
    void turnIconShown(const MonterObject& unit, int slot, bool created, int star) override;
    void turnIconRemoved(const MonterObject& unit) override;
    void actorShown(const MonterObject& unit, int star) override;
    void turnMarkerMoved(eng::Vec2 point) override;
    void turnMarkerRemoved() override;

    // The field node, or null before fieldBuilt.
    eng::Node* fieldNode() const { return field_.get(); }
    // The "buff_6" marker under the unit whose turn it is, or null.
    eng::Armature* turnMarker() const { return marker_.get(); }
    // The turn bar, or null before turnBarBuilt.
    eng::Node* turnBar() const { return bar_.get(); }
    // The sprite of the first unit placed with that side and hero instance id, or null.
    eng::Sprite* unitSprite(bool own, int idrd) const;
    // The sprite of a unit, or null.
    eng::Sprite* unitSpriteOf(const MonterObject& unit) const;
    // The turn-bar icon of the first unit with that side and instance id, or null.
    eng::Sprite* turnIcon(bool own, int idrd) const;
    // The actor panel's frame, icon and badge sprites (null before turnBarBuilt).
    eng::Sprite* actorFrame() const { return actorFrame_.get(); }
    eng::Sprite* actorIcon() const { return actorIcon_.get(); }
    eng::Sprite* actorBadge() const { return actorBadge_.get(); }

private:
    struct Drawn {
        bool own = false;
        int idrd = 0;
        long order = 0;  // placement order, for the look-ups by id
        eng::RefPtr<eng::Sprite> sprite;
    };
    using Key = const MonterObject*;
    static eng::Sprite* firstOf(const std::map<Key, Drawn>& drawn, bool own, int idrd);

    eng::Node* scene_;
    eng::RefPtr<eng::Sprite> field_;
    eng::RefPtr<eng::ClippedSprite> bar_;
    eng::RefPtr<eng::Sprite> actorFrame_;
    eng::RefPtr<eng::Sprite> actorIcon_;
    eng::RefPtr<eng::Sprite> actorBadge_;
    eng::RefPtr<eng::Armature> marker_;
    std::map<Key, Drawn> units_;
    std::map<Key, Drawn> icons_;
    SkeletonMaker skeletons_;
    long placed_ = 0;
};
