#pragma once
// Rain over a rectangle (by default the 800×480 design space): thin
// slanted streaks born along the top edge that fall until they leave the
// bottom. It draws its streaks flat white (tinted by its colour) or, when
// given one, with a sprite frame stretched along each streak. Its randomness
// comes from a generator of its own, seeded by the caller, so rain never
// shifts the game's random stream and the same seed and frames give the
// same drops. It advances in the players' step of the frame while it runs,
// stops while it is off the tree, and can be frozen (for screenshots).
// Anchor (0,0). Held like any node.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Random.h"
#include "scene/Node.h"
#include "scene/SpriteFrame.h"

namespace eng {

class ParticleRain : public Node {
public:
    // One streak: its lower end, length, fall speed and opacity.
    struct Drop {
        Vec2 position;
        float length = 0;
        float speed = 0;
        uint8_t alpha = 255;
    };

    // Rain from a seed; frameName names the streak's picture (empty: a flat streak).
    static RefPtr<ParticleRain> create(uint32_t seed, const std::string& frameName = std::string(),
                                       Size area = Size(800, 480));
    // Initialises it.
    bool init(uint32_t seed, const std::string& frameName, Size area);
    const char* typeName() const override { return "ParticleRain"; }

    // Stops or restarts the rain where it is.
    void setFrozen(bool frozen) { frozen_ = frozen; }
    // Whether the rain is frozen.
    bool isFrozen() const { return frozen_; }
    // Drops born per second.
    void setRate(float perSecond) { rate_ = perSecond > 0 ? perSecond : 0; }
    // Drops born per second.
    float rate() const { return rate_; }
    // The drops in the air, oldest first.
    const std::vector<Drop>& drops() const { return drops_; }
    // The sideways drift per unit of fall (streaks lean by it).
    static constexpr float kSlant = 0.25f;

    void stepPlayer(double dt) override;
    void drawSelf(DrawList& list, const Affine& world, uint8_t opacity) const override;
    std::string describe() const override;

private:
    void spawn(float age);

    Random random_;
    RefPtr<SpriteFrame> frame_;
    std::vector<Drop> drops_;
    float rate_ = 90;
    double pending_ = 0;  // fractional drops owed
    bool frozen_ = false;
};

}  // namespace eng
