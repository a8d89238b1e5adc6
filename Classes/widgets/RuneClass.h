#pragma once
// The game's bar gauge: a background picture and a fill picture that shows
// value/max of its length, revealed through a stencil whose scale moves to
// the new fraction over 0.5 s, so the bar grows or shrinks from where it
// stands. Type 0 fills upward, 1 from the left, 2 from the right. Made by a
// scene or popup (loading bar, experience bars, hit points) and held by it.

#include <string>

#include "scene/ClippingNode.h"
#include "scene/Sprite.h"

class RuneClass : public eng::Sprite {
public:
    static constexpr double kMoveSeconds = 0.5;

    // An empty gauge; setPro builds it.
    static eng::RefPtr<RuneClass> create();
    const char* typeName() const override { return "RuneClass"; }

    // Builds the gauge: background, fill and stencil frames, size w×h at (x, y), fill direction.
    virtual void setPro(int id, const std::string& background, const std::string& fill, const std::string& stencil,
                        int w, int h, int x, int y, int type);
    // Stores the value of a full bar; it must be non-zero before setValue moves the bar.
    void setMax(int max) { max_ = max; }
    // Stores the value (clamped to 0..max once max is set) and moves the bar to it over 0.5 s.
    void setValue(int value);
    // Stops the bar and shows it empty at once.
    void setEmpty();
    // End-of-move call-back: stops the stencil's actions.
    void onmovefinish(eng::Node* node);
    // Stores the owner's identifier.
    void setId(int id) { id_ = id; }
    // Shows another frame in the fill picture.
    void updateRune(const std::string& frame);
    // Shows another frame as the background.
    void updateBgRune(const std::string& frame);

    // The owner's identifier.
    int id() const { return id_; }
    // The fill direction.
    int type() const { return type_; }
    // The value last set (clamped once max is set).
    int value() const { return value_; }
    // The value of a full bar (0: not set).
    int max() const { return max_; }
    // The stencil whose scale reveals the fill (null before setPro); the
    // loading and transition scenes drive it themselves.
    eng::Sprite* stencil() const { return stencil_.get(); }
    // The fill picture (null before setPro).
    eng::Sprite* fill() const { return fill_.get(); }

private:
    int id_ = 0;
    int type_ = 0;
    int value_ = 0;
    int max_ = 0;
    eng::RefPtr<eng::Sprite> fill_;
    eng::RefPtr<eng::Sprite> stencil_;
    eng::RefPtr<eng::ClippingNode> clip_;
};
