// Drawing the neutral draw list through SDL's software renderer: where quads
// land, how transforms map the picture, tint and opacity, the clip stack and
// the placeholder for missing pictures.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "BackendFixtures.h"
#include "backend/QuadRenderer.h"
#include "backend/Screenshot.h"
#include "backend/TextureStore.h"
#include "base/Log.h"

using namespace backend_test;

namespace {

// Saturated colours that differ by a whole channel, so that probes can be compared exactly and a
// wrong quadrant cannot pass for the right one.
const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0};
const Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kMagenta{255, 0, 255};
const Rgb kGrey{40, 40, 40};  // the background the tests clear to
// The same grey as kGrey in the engine's colour type. The two must stay equal, or the checks for
// untouched background would fail.
const eng::Color3B kGreyBg{40, 40, 40};

// Googletest builds a new fixture for each test, so each starts with its own directory, an empty
// texture store and a 100 x 100 screen.
class QuadRendererTest : public ::testing::Test {
protected:
    // Runs after the members are built. The pictures can still be written here because the store
    // reads a file only when it is first asked for.
    void SetUp() override {
        // 4x4 picture in quadrants: red top-left, green top-right, blue
        // bottom-left, yellow bottom-right (rows counted from the top).
        writePicture(dir.path, "pics/quads.png", 4, 4,
                     {{{0, 0, 2, 2}, 0xFFFF0000}, {{2, 0, 2, 2}, 0xFF00FF00},
                      {{0, 2, 2, 2}, 0xFF0000FF}, {{2, 2, 2, 2}, 0xFFFFFF00}});
        // A plain white picture, drawn 1:1 over the whole screen.
        writePicture(dir.path, "white.png", 100, 100, {{{0, 0, 100, 100}, 0xFFFFFFFF}});
    }

    // The order of these members matters: each initialiser uses the one above it, and destruction
    // runs backwards, so the screen goes before the store and the directory is removed last.
    TempDir dir;
    eng::FileSystem files{dir.path, dir.path};
    eng::TextureStore store{files};
    eng::Screenshot shot{store, 100, 100};
};

// The corners of a 40x40 picture centred on c, scaled per axis and rotated
// clockwise by deg degrees about its centre, the way a node's transform does.
std::array<eng::Vec2, 4> transformed(eng::Vec2 c, float sx, float sy, float deg) {
    const float rad = deg * 3.14159265358979f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    // Lower left, lower right, upper right, upper left, with y up. The other hand-written corner
    // lists in these tests keep this order, since it decides which corner of the picture goes
    // where.
    std::array<eng::Vec2, 4> local = {eng::Vec2(-20, -20), eng::Vec2(20, -20), eng::Vec2(20, 20),
                                      eng::Vec2(-20, 20)};
    for (auto& p : local) {
        // Scaling comes before the turn, so a negative factor mirrors the picture along its own
        // axes. Both products are taken before p is overwritten, because each new coordinate needs
        // both.
        float x = p.x * sx, y = p.y * sy;
        // Clockwise with y up: at 90 degrees the upper-left corner (-20, 20) goes to (20, 20), the
        // upper right.
        p = eng::Vec2(c.x + x * cs + y * sn, c.y - x * sn + y * cs);
    }
    return local;
}

// Tests that draw another picture through this helper replace both the texture and the source, as
// the source is given in that picture's pixels.
eng::RenderCommand quadWithCorners(std::array<eng::Vec2, 4> corners) {
    eng::TexturedQuad q;
    q.texture = "pics/quads.png";
    q.source = eng::Rect(0, 0, 4, 4);
    q.corners = corners;
    return eng::RenderCommand::makeQuad(q);
}

TEST_F(QuadRendererTest, UntransformedQuadCoversExactlyItsCornersWithYUp) {
    ASSERT_TRUE(shot.valid());
    // The rectangle is an origin and a size: it spans x 30 to 70 and y 20 to 70, so the last pixel
    // inside is (69, 69).
    shot.render({quadOver("pics/quads.png", {0, 0, 4, 4}, {30, 20, 40, 50})}, kGreyBg);
    // The picture's top row is at the top of the quad: y up.
    EXPECT_EQ(probe(shot, 35, 65), kRed);
    EXPECT_EQ(probe(shot, 65, 65), kGreen);
    EXPECT_EQ(probe(shot, 35, 25), kBlue);
    EXPECT_EQ(probe(shot, 65, 25), kYellow);
    // The edges: inclusive at the lower corner, exclusive at the upper one.
    EXPECT_EQ(probe(shot, 30, 20), kBlue);
    EXPECT_EQ(probe(shot, 69, 69), kGreen);
    // One pixel beyond each of the four sides in turn: left, bottom, right and top.
    EXPECT_EQ(probe(shot, 29, 20), kGrey);
    EXPECT_EQ(probe(shot, 30, 19), kGrey);
    EXPECT_EQ(probe(shot, 70, 69), kGrey);
    EXPECT_EQ(probe(shot, 69, 70), kGrey);
}

