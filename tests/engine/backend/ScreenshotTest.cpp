// Screenshots: the software-rendered picture saved as a PNG and read back,
// and the golden comparison's tolerance.

#include <gtest/gtest.h>

#include <filesystem>

#include "BackendFixtures.h"
#include "backend/ImageCompare.h"
#include "backend/Screenshot.h"
#include "backend/TextureStore.h"

using namespace backend_test;

namespace {

// Checks that a rendered picture survives saving as a PNG and loading again, and that comparing
// two pictures honours its tolerance, counts the differing pixels and refuses unlike sizes. Each
// test gets its own temporary directory holding a small four-colour picture, and a texture store
// that reads from there. Screenshots render through that store and expose a surface, which the
// comparison takes. The tolerance test alters one pixel of a converted copy, so the rendered
// surface stays untouched as the reference.
void setPixel(SDL_Surface* s, int x, int y, Uint32 argb) {
    reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = argb;
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        writePicture(dir.path, "pic.png", 4, 4,
                     {{{0, 0, 2, 2}, 0xFFFF0000}, {{2, 0, 2, 2}, 0xFF00FF00},
                      {{0, 2, 2, 2}, 0xFF0000FF}, {{2, 2, 2, 2}, 0x80FFFF00}});
    }
    eng::SurfacePtr copy(SDL_Surface* s) {
        // The conversion allocates a new surface, owned by the returned pointer. The fixed 32-bit
        // format is what makes the Uint32 pixel access and the 24/16/8/0 channel shifts valid.
        return eng::SurfacePtr(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
    }

    // Order matters: files is built from dir.path and store from files, and destruction runs the
    // other way round.
    TempDir dir;
    eng::FileSystem files{dir.path, dir.path};
    eng::TextureStore store{files};
};

TEST_F(ScreenshotTest, SavedPngReadsBackEqual) {
    eng::Screenshot shot(store, 64, 48);
    ASSERT_TRUE(shot.valid());
    shot.render({quadOver("pic.png", {0, 0, 4, 4}, {8, 4, 40, 30}, eng::Color3B(255, 200, 100), 200)},
                eng::Color3B(10, 20, 30));
    const std::string path = dir.path + "/out/shot.png";
    std::filesystem::create_directories(dir.path + "/out");
    ASSERT_TRUE(shot.savePng(path));
    eng::SurfacePtr back = eng::Screenshot::loadPicture(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 64);
    EXPECT_EQ(back->h, 48);
    // Tolerance 0 demands that red, green and blue match exactly in all pixels; PNG is lossless,
    // so nothing less will do.
    eng::ImageDiff diff = eng::compareRgb(shot.surface(), back.get(), 0);
    EXPECT_TRUE(diff.matches()) << diff.describe();
    // No temporary file is left beside it.
    int files = 0;
    // The comma expression marks entry as used while counting. This local files hides the
    // fixture's file system of the same name.
    for (auto& entry : std::filesystem::directory_iterator(dir.path + "/out")) (void)entry, ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(ScreenshotTest, SavingIntoAMissingDirectoryFailsCleanly) {
    eng::Screenshot shot(store, 8, 8);
    shot.render({});
    EXPECT_FALSE(shot.savePng(dir.path + "/no/such/dir/shot.png"));
}

TEST_F(ScreenshotTest, ComparisonToleratesSmallChangesAndReportsTheFirstLargeOne) {
    eng::Screenshot shot(store, 32, 16);
    // A mid-grey picture, so every channel can move both ways without clamping.
    shot.render({}, eng::Color3B(100, 120, 140));
    // The limit is inclusive: a change of 3 still matches, a change of 4 does not.
    const int tolerance = 3;
    struct Case {
        const char* name;
        int dr, dg, db, da;  // added to the pixel at (5, 7)
        bool matches;
    };
    const Case cases[] = {
        {"identical", 0, 0, 0, 0, true},
        {"red within the tolerance", 3, 0, 0, 0, true},
        {"blue within the tolerance, downwards", 0, 0, -3, 0, true},
        {"alpha is ignored", 0, 0, 0, -100, true},
        {"green one beyond", 0, 4, 0, 0, false},
        {"red one beyond, downwards", -4, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::SurfacePtr changed = copy(shot.surface());
        // The pitch is in bytes and may exceed four times the width, so the row is found on a byte
        // pointer before indexing by pixel.
        Uint32 p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(changed->pixels) + 7 * changed->pitch)[5];
        // Takes one channel out of the pixel, shifts its value and puts it back in place: green
        // 120 plus 4 gives 124, moved up 8 bits. Clamping keeps a large delta from spilling into
        // the neighbouring channel.
        auto channel = [p](int shift, int delta) {
            int v = int((p >> shift) & 0xFF) + delta;
            return Uint32(std::clamp(v, 0, 255)) << shift;
        };
        setPixel(changed.get(), 5, 7, channel(24, c.da) | channel(16, c.dr) | channel(8, c.dg) | channel(0, c.db));
        eng::ImageDiff diff = eng::compareRgb(shot.surface(), changed.get(), tolerance);
        EXPECT_EQ(diff.matches(), c.matches) << diff.describe();
        if (!c.matches) {
            EXPECT_EQ(diff.differing, 1);
            EXPECT_EQ(diff.firstX, 5);
            EXPECT_EQ(diff.firstY, 7);
            // The delta is reported as a magnitude, so red lowered by 4 and green raised by 4 both
            // give 4.
            EXPECT_EQ(diff.largestDelta, 4);
        }
    }
}

TEST_F(ScreenshotTest, ComparisonCountsEveryDifferingPixelAndRejectsOtherSizes) {
    eng::Screenshot a(store, 16, 16), b(store, 16, 16), small(store, 16, 15);
    a.render({}, eng::Color3B(100, 100, 100));
    b.render({quadOver("pic.png", {0, 0, 2, 2}, {4, 4, 2, 3})}, eng::Color3B(100, 100, 100));
    eng::ImageDiff diff = eng::compareRgb(a.surface(), b.surface(), 5);
    EXPECT_FALSE(diff.matches());
    // The quad covers 2 by 3 pixels, and its colour is further than 5 from the grey.
    EXPECT_EQ(diff.differing, 6);
    // Window rows (4..6, y up) are SDL rows 9..11; reading order finds row 9 first.
    EXPECT_EQ(diff.firstX, 4);
    EXPECT_EQ(diff.firstY, 9);
    small.render({}, eng::Color3B(100, 100, 100));
    // No 8-bit channel can differ by more than 255, so with this tolerance only the missing row
    // can cause the mismatch.
    eng::ImageDiff sizes = eng::compareRgb(a.surface(), small.surface(), 255);
    EXPECT_FALSE(sizes.sameSize);
    EXPECT_FALSE(sizes.matches());
    EXPECT_FALSE(eng::compareRgb(a.surface(), nullptr, 255).matches());
}

}  // namespace
