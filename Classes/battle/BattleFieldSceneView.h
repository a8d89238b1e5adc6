#pragma once
// Draws the battle field with the engine's scene graph: the field node with
// the place tiles and the units' base sprites, their status-effect icons,
// and in the battle scene the turn bar with its sliding hero icons and the
// actor panel. Skeletons, hit-point gauges, damage numbers, armature
// effects and the turn marker need players that this view leaves to the
// battle scene. Created and owned by the battle scene, which must outlive
// it; it holds the nodes it made.

#include <map>
#include <string>
#include <utility>

#include "battle/BattleFieldView.h"
#include "scene/Node.h"
#include "scene/RefPtr.h"
#include "scene/Sprite.h"

class BattleFieldSceneView : public BattleFieldView {
public:
    // Tag of the field node in the battle scene and of the tiled map under it.
    static constexpr int kFieldTag = 0;
    static constexpr int kMapTag = 1111;
    // Tag of a unit's skeleton slot.
    static constexpr int kSkeletonTag = 0;
    // Tag of a unit's effect icons and of the turn-bar icons and actor panel.
    static constexpr int kEffectTag = 50;
    static constexpr int kIconTag = 5;

    // A view drawing into the battle scene's node (not owned).
    explicit BattleFieldSceneView(eng::Node* battleScene);

    // Each call changes the nodes as told in BattleFieldView.
    void fieldBuilt(const std::string& frame, eng::Size mapSize) override;
    void placeAdded(const MapObject& tile, bool own) override;
    void unitPlaced(const MonterObject& unit, int skeletonKind) override;
    void unitRemoved(const MonterObject& unit) override;
    void effectsChanged(const MonterObject& unit) override;
    void turnBarBuilt() override;
    void turnIconShown(const MonterObject& unit, int slot, bool created, int star) override;
    void turnIconRemoved(const MonterObject& unit) override;
    void actorShown(const MonterObject& unit, int star) override;

    // The field node, or null before fieldBuilt.
    eng::Node* fieldNode() const { return field_.get(); }
    // The turn bar, or null before turnBarBuilt.
    eng::Node* turnBar() const { return bar_.get(); }
    // The sprite of a unit (by side and hero instance id), or null.
    eng::Sprite* unitSprite(bool own, int idrd) const;
    // The turn-bar icon of a unit, or null.
    eng::Sprite* turnIcon(bool own, int idrd) const;
    // The actor panel's frame, icon and badge sprites (null before turnBarBuilt).
    eng::Sprite* actorFrame() const { return actorFrame_.get(); }
    eng::Sprite* actorIcon() const { return actorIcon_.get(); }
    eng::Sprite* actorBadge() const { return actorBadge_.get(); }

private:
    using Key = std::pair<bool, int>;

    eng::Node* scene_;
    eng::RefPtr<eng::Sprite> field_;
    eng::RefPtr<eng::Sprite> bar_;
    eng::RefPtr<eng::Sprite> actorFrame_;
    eng::RefPtr<eng::Sprite> actorIcon_;
    eng::RefPtr<eng::Sprite> actorBadge_;
    std::map<Key, eng::RefPtr<eng::Sprite>> units_;
    std::map<Key, eng::RefPtr<eng::Sprite>> icons_;
};
