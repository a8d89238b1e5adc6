#pragma once
// One armature animation as the generator builds it: a content box and
// movements, each a list of whole-box frames with their durations and a
// loop flag. write() produces the sheet picture, its property list and the
// .ExportJson described in docs/animation-formats.md. Built by main per entry.

#include <string>
#include <vector>

#include "Canvas.h"

namespace animgen {

struct Movement {
    std::string name;
    bool loop = false;
    float frameDuration = 0.05f;
    std::vector<Canvas> frames;  // all of the content box's size
};

class Armature {
public:
    // An armature of a name and content size.
    Armature(std::string name, int width, int height) : name_(std::move(name)), width_(width), height_(height) {}
    // Adds a movement; the first one added is the one callers play by index 0.
    void addMovement(Movement m) { movements_.push_back(std::move(m)); }
    // Writes <dir>/<picture>, <dir>/<list> and <dir>/<name>.ExportJson; false with a log line on failure.
    bool write(const std::string& dir, const std::string& picture, const std::string& list) const;

    const std::string& name() const { return name_; }
    const std::vector<Movement>& movements() const { return movements_; }
    // The frame name of a movement's frame: "<name>_NN.png", numbered across movements.
    std::string frameName(size_t movement, size_t frame) const;

private:
    std::string name_;
    int width_, height_;
    std::vector<Movement> movements_;
};

}  // namespace animgen
