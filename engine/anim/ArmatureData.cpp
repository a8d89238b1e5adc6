/*
 * Turns an animation description's text into an ArmatureData and finds its movements by name.
 * parse reads the document with JsonReader, then fills name, box and movements from the top down,
 * taking the pictures from the sheet passed in. The first structural error logs the path and gives
 * null, so a partly filled object does not get out.
 */
#include "anim/ArmatureData.h"

#include "anim/JsonReader.h"
#include "base/Log.h"

namespace eng {

std::shared_ptr<const ArmatureData> ArmatureData::parse(std::string_view json, const std::string& jsonPath,
                                                        const SpriteFrameCache& sheet) {
    using J = JsonReader;
    std::string error;
    JsonReader reader;
    J::Value doc;
    // doc is set when the parse succeeds, so isObject must be asked second. A valid document of
    // another type leaves error empty.
    if (!reader.parse(json, doc, &error) || !J::isObject(doc)) {
        ENG_LOGE("armature %s: not a JSON object (%s)", jsonPath.c_str(), error.empty() ? "another value" : error.c_str());
        return nullptr;
    }
    auto fail = [&](const char* what) {
        ENG_LOGE("armature %s: %s; not loaded", jsonPath.c_str(), what);
        return std::shared_ptr<const ArmatureData>();
    };
    auto data = std::make_shared<ArmatureData>();
    data->name_ = J::stringAt(doc, "armature");
    if (data->name_.empty()) return fail("no armature name");
    double w = J::numberAt(doc, "width", 0), h = J::numberAt(doc, "height", 0);
    // Written as a negation so that NaN fails too. A missing side falls back to 0 and passes.
    if (!(w >= 0) || !(h >= 0)) return fail("a negative content box");
    data->size_ = Size(float(w), float(h));
    J::Array movements;
    if (!J::arrayAt(doc, "movements", movements) || movements.size() == 0) return fail("no movements");
    for (J::Value m : movements) {
        Movement mv;
        mv.name = J::stringAt(m, "name");
        mv.loop = J::isTrue(m, "loop");
        J::Array frames;
        if (mv.name.empty() || !J::arrayAt(m, "frames", frames) || frames.size() == 0)
            return fail("a movement without a name or frames");
        for (J::Value f : frames) {
            Frame frame;
            frame.name = J::stringAt(f, "frame");
            frame.duration = J::numberAt(f, "duration", 0);
            // A missing duration was read as 0 and is refused here.
            if (!(frame.duration > 0)) return fail("a frame whose duration is not positive");
            frame.picture = sheet.frame(frame.name);
            if (!frame.picture)
                ENG_LOGW("armature %s: frame %s is not in its sheet; nothing is drawn for it", jsonPath.c_str(),
                         frame.name.c_str());
            // A frame without a picture still counts, which keeps the timing whole: 0.5, 0.25 and
            // 0.25 give 1.0.
            mv.duration += frame.duration;
            mv.frames.push_back(std::move(frame));
        }
        data->movements_.push_back(std::move(mv));
    }
    return data;
}

// Searches in order: parse lets two movements share a name, and the first is found.
int ArmatureData::movementIndex(const std::string& name) const {
    for (size_t i = 0; i < movements_.size(); ++i)
        if (movements_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace eng
