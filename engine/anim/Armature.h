#pragma once
// A node that plays an armature animation from the director's armature
// store: one movement at a time, its frames drawn over the content box the
// data gives (anchor (0.5,0.5) by default). A movement loops as its data
// says, or as the caller forces. Movement events go to one handler with the
// armature, the event type and the movement's name: start (when the
// movement's time begins), complete (a non-looping movement's end; its last
// frame stays shown) and loop complete (every round of a looping one). The
// handler may stop, replay or remove the armature. The movement advances in
// the players' step of the frame while the node runs, from the frame after
// it was started; it rests off the tree, and the game's timer calls do not
// touch it. An unknown name gives an empty node (logged). The node holds
// its data, so its pictures outlive the data's removal from the store.
// Held like any node.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "anim/ArmatureData.h"
#include "scene/Node.h"

namespace eng {

class Armature : public Node {
public:
    enum MovementEventType { kStart = 0, kComplete = 1, kLoopComplete = 2 };
    // Whether a movement loops: as its data says, or forced.
    enum class Loop { FromData, On, Off };
    using MovementHandler = std::function<void(Armature*, MovementEventType, const std::string& movement)>;

    // The armature of a name in the director's store (unknown: an empty node, logged).
    static RefPtr<Armature> create(const std::string& name);
    // An armature of given data (null: an empty node).
    static RefPtr<Armature> createWithData(const std::shared_ptr<const ArmatureData>& data);
    // Initialises from a name.
    bool init(const std::string& name);
    // Initialises from data.
    bool init(const std::shared_ptr<const ArmatureData>& data);
    const char* typeName() const override { return "Armature"; }

    // Plays a movement by index from its start; false (logged) when there is none.
    bool playWithIndex(int index, Loop loop = Loop::FromData);
    // Plays a movement by name from its start; false (logged) when there is none.
    bool play(const std::string& movement, Loop loop = Loop::FromData);
    // Stops where it is (the frame shown stays).
    void stop();
    // Whether a movement is running.
    bool isPlaying() const { return playing_; }
    // The movement last played ("" when none).
    std::string currentMovement() const;
    // The frame shown (index within the movement), or -1 when none.
    int currentFrame() const { return frame_; }
    // Whether the movement now playing loops.
    bool loops() const { return loops_; }
    // Sets the movement-event handler.
    void setMovementEventHandler(MovementHandler handler) { handler_ = std::move(handler); }
    // The data, or null for an empty armature.
    const std::shared_ptr<const ArmatureData>& data() const { return data_; }

    void stepPlayer(double dt) override;
    void drawSelf(DrawList& list, const Affine& world, uint8_t opacity) const override;
    std::string frameName() const override;
    std::string describe() const override;

private:
    void emit(MovementEventType type, const std::string& movement);
    void updateFrame();

    std::shared_ptr<const ArmatureData> data_;
    MovementHandler handler_;
    int movement_ = -1;
    int frame_ = -1;
    double elapsed_ = 0;
    bool loops_ = false;
    bool playing_ = false;
    bool startPending_ = false;
    uint64_t startedInFrame_ = 0;
    uint64_t serial_ = 0;
};

}  // namespace eng