TEST_F(QuadRendererTest, TransformsMapThePictureMirroredAndRotated) {
    struct Case {
        const char* name;
        float sx, sy, deg;
        // The colours expected at four probes placed diagonally around the centre (50, 50).
        Rgb upperLeft, upperRight, lowerLeft, lowerRight;
    };
    // Traced for "mirrored, then rotated 90": the red corner starts at (-20, 20), mirroring moves
    // it to (20, 20) and the clockwise turn to (20, -20), so red is expected at the lower right.
    const Case cases[] = {
        {"identity", 1, 1, 0, kRed, kGreen, kBlue, kYellow},
        {"mirrored in x", -1, 1, 0, kGreen, kRed, kYellow, kBlue},
        {"mirrored in y", 1, -1, 0, kBlue, kYellow, kRed, kGreen},
        {"mirrored in both", -1, -1, 0, kYellow, kBlue, kGreen, kRed},
        {"rotated 90 clockwise", 1, 1, 90, kBlue, kRed, kYellow, kGreen},
        {"rotated 180", 1, 1, 180, kYellow, kBlue, kGreen, kRed},
        {"rotated 270 clockwise", 1, 1, 270, kGreen, kYellow, kRed, kBlue},
        {"mirrored, then rotated 90", -1, 1, 90, kYellow, kGreen, kBlue, kRed},
        {"half size, mirrored", -0.5f, 0.5f, 0, kGreen, kRed, kYellow, kBlue},
        // Turned by other angles: the probes stay in their quadrants.
        {"rotated 30 clockwise", 1, 1, 30, kRed, kGreen, kBlue, kYellow},
        {"mirrored in x, then rotated 30", -1, 1, 30, kGreen, kRed, kYellow, kBlue},
        {"mirrored in y, then rotated 30", 1, -1, 30, kBlue, kYellow, kRed, kGreen},
        {"mirrored in both, then rotated 200", -1, -1, 200, kRed, kGreen, kBlue, kYellow},
        {"narrowed, then rotated 30", 0.5f, 1, 30, kRed, kGreen, kBlue, kYellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shot.render({quadWithCorners(transformed({50, 50}, c.sx, c.sy, c.deg))}, kGreyBg);
        // A quad scaled by 0.5 reaches only 10 pixels from its centre, so the probes move in to 5
        // to stay well inside it.
        const int d = std::abs(c.sx) < 1 ? 5 : 10;
        EXPECT_EQ(probe(shot, 50 - d, 50 + d), c.upperLeft);
        EXPECT_EQ(probe(shot, 50 + d, 50 + d), c.upperRight);
        EXPECT_EQ(probe(shot, 50 - d, 50 - d), c.lowerLeft);
        EXPECT_EQ(probe(shot, 50 + d, 50 - d), c.lowerRight);
        // 25 pixels out is beyond the slanted sides as well: turned by 30 degrees, a side crosses
        // this row at 20 / cos 30, about 23.1 pixels from the centre.
        EXPECT_EQ(probe(shot, 50 + 25, 50), kGrey) << "nothing beyond the quad";
    }
}

TEST_F(QuadRendererTest, UprightQuadsChangeTexelExactlyAtTheTexelBoundary) {
    // Red top row, blue bottom row: the colour must change at the quad's
    // middle, mirrored or not, however small the picture.
    writePicture(dir.path, "rows.png", 2, 2, {{{0, 0, 2, 1}, 0xFFFF0000}, {{0, 1, 2, 1}, 0xFF0000FF}});
    struct Case {
        int height;
        bool mirrored;  // upside down: blue on top
    };
    // At height 2 a texel is one pixel high; the other heights enlarge it to 20, 24 and 9 rows.
    for (const Case& c : {Case{2, false}, Case{40, false}, Case{48, false}, Case{40, true},
                          Case{18, true}}) {
        SCOPED_TRACE(::testing::Message() << "height " << c.height << (c.mirrored ? " mirrored" : ""));
        eng::Rect where(10, 10, 30, float(c.height));
        auto q = quadOver("rows.png", {0, 0, 2, 2}, where);
        // Swaps the lower and upper corner on the left (0 and 3) and on the right (1 and 2), which
        // turns the picture upside down in the same place.
        if (c.mirrored) std::swap(q.quad.corners[0], q.quad.corners[3]), std::swap(q.quad.corners[1], q.quad.corners[2]);
        shot.render({q}, kGreyBg);
        // The lowest pixel row of the upper half. With height 18 the quad covers rows 10 to 27 and
        // mid is 19, so rows 19 and 18 must already differ; the last two probes check the
        // outermost rows.
        const int mid = 10 + c.height / 2;
        EXPECT_EQ(probe(shot, 20, mid), c.mirrored ? kBlue : kRed);
        EXPECT_EQ(probe(shot, 20, mid - 1), c.mirrored ? kRed : kBlue);
        EXPECT_EQ(probe(shot, 20, 10), c.mirrored ? kRed : kBlue);
        EXPECT_EQ(probe(shot, 20, 9 + c.height), c.mirrored ? kBlue : kRed);
    }
}

TEST_F(QuadRendererTest, QuarterTurnsMoveEveryTexelWhole) {
    // Sixteen different texels, drawn 1:1 and turned: each must land on
    // exactly one pixel, where the turn puts it.
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    // Red encodes the column and green the row, in steps of 60 from 40: column 3, row 1 is (220,
    // 100, 0). Blue stays 0, which keeps texel (0, 0) apart from the grey background. Indexing by
    // y * 4 + x works as four 32-bit pixels fill a row without padding.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            static_cast<Uint32*>(pic->pixels)[y * 4 + x] = 0xFF000000u | Uint32(40 + x * 60) << 16 | Uint32(40 + y * 60) << 8;
    IMG_SavePNG(pic, (dir.path + "/texels.png").c_str());
    SDL_FreeSurface(pic);
    struct Case {
        const char* name;
        float sx, deg;
        // Where texel (col, row) lands, as a window pixel with y up, for a
        // 4x4 picture whose box spans (48..52, 48..52).
        std::pair<int, int> (*land)(int col, int row);
    };
    // Clockwise by 90 degrees, the top-left texel (0, 0) lands at (51, 51), the top right of the
    // box, and the top-right texel (3, 0) at (51, 48), the bottom right.
    const Case cases[] = {
        {"clockwise 90", 1, 90, [](int c, int r) { return std::pair{51 - r, 51 - c}; }},
        {"clockwise 270", 1, 270, [](int c, int r) { return std::pair{48 + r, 48 + c}; }},
        {"mirrored, clockwise 90", -1, 90, [](int c, int r) { return std::pair{51 - r, 48 + c}; }},
        {"mirrored, clockwise 270", -1, 270, [](int c, int r) { return std::pair{48 + r, 51 - c}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A tenth of the 40-pixel square is 4 pixels, one for each texel, so a shift by one pixel
        // shows up as a wrong colour.
        std::array<eng::Vec2, 4> corners = transformed({50, 50}, c.sx * 0.1f, 0.1f, c.deg);
        eng::TexturedQuad q;
        q.texture = "texels.png";
        q.source = eng::Rect(0, 0, 4, 4);
        q.corners = corners;
        shot.render({eng::RenderCommand::makeQuad(q)}, kGreyBg);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                auto [x, y] = c.land(col, row);
                EXPECT_EQ(probe(shot, x, y), (Rgb{40 + col * 60, 40 + row * 60, 0}))
                    << "texel " << col << "," << row << " at " << x << "," << y;
            }
    }
}

TEST_F(QuadRendererTest, QuadRotatedByFortyFiveDegreesIsADiamond) {
    // Half the diagonal is 20 times the square root of 2, about 28.3 pixels, so probes 20 pixels
    // from the centre along the axes are inside. The points near the old corners lie about 17
    // pixels out on both axes, beyond the diamond's sides.
    shot.render({quadWithCorners(transformed({50, 50}, 1, 1, 45))}, kGreyBg);
    // Clockwise: the picture's top-left corner (red) points up, its
    // top-right (green) to the right.
    EXPECT_EQ(probe(shot, 50, 70), kRed);
    EXPECT_EQ(probe(shot, 70, 50), kGreen);
    EXPECT_EQ(probe(shot, 50, 30), kYellow);
    EXPECT_EQ(probe(shot, 30, 50), kBlue);
    // The corners of the unrotated square are outside the diamond.
    for (auto [x, y] : {std::pair{32, 32}, {67, 32}, {32, 67}, {67, 67}})
        EXPECT_EQ(probe(shot, x, y), kGrey) << x << "," << y;
}

TEST_F(QuadRendererTest, ShearedQuadCoversItsParallelogram) {
    // No rectangle: the top edge slides 20 pixels right of the bottom one.
    eng::TexturedQuad q;
    q.texture = "pics/quads.png";
    q.source = eng::Rect(0, 0, 4, 4);
    // Both slanted sides move half a pixel to the right per row. At y 35 the quad spans x 32.5 to
    // 72.5, at y 65 it spans 47.5 to 87.5, which is what the probes below rely on.
    q.corners = {eng::Vec2(30, 30), eng::Vec2(70, 30), eng::Vec2(90, 70), eng::Vec2(50, 70)};
    shot.render({eng::RenderCommand::makeQuad(q)}, kGreyBg);
    EXPECT_EQ(probe(shot, 35, 35), kBlue);
    EXPECT_EQ(probe(shot, 85, 65), kGreen);
    EXPECT_EQ(probe(shot, 55, 65), kRed);
    // Outside the slanted sides, inside the box around them.
    EXPECT_EQ(probe(shot, 35, 65), kGrey);
    EXPECT_EQ(probe(shot, 85, 35), kGrey);
}

// Source rows count from the top of the picture: (2, 0) picks the green top-right quadrant and (0,
// 2) the blue bottom-left one. Probes near the ends of each quad would show a neighbouring
// quadrant leaking in.
TEST_F(QuadRendererTest, SourceRectangleSelectsPartOfThePicture) {
    shot.render({quadOver("pics/quads.png", {2, 0, 2, 2}, {0, 0, 50, 50}),
                 quadOver("pics/quads.png", {0, 2, 2, 2}, {50, 50, 50, 50})},
                kGreyBg);
    for (auto [x, y] : {std::pair{2, 2}, {25, 25}, {47, 47}}) EXPECT_EQ(probe(shot, x, y), kGreen);
    for (auto [x, y] : {std::pair{52, 52}, {75, 75}, {97, 97}}) EXPECT_EQ(probe(shot, x, y), kBlue);
}

// The result must not depend on how the quad is turned, so each colour case runs upright, at an
// odd angle and at a quarter turn.
TEST_F(QuadRendererTest, TintAndOpacityMultiplyThePictureWhateverItsShape) {
    writePicture(dir.path, "glass.png", 100, 100, {{{0, 0, 100, 100}, 0x80FFFFFF}});
    struct Case {
        const char* texture;
        eng::Color3B tint;
        uint8_t opacity;
        Rgb expected;  // over the blue background
    };
    // Traced for tint (255, 128, 0) at opacity 128: the weight is 128 / 255, about 0.5, giving red
    // 128, green 64 and 127 of the blue background. For the glass picture the two alphas give 128
    // * 128 / 255, about 64, hence red 64 and blue 191.
    const Case cases[] = {
        {"white.png", {255, 255, 255}, 255, {255, 255, 255}},
        {"white.png", {255, 128, 0}, 255, {255, 128, 0}},
        {"white.png", {255, 255, 255}, 128, {128, 128, 255}},
        {"white.png", {255, 128, 0}, 128, {128, 64, 127}},
        {"white.png", {100, 200, 50}, 64, {25, 50, 204}},
        {"white.png", {255, 255, 255}, 0, {0, 0, 255}},
        // The picture's own alpha and the opacity multiply.
        {"glass.png", {255, 255, 255}, 255, {128, 128, 255}},
        {"glass.png", {255, 0, 0}, 128, {64, 0, 191}},
    };
    struct Shape {
        const char* name;
        float deg;
    };
    const Shape shapes[] = {{"upright", 0}, {"rotated", 30}, {"quarter turn", 90}};
    for (const Case& c : cases) {
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(::testing::Message()
                         << c.texture << " tint " << int(c.tint.r) << "," << int(c.tint.g) << ","
                         << int(c.tint.b) << " opacity " << int(c.opacity) << ", " << shape.name);
            auto quad = quadWithCorners(transformed({50, 50}, 1, 1, shape.deg));
            quad.quad.texture = c.texture;
            quad.quad.source = eng::Rect(0, 0, 100, 100);
            quad.quad.tint = c.tint;
            quad.quad.opacity = c.opacity;
            shot.render({quad}, eng::Color3B(0, 0, 255));
            // The centre is covered in each of the shapes, so one probe serves them all.
            Rgb got = probe(shot, 50, 50);
            // The margin of 3 allows for rounding when 8-bit values are multiplied and blended in
            // several steps.
            EXPECT_NEAR(got.r, c.expected.r, 3);
            EXPECT_NEAR(got.g, c.expected.g, 3);
            EXPECT_NEAR(got.b, c.expected.b, 3);
        }
    }
}

TEST_F(QuadRendererTest, NestedClipsIntersect) {
    const auto full = quadOver("white.png", {0, 0, 100, 100}, {0, 0, 100, 100});
    // The clips span 10 to 60 and 30 to 80 on both axes.
    eng::DrawStats stats = shot.render({eng::RenderCommand::pushClip({10, 10, 50, 50}),
                                        eng::RenderCommand::pushClip({30, 30, 50, 50}), full,
                                        eng::RenderCommand::popClip(), eng::RenderCommand::popClip()},
                                       kGreyBg);
    // A quad that is only partly cut away counts as drawn.
    EXPECT_EQ(stats.quadsDrawn, 1);
    // Only (30,30)-(60,60) is inside both.
    EXPECT_EQ(probe(shot, 30, 30), kWhite);
    EXPECT_EQ(probe(shot, 59, 59), kWhite);
    // Four points just beyond the sides of the intersection, then one that is only in the outer
    // clip and one that is only in the inner clip.
    for (auto [x, y] : {std::pair{29, 45}, {45, 29}, {60, 45}, {45, 60}, {15, 15}, {75, 75}})
        EXPECT_EQ(probe(shot, x, y), kGrey) << x << "," << y;
}

TEST_F(QuadRendererTest, PopRestoresTheOuterClip) {
    const auto full = quadOver("white.png", {0, 0, 100, 100}, {0, 0, 100, 100});
    const auto red = quadOver("pics/quads.png", {0, 0, 2, 2}, {0, 0, 100, 100});
    // The white quad is limited to the inner 20 x 20 corner; the red one follows after one pop and
    // must fill the outer clip, x 0 to 50.
    shot.render({eng::RenderCommand::pushClip({0, 0, 50, 100}), eng::RenderCommand::pushClip({0, 0, 20, 20}),
                 full, eng::RenderCommand::popClip(), red, eng::RenderCommand::popClip()},
                kGreyBg);
    EXPECT_EQ(probe(shot, 40, 80), kRed) << "after the pop the outer clip holds again";
    // Still grey, so the pop went back to the outer clip and did not remove clipping altogether.
    EXPECT_EQ(probe(shot, 60, 80), kGrey);
    EXPECT_EQ(probe(shot, 10, 10), kRed) << "drawn over by the later quad";
}

TEST_F(QuadRendererTest, ClipCutsAScaledPictureWhereItsPixelsAre) {
    // The four quadrants of a 4x4 picture blown up 25 times: the clip must
    // cut the picture where it stands, not shift it under the cut.
    struct Case {
        const char* name;
        float sx;
        eng::Rect clip;
    };
    const Case cases[] = {
        {"clip across the middle", 1, {30, 40, 40, 20}},
        {"clip off the centre", 1, {45, 10, 7, 83}},
        {"mirrored under the clip", -1, {30, 40, 40, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::TexturedQuad q;
        q.texture = "pics/quads.png";
        q.source = eng::Rect(0, 0, 4, 4);
        q.corners = transformed({50, 50}, c.sx * 2.5f, 2.5f, 0);  // covers the whole 100x100
        shot.render({eng::RenderCommand::pushClip(c.clip), eng::RenderCommand::makeQuad(q),
                     eng::RenderCommand::popClip()},
                    kGreyBg);
        // Mirroring swaps left and right in the expected colours; the comparison with m below does
        // that swap.
        const bool m = c.sx < 0;
        // Every third pixel in both directions, 34 x 34 samples, inside and outside the clip.
        for (int y = 0; y < 100; y += 3)
            for (int x = 0; x < 100; x += 3) {
                Rgb want = kGrey;
                // Tests the centre of the pixel, so a clip edge on a whole number never runs
                // through the tested point.
                if (c.clip.contains(eng::Vec2(x + 0.5f, y + 0.5f))) {
                    bool left = (x < 50) != m, top = y >= 50;
                    want = top ? (left ? kRed : kGreen) : (left ? kBlue : kYellow);
                }
                // ASSERT leaves the test at the first wrong pixel, where a shifted picture would
                // otherwise report a great many.
                ASSERT_EQ(probe(shot, x, y), want) << "at " << x << "," << y;
            }
    }
}

TEST_F(QuadRendererTest, EmptyClipSkipsItsSubtreeUntilTheMatchingPop) {
    const auto full = quadOver("white.png", {0, 0, 100, 100}, {0, 0, 100, 100});
    struct Case {
        const char* name;
        eng::Rect empty;
    };
    // The fourth case spans x 20.2 to 20.4 and so contains no pixel centre. The last one is beyond
    // the 100 x 100 screen and also outside the outer clip.
    const Case cases[] = {
        {"disjoint from the outer clip", {70, 70, 10, 10}},
        {"zero width (a gauge scaled to 0)", {20, 20, 0, 10}},
        {"zero height", {20, 20, 10, 0}},
        {"narrower than half a pixel", {20.2f, 20, 0.2f, 10}},
        {"off the screen", {150, 150, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::DrawStats stats = shot.render(
            {eng::RenderCommand::pushClip({10, 10, 50, 50}), eng::RenderCommand::pushClip(c.empty), full,
             // A clip inside the empty one stays empty, however large.
             eng::RenderCommand::pushClip({0, 0, 100, 100}), full, eng::RenderCommand::popClip(),
             eng::RenderCommand::popClip(),
             // Back in the outer clip: drawn again.
             quadOver("pics/quads.png", {0, 0, 2, 2}, {40, 40, 60, 60}), eng::RenderCommand::popClip()},
            kGreyBg);
        // One quad directly under the empty clip and one under the large clip nested in it. The
        // nested pop must not end the skipping; only the pop that matches the empty clip does.
        EXPECT_EQ(stats.quadsClipped, 2);
        EXPECT_EQ(stats.quadsDrawn, 1);
        EXPECT_EQ(probe(shot, 20, 20), kGrey);
        EXPECT_EQ(probe(shot, 25, 25), kGrey);
        EXPECT_EQ(probe(shot, 50, 50), kRed);
        // Inside the red quad, which spans 40 to 100, but beyond the outer clip, which ends at 60.
        EXPECT_EQ(probe(shot, 70, 70), kGrey) << "the outer clip still holds";
    }
}

TEST_F(QuadRendererTest, UnbalancedClipsAreLoggedAndDoNotLeakIntoTheNextDraw) {
    eng::LogCapture log;
    const auto full = quadOver("white.png", {0, 0, 100, 100}, {0, 0, 100, 100});
    // Two mistakes in one list: a pop with nothing pushed and a push that is left open. Both count
    // as malformed, yet the open clip still cuts the quad that follows it.
    eng::DrawStats stats =
        shot.render({eng::RenderCommand::popClip(), eng::RenderCommand::pushClip({0, 0, 10, 10}), full},
                    kGreyBg);
    EXPECT_EQ(stats.malformed, 2);
    EXPECT_TRUE(log.contains("never pushed"));
    EXPECT_EQ(probe(shot, 5, 5), kWhite);
    EXPECT_EQ(probe(shot, 50, 50), kGrey);
    shot.render({full}, kGreyBg);
    EXPECT_EQ(probe(shot, 50, 50), kWhite) << "a clip left open does not outlive its draw list";
}

TEST_F(QuadRendererTest, UnusableCornersAreSkippedNotDrawn) {
    struct Case {
        const char* name;
        // The index of the one corner to damage; the other three stay valid, so a single bad
        // coordinate must be enough to reject the quad.
        int corner;
        float x;
    };
    const Case cases[] = {{"not a number", 2, std::nanf("")},
                          {"infinite", 0, INFINITY},
                          {"absurdly far", 1, 3.0e9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::LogCapture log;
        eng::QuadRenderer quads(store);  // a fresh renderer logs again
        auto bad = quadOver("white.png", {0, 0, 100, 100}, {0, 0, 100, 100});
        bad.quad.corners[c.corner].x = c.x;
        // Draws straight into the screenshot's surface, so that probe can read the result although
        // shot.render is not used.
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(shot.surface());
        SDL_SetRenderDrawColor(r, 40, 40, 40, 255);
        SDL_RenderClear(r);
        // The bad quad comes first: the good one after it shows that the rest of the list is still
        // drawn.
        eng::DrawStats stats =
            quads.draw(r, {bad, quadOver("pics/quads.png", {0, 0, 2, 2}, {0, 0, 10, 10})}, 100, 100);
        // SDL may queue draw calls; presenting carries them out before the surface is read.
        SDL_RenderPresent(r);
        // The store keeps textures per renderer, and SDL frees those along with the renderer, so
        // the store has to let go of them while r still exists.
        store.forgetRenderer(r);
        SDL_DestroyRenderer(r);
        EXPECT_EQ(stats.malformed, 1);
        EXPECT_EQ(stats.quadsDrawn, 1);
        EXPECT_EQ(probe(shot, 50, 50), kGrey);
        EXPECT_EQ(probe(shot, 5, 5), kRed);
        EXPECT_TRUE(log.contains("far-out corners"));
    }
}

TEST_F(QuadRendererTest, MissingOrDamagedPictureShowsThePlaceholderAndLogsOnce) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // picture is asked for.
    std::ofstream(dir.path + "/broken.png") << "not a picture at all";
    // A PNG whose header reads but whose pixel data stops half way.
    writePicture(dir.path, "cut.png", 64, 64, {{{0, 0, 64, 64}, 0xFF00FF00}});
    std::filesystem::resize_file(dir.path + "/cut.png", std::filesystem::file_size(dir.path + "/cut.png") / 2);
    for (const char* name : {"nothere.png", "broken.png", "cut.png"}) {
        SCOPED_TRACE(name);
        eng::LogCapture log;
        eng::DrawStats stats;
        // Six uses over three frames must still give only one log line about the picture. The
        // statistics are overwritten each time, so the check below sees the last frame, with both
        // quads as placeholders.
        for (int frame = 0; frame < 3; ++frame)
            stats = shot.render({quadOver(name, {0, 0, 16, 16}, {0, 0, 100, 100}),
                                 quadOver(name, {0, 0, 16, 16}, {0, 0, 100, 100})},
                                kGreyBg);
        EXPECT_EQ(stats.placeholders, 2);
        int mentions = 0;
        for (const std::string& line : log.lines())
            if (line.find(name) != std::string::npos) ++mentions;
        EXPECT_EQ(mentions, 1);
        // A 4x4 checker stretched over the quad: cells of 25 pixels.
        EXPECT_EQ(probe(shot, 12, 87), kMagenta);
        // Neighbouring cells alternate: x 37 is in the second column, y 87 in the top row and y 62
        // in the row below it.
        EXPECT_EQ(probe(shot, 37, 87), kBlack);
        EXPECT_EQ(probe(shot, 12, 62), kBlack);
        EXPECT_EQ(probe(shot, 37, 62), kMagenta);
    }
    // The same pictures asked for as surfaces (no renderer) from a fresh store.
    eng::TextureStore fresh{files};
    // The fresh store has no memory of the failures above, so it must log them again, but once
    // only: has is asked twice and the log may hold a single line.
    for (const char* name : {"nothere.png", "broken.png", "cut.png"}) {
        eng::LogCapture log;
        EXPECT_FALSE(fresh.has(name)) << name;
        EXPECT_FALSE(fresh.has(name)) << name;
        EXPECT_EQ(log.lines().size(), 1u) << name;
    }
}

TEST_F(QuadRendererTest, QuadWithoutATextureIsAFlatQuadOfItsTint) {
    eng::LogCapture log;
    struct Case {
        const char* name;
        float deg;
    };
    // Both shapes are covered, since a flat quad must look the same upright and turned.
    for (const Case& c : {Case{"upright", 0}, Case{"rotated", 45}}) {
        SCOPED_TRACE(c.name);
        auto flat = quadWithCorners(transformed({50, 50}, 1, 1, c.deg));
        flat.quad.texture.clear();
        flat.quad.tint = eng::Color3B(255, 0, 255);
        // Over black, tint 255 at opacity 128 gives 255 * 128 / 255 = 128 in red and blue.
        flat.quad.opacity = 128;
        eng::DrawStats stats = shot.render({flat}, eng::Color3B(0, 0, 0));
        EXPECT_EQ(stats.quadsDrawn, 1);
        // The tint is the same magenta as in the placeholder's checker, so this count is what
        // tells the two apart.
        EXPECT_EQ(stats.placeholders, 0);
        Rgb got = probe(shot, 50, 50);
        EXPECT_NEAR(got.r, 128, 3);
        EXPECT_EQ(got.g, 0);
        EXPECT_NEAR(got.b, 128, 3);
        EXPECT_EQ(probe(shot, 5, 5), kBlack);
    }
    EXPECT_TRUE(log.lines().empty()) << "a flat quad is not a missing picture";
}

TEST_F(QuadRendererTest, EachRendererGetsItsOwnTextures) {
    auto picture = quadOver("pics/quads.png", {0, 0, 4, 4}, {0, 0, 100, 100});
    // Declared outside the block so that it outlives the first screen, whose renderer ends at the
    // closing brace.
    eng::Screenshot second(store, 100, 100);
    {
        eng::Screenshot first(store, 100, 100);
        first.render({picture}, kGreyBg);
        second.render({picture}, kGreyBg);
        EXPECT_EQ(probe(first, 10, 90), kRed);
        EXPECT_EQ(probe(second, 10, 90), kRed);
    }
    // The first renderer is gone with its textures; the second still draws.
    second.render({picture}, kGreyBg);
    EXPECT_EQ(probe(second, 90, 10), kYellow);
    // The decoded picture was let go once its textures existed; a renderer
    // made now has it decoded again.
    EXPECT_EQ(store.surfaceBytes(), 0u);
    // With no decoded surface left in the store, this renderer's texture can only come from
    // reading the picture again.
    eng::Screenshot third(store, 100, 100);
    third.render({picture}, kGreyBg);
    EXPECT_EQ(probe(third, 10, 90), kRed);
    EXPECT_EQ(probe(third, 90, 10), kYellow);
}

TEST_F(QuadRendererTest, TexturesAreCountedWhileTheyLive) {
    auto small = quadOver("pics/quads.png", {0, 0, 4, 4}, {0, 0, 100, 100});
    shot.render({small}, kGreyBg);
    const size_t one = store.textureBytes();
    EXPECT_EQ(one, 4u * 4u * 4u) << "a 4 x 4 picture, four bytes a pixel";
    {
        eng::Screenshot other(store, 100, 100);
        // Draws the picture twice in one list and adds a single texture: 64 bytes become 128, not
        // 192.
        other.render({small, small}, kGreyBg);
        EXPECT_EQ(store.textureBytes(), 2 * one) << "one texture per renderer, however often it is drawn";
    }
    EXPECT_EQ(store.textureBytes(), one) << "the other renderer's texture went with it";
    // The peak keeps the highest total, 128 bytes, after the current total has dropped back to 64.
    EXPECT_EQ(store.peakTextureBytes(), 2 * one);
    // Unloading frees the texture even though the renderer that used it is still alive.
    store.unload("pics/quads.png");
    EXPECT_EQ(store.textureBytes(), 0u);
    EXPECT_EQ(store.surfaceBytes(), 0u);
}

TEST_F(QuadRendererTest, UnloadedPictureIsReadAgainOnNextUse) {
    // SetUp does not write this picture, so the first draw finds no file and shows the
    // placeholder.
    auto picture = quadOver("swap.png", {0, 0, 1, 1}, {0, 0, 100, 100});
    shot.render({picture}, kGreyBg);
    EXPECT_EQ(probe(shot, 12, 87), kMagenta) << "missing at first";
    writePicture(dir.path, "swap.png", 1, 1, {{{0, 0, 1, 1}, 0xFF00FF00}});
    // The file exists by now, but the store does not look again until unload makes it forget the
    // failure.
    shot.render({picture}, kGreyBg);
    EXPECT_EQ(probe(shot, 12, 87), kMagenta) << "a missing picture is remembered";
    store.unload("swap.png");
    shot.render({picture}, kGreyBg);
    EXPECT_EQ(probe(shot, 50, 50), kGreen);
    writePicture(dir.path, "swap.png", 1, 1, {{{0, 0, 1, 1}, 0xFFFF0000}});
    // Replacing the file is not enough for a loaded picture either: unload has to drop the green
    // texture before the red file is read.
    store.unload("swap.png");
    shot.render({picture}, kGreyBg);
    EXPECT_EQ(probe(shot, 50, 50), kRed) << "its texture was rebuilt too";
}

TEST_F(QuadRendererTest, SurfacesAreDecodedAsArgb) {
    SDL_Surface* s = store.surface("pics/quads.png");
    // Stops the test here on a null surface, since the checks below dereference it. The surface is
    // not freed by the test; it stays with the store.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(s->w, 4);
    EXPECT_EQ(s->h, 4);
    // The first pixel in memory is the top-left one: opaque red, with alpha in the highest byte.
    EXPECT_EQ(static_cast<Uint32*>(s->pixels)[0], 0xFFFF0000u);
    EXPECT_FALSE(store.has("pics/none.png"));
}

}  // namespace
