/*
 * Simulates falling streaks: stepPlayer moves the live drops, discards those that have left the
 * bottom and spawns new ones at the set rate, and drawSelf turns each drop into one slanted quad.
 * Creation needs a current director, which supplies the optional frame and registers the node as a
 * player; the Node destructor undoes the registration.
 */
#include "scene/ParticleRain.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "scene/Director.h"
#include "scene/DrawList.h"

namespace eng {
namespace {

constexpr float kWidth = 1.5f;
constexpr float kMinSpeed = 420, kMaxSpeed = 640;
constexpr float kMinLength = 14, kMaxLength = 28;
// Catching up after a long frame never births more than this many at once.
constexpr int kMaxBirthsPerStep = 400;

}  // namespace

RefPtr<ParticleRain> ParticleRain::create(uint32_t seed, const std::string& frameName, Size area) {
    return makeRef<ParticleRain>(seed, frameName, area);
}

bool ParticleRain::init(uint32_t seed, const std::string& frameName, Size area) {
    Director* d = Director::current();
    if (!d) {
        ENG_LOGE("ParticleRain::create: no director");
        return false;
    }
    random_.seed(seed);
    if (!frameName.empty()) {
        frame_ = d->frameCache().frame(frameName);
        if (!frame_ && d->frameCache().noteMissing(frameName))
            ENG_LOGW("rain: frame %s not found; flat streaks drawn instead", frameName.c_str());
    }
    setContentSize(area);
    d->registerPlayer(this);
    return true;
}

void ParticleRain::spawn(float age) {
    Size area = contentSize();
    Drop drop;
    // The order of the random draws (speed, length, alpha, x) is part of what a seed reproduces,
    // so reordering them changes the rain.
    drop.speed = kMinSpeed + (kMaxSpeed - kMinSpeed) * random_.uniform();
    drop.length = kMinLength + (kMaxLength - kMinLength) * random_.uniform();
    drop.alpha = static_cast<uint8_t>(120 + 100 * random_.uniform());
    // Born along the top edge, a little wider on the right so the slant still covers the left.
    float x = (area.width + area.height * kSlant) * random_.uniform();
    // A drop may be born already falling: speed 500 at age 0.1 puts it 50 below the top edge and
    // 12.5 to the left.
    float fall = drop.speed * age;
    drop.position = {x - fall * kSlant, area.height - fall};
    drops_.push_back(drop);
}

void ParticleRain::stepPlayer(double dt) {
    if (frozen_ || dt <= 0) return;
    float step = static_cast<float>(dt);
    for (Drop& d : drops_) {
        float fall = d.speed * step;
        d.position = {d.position.x - fall * kSlant, d.position.y - fall};
    }
    // A drop goes only once its upper end is below the bottom edge; the survivors keep their
    // order.
    drops_.erase(std::remove_if(drops_.begin(), drops_.end(), [](const Drop& d) { return d.position.y + d.length < 0; }),
                 drops_.end());
    // At rate 90 and a step of 1/60 s, 1.5 drops are owed: one is born and 0.5 carries over.
    pending_ += rate_ * dt;
    int births = static_cast<int>(std::floor(pending_));
    pending_ -= births;
    // The cap comes after the subtraction, so births beyond it are dropped, not postponed. Three
    // births get ages of 3/4, 2/4 and 1/4 of the step, oldest first.
    births = std::min(births, kMaxBirthsPerStep);
    // Spread the births over the step, so long and short frames give the same picture.
    for (int i = 0; i < births; ++i) spawn(step * (births - i) / (births + 1));
}

void ParticleRain::drawSelf(DrawList& list, const Affine& world, uint8_t opacity) const {
    for (const Drop& d : drops_) {
        Vec2 bottom = d.position;
        Vec2 top = {bottom.x + d.length * kSlant, bottom.y + d.length};
        DrawQuad q;
        if (frame_) {
            q.texture = frame_->texture();
            q.source = frame_->rect();
        }
        q.corners[0] = world.apply({bottom.x - kWidth / 2, bottom.y});
        q.corners[1] = world.apply({bottom.x + kWidth / 2, bottom.y});
        q.corners[2] = world.apply({top.x + kWidth / 2, top.y});
        q.corners[3] = world.apply({top.x - kWidth / 2, top.y});
        q.tint = color();
        q.opacity = static_cast<uint8_t>((opacity * d.alpha + 127) / 255);
        list.addQuad(std::move(q));
    }
}

std::string ParticleRain::describe() const {
    return "drops=" + std::to_string(drops_.size()) + (frozen_ ? " frozen" : "");
}

}  // namespace eng
