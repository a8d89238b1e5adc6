#pragma once
// Small skeleton and armature files for the player tests, written into a
// harness's asset root. The skeleton has two parts: "body" (region a.png,
// 10×20, anchored at its bottom centre) and "hat" (b.png, 4×4, centred);
// its clips are stand_ (1.0 s, body x 0 → 10), skill_ (0.5 s, body at
// x 100, the hat hidden) and run_ (0.6 s, body at x −50). The armature
// "fx" has a 100×100 box and two movements: "play" (4 frames of 0.05 s,
// looping) and "burst" (2 frames of 0.05 s, once).

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/TestNodes.h"
#include "harness/Harness.h"

namespace animfixture {

inline void writeAsset(eng::Harness& h, const std::string& rel, const std::string& text) {
    std::string path = h.files().assetPath(rel);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string atlasText() {
    return enginetest::sheetText("hero.png", {{"a.png", 2, 2, 10, 20}, {"b.png", 14, 2, 4, 4}});
}

inline std::string pose(float x, float y, float rot = 0, float alpha = 1, const char* region = nullptr) {
    std::string s = "{\"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) +
                    ", \"rotation\": " + std::to_string(rot) + ", \"scaleX\": 1, \"scaleY\": 1, \"alpha\": " +
                    std::to_string(alpha);
    if (region) s += std::string(", \"region\": \"") + region + "\"";
    return s + "}";
}

inline std::string key(float t, const std::string& p) { return "{\"time\": " + std::to_string(t) + ", " + p.substr(1); }

inline std::string clip(const std::string& name, float duration, float x0, float x1, float hatAlpha) {
    return "{\"name\": \"" + name + "\", \"duration\": " + std::to_string(duration) +
           ", \"parts\": ["
           "{\"part\": \"body\", \"keys\": [" +
           key(0, pose(x0, 10, 0, 1, "a.png")) + ", " + key(duration, pose(x1, 10)) +
           "]}, "
           "{\"part\": \"hat\", \"keys\": [" +
           key(0, pose(x0, 30, 0, hatAlpha, "b.png")) + ", " + key(duration, pose(x1, 30, 0, hatAlpha)) + "]}]}";
}

// The skeleton description; setupBodyRotation turns the body in the setup pose.
inline std::string skeletonJson(float setupBodyRotation = 0) {
    return "{\"skeleton\": \"hero\", \"version\": 1, \"atlas\": \"hero.atlas\","
           " \"bounds\": {\"x\": -5, \"y\": 10, \"width\": 10, \"height\": 22},"
           " \"regions\": [{\"name\": \"a.png\", \"width\": 10, \"height\": 20, \"anchorX\": 0.5, \"anchorY\": 0},"
           " {\"name\": \"b.png\", \"width\": 4, \"height\": 4, \"anchorX\": 0.5, \"anchorY\": 0.5}],"
           " \"parts\": [{\"name\": \"body\", \"region\": \"a.png\"}, {\"name\": \"hat\", \"region\": \"b.png\"}],"
           " \"setup\": [" +
           pose(0, 10, setupBodyRotation, 1, "a.png") + ", " + pose(0, 30, 0, 1, "b.png") +
           "],"
           " \"clips\": [" +
           clip("stand_", 1.0f, 0, 10, 1) + ", " + clip("skill_", 0.5f, 100, 100, 0) + ", " +
           clip("run_", 0.6f, -50, -50, 1) + "]}";
}

inline void writeSkeleton(eng::Harness& h, float setupBodyRotation = 0) {
    writeAsset(h, "spine/test/hero.atlas", atlasText());
    writeAsset(h, "spine/test/hero.json", skeletonJson(setupBodyRotation));
}

inline std::string armatureJson(const std::string& name = "fx") {
    auto frame = [&](int i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "{\"frame\": \"%s_%02d.png\", \"duration\": 0.05}", name.c_str(), i);
        return std::string(buf);
    };
    return "{\"armature\": \"" + name + "\", \"version\": 1, \"plist\": \"" + name +
           "0.plist\", \"width\": 100, \"height\": 100, \"movements\": ["
           "{\"name\": \"play\", \"loop\": true, \"duration\": 0.2, \"frames\": [" +
           frame(0) + ", " + frame(1) + ", " + frame(2) + ", " + frame(3) +
           "]}, "
           "{\"name\": \"burst\", \"loop\": false, \"duration\": 0.1, \"frames\": [" +
           frame(4) + ", " + frame(5) + "]}]}";
}

inline std::string armatureSheet(const std::string& name = "fx") {
    std::vector<enginetest::SheetFrame> frames;
    for (int i = 0; i < 6; ++i) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s_%02d.png", name.c_str(), i);
        frames.push_back({buf, float(2 + i * 102), 2, 100, 100});
    }
    return enginetest::sheetText(name + "0.png", frames);
}

// Writes the armature's three names' files (the picture is only named).
inline void writeArmature(eng::Harness& h, const std::string& name = "fx") {
    writeAsset(h, "spine/ui/" + name + "/" + name + "0.plist", armatureSheet(name));
    writeAsset(h, "spine/ui/" + name + "/" + name + ".ExportJson", armatureJson(name));
}

inline bool addArmature(eng::Harness& h, const std::string& name = "fx") {
    std::string dir = "spine/ui/" + name + "/";
    return h.director().armatures().addArmatureFileInfo(dir + name + "0.png", dir + name + "0.plist",
                                                        dir + name + ".ExportJson");
}

}  // namespace animfixture
