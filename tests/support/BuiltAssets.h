#pragma once
// The program's own built assets, for the tests that run the game on them,
// and the one check that skips such a test when they have not been built.

#include <filesystem>
#include <string>

namespace testsupport {

// The asset folder the build makes.
inline std::string builtAssets() { return BELQ_BUILD_ASSETS; }
// Whether the build has made it (its text table is the last thing it needs).
inline bool assetsBuilt() { return std::filesystem::exists(builtAssets() + "/belqorin5text.xml"); }

}  // namespace testsupport

// Skips the running test when the assets are not built.
#define NEED_ASSETS() \
    if (!testsupport::assetsBuilt()) GTEST_SKIP() << "assets not built"
