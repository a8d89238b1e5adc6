// Fuzzes the animation readers. The first byte picks the reader: a
// skeleton (atlas and description, split at the first NUL byte), an
// armature description on a small sheet, a sprite sheet, or a skeleton's
// compact form on a small atlas. What parses is then posed and looked up as
// the nodes that play it would.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "anim/ArmatureData.h"
#include "anim/SkeletonBinary.h"
#include "anim/SkeletonData.h"
#include "scene/SpriteFrameCache.h"

namespace {

// Two 8 by 8 frames side by side fill the 16 by 8 sheet exactly: the second starts at x 8 and ends
// at 16. An armature input can refer to them by these names.
const char kSheet[] =
    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
    "<key>fx_00.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>"
    "<key>fx_01.png</key><dict><key>frame</key><string>{{8,0},{8,8}}</string></dict>"
    "</dict><key>metadata</key><dict><key>textureFileName</key><string>fx.png</string>"
    "<key>size</key><string>{16,8}</string></dict></dict></plist>";

// Both frames lie inside the 32 by 32 page, the larger one spanning x 2 to 12 and y 2 to 22. The
// atlas is fixed so that the whole payload goes to the compact skeleton.
const char kAtlas[] =
    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
    "<key>a.png</key><dict><key>frame</key><string>{{2,2},{10,20}}</string></dict>"
    "<key>b.png</key><dict><key>frame</key><string>{{14,2},{4,4}}</string></dict>"
    "</dict><key>metadata</key><dict><key>textureFileName</key><string>1.png</string>"
    "<key>size</key><string>{32,32}</string></dict></dict></plist>";

// Poses each clip before its start, at it, just after it, further in and far beyond any ordinary
// length, then looks the clip up by name. Results are dropped, as only the reading and computing
// are exercised.
void pose(const eng::SkeletonData& skeleton) {
    for (const auto& clip : skeleton.clips()) {
        for (float t : {-1.0f, 0.0f, 0.01f, 0.5f, 1e9f}) (void)skeleton.poseAt(clip, t);
        (void)skeleton.clip(clip.name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    // The count matches the cases below, so another reader needs both a new case and a larger
    // count here.
    const fuzz::Split in = fuzz::split(data, size, 4);
    const std::string payload(in.payload);
    switch (in.choice) {
        case 0: {
            const size_t nul = payload.find('\0');
            const std::string atlas = payload.substr(0, nul);
            // Without a NUL the atlas takes the whole payload and the description is empty. The
            // check matters because npos + 1 wraps to 0, which would hand the whole payload over
            // as the description too. Later NULs stay in the description.
            const std::string json = nul == std::string::npos ? std::string() : payload.substr(nul + 1);
            if (auto skeleton = eng::SkeletonData::parse(atlas, "spine/fuzz/1.atlas", json, "spine/fuzz/1.json"))
                pose(*skeleton);
            break;
        }
        case 1: {
            eng::SpriteFrameCache sheet;
            sheet.addSheetFromText("spine/fuzz/fx.plist", kSheet);
            if (auto armature = eng::ArmatureData::parse(payload, "spine/fuzz/fx.ExportJson", sheet)) {
                for (const auto& m : armature->movements()) (void)armature->movementIndex(m.name);
                (void)armature->size();
            }
            break;
        }
        case 2: {
            eng::SpriteFrameCache cache;
            // Lookups and removal follow only an accepted sheet, and removal uses the name it was
            // added under.
            if (cache.addSheetFromText("component/fuzz.plist", payload)) {
                for (const std::string& name : cache.names()) (void)cache.frame(name);
                cache.removeSheet("component/fuzz.plist");
            }
            break;
        }
        case 3: {
            if (auto skeleton = eng::SkeletonBinary::read(kAtlas, "spine/fuzz/1.atlas", payload, "spine/fuzz/1.skb"))
                pose(*skeleton);
            break;
        }
    }
    return 0;
}
