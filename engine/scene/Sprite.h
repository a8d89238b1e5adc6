#pragma once
// A node that draws one sprite frame stretched over its content box (the
// frame's size unless set by hand), or nothing when made without a picture.
// An unknown frame name gives a placeholder of size 0×0 (logged once per
// name; a small magenta mark when the director shows missing frames).
// Swapping the frame keeps position, scale, z and children; the size
// becomes the new frame's. Anchor (0.5,0.5). Held like any node; it holds
// its frame, so the picture outlives the removal of its sheet.

#include <string>

#include "scene/Node.h"
#include "scene/SpriteFrame.h"

namespace eng {

class Sprite : public Node {
public:
    // A sprite showing the named frame of the director's cache.
    static RefPtr<Sprite> create(const std::string& frameName);
    // A sprite without a picture (its size set by hand).
    static RefPtr<Sprite> create();
    // A sprite showing a frame.
    static RefPtr<Sprite> createWithFrame(const RefPtr<SpriteFrame>& frame);
    // Initialises without a picture.
    bool init();
    // Initialises from a frame name (a placeholder when unknown).
    bool init(const std::string& frameName);
    // Initialises from a frame.
    bool init(const RefPtr<SpriteFrame>& frame);
    const char* typeName() const override { return "Sprite"; }

    // Shows another named frame; false (old frame kept, logged) when unknown.
    bool setSpriteFrame(const std::string& frameName);
    // Shows another frame (null: no picture).
    void setSpriteFrame(const RefPtr<SpriteFrame>& frame, const std::string& name = std::string());
    // The frame shown, or null.
    SpriteFrame* spriteFrame() const { return frame_.get(); }
    // Whether the sprite stands for a frame name that was not found.
    bool isMissingFrame() const { return missing_; }
    std::string frameName() const override { return name_; }
    void drawSelf(DrawList& list, const Affine& world, uint8_t opacity) const override;

protected:
    // Looks a name up in the current director's cache (logging a miss once).
    static RefPtr<SpriteFrame> lookUp(const std::string& name);

private:
    RefPtr<SpriteFrame> frame_;
    std::string name_;
    bool missing_ = false;
};

}  // namespace eng
