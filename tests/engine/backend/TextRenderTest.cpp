// Text in screenshots: an edit box's text rendered with its TTF font inside
// the box and nowhere else, the dimmed placeholder, clipping, fonts that
// are missing or damaged, and the bounded cache of rendered texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BackendFixtures.h"
#include "backend/Screenshot.h"
#include "backend/TextTextures.h"
#include "backend/TextureStore.h"
#include "base/Log.h"
#include "harness/Harness.h"
#include "runner/RenderListAdapter.h"
#include "scene/EditBox.h"

using namespace backend_test;
using eng::EditBox;
using eng::RenderCommand;
using eng::Size;

namespace {

// Checks text drawing from the edit box down to pixels: a scene's draw list is converted to render
// commands, a screenshot draws them through the texture store, and the resulting pixels are sorted
// by brightness to see where ink landed. Some tests skip the scene and build a text run by hand to
// control its box, clip or font file. The cache test asks for textures directly on its own
// renderer, and the last test checks the conversion without drawing. The fixture copies its font
// from this system path, so the fixture's tests need it installed.
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void writeFile(const std::string& path, const std::string& bytes) {
    // An output stream creates the file but not its directories, so these must exist first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The window pixels (y up) that pass a test, with their bounds.
struct Marks {
    int count = 0;
    // The bounds start inverted, so the first mark replaces them all. With no marks they stay
    // inverted, so count has to be checked before they mean anything.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    int outside = 0;  // marks outside the expected area
};

// Scans the whole picture, not just the area. The area only decides which marks count as outside,
// so stray ink anywhere in the window is noticed.
template <typename Pred>
Marks marks(const eng::Screenshot& shot, const eng::Rect& area, Pred pred) {
    Marks m;
    const int w = shot.surface()->w, h = shot.surface()->h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!pred(probe(shot, x, y))) continue;
            ++m.count;
            m.minX = std::min(m.minX, x);
            m.maxX = std::max(m.maxX, x);
            m.minY = std::min(m.minY, y);
            m.maxY = std::max(m.maxY, y);
            // Tests the pixel's centre, which suits edges at half pixels: with a left edge at
            // 263.5, pixel 263 is inside and pixel 262 is outside.
            if (x + 0.5f < area.minX() || x + 0.5f > area.maxX() || y + 0.5f < area.minY() ||
                y + 0.5f > area.maxY())
                ++m.outside;
        }
    return m;
}

// The brightest channel must be below 110, so pale smoothed glyph edges and faint text don't
// count.
bool dark(const Rgb& c) { return std::max({c.r, c.g, c.b}) < 110; }
// One channel below 245 is enough, so on a white background this also catches faint text that dark
// misses.
bool inked(const Rgb& c) { return std::min({c.r, c.g, c.b}) < 245; }

class TextRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path + "/fonts");
        // Throws if the system font is absent, which fails the test before its body runs.
        std::filesystem::copy_file(kDejaVu, dir.path + "/fonts/arial.ttf");
        // The mapping is set on the class rather than on a box. It is a relative path, found under
        // each test's own root.
        EditBox::setFontFile("arial", "fonts/arial.ttf");
    }

    // An edit box in a fresh harness of the window size, under a parent of the scale.
    struct Scene {
        // Declared before box, so the box reference is released while the harness still exists.
        eng::Harness h;
        eng::RefPtr<EditBox> box;
        Scene(const std::string& root, int width, int height, float scale)
            : h(options(root, width, height)) {
            auto parent = eng::Node::create();
            parent->setScale(scale);
            h.scene()->addChild(parent, 0, 0);
            box = EditBox::create(Size(273, 43), "");
            // Divides by the scale because the parent multiplies it back: at width 1600 and scale
            // 2 the box sits at x 400, which lands at 800, the window's middle.
            box->setPosition(width / 2.0f / scale, height / 2.0f / scale);
            box->setFont("arial", 18);
            parent->addChild(box, 0, 1);
        }
        // Static because it runs while h is still being constructed.
        static eng::HarnessOptions options(const std::string& root, int width, int height) {
            eng::HarnessOptions o;
            o.assetRoot = root;
            o.width = width;
            o.height = height;
            return o;
        }
        // Builds the draw list anew on each call, so a change made to the box shows in the next
        // render.
        std::vector<RenderCommand> commands() {
            return eng::RenderListAdapter::convert(h.director().buildDrawList());
        }
    };

    TempDir dir;
    eng::FileSystem files{dir.path, dir.path};
    eng::TextureStore store{files};
};

TEST_F(TextRenderTest, VietnameseTextIsDarkInsideTheBoxAndNowhereElse) {
    struct Case {
        const char* name;
        int width, height;
        float scale;
    } cases[] = {{"design size", 800, 480, 1}, {"doubled", 1600, 960, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s(dir.path, c.width, c.height, c.scale);
        s.box->setText("Nguyễn Văn Đức");
        eng::Screenshot shot(store, c.width, c.height);
        ASSERT_TRUE(shot.valid());
        eng::DrawStats stats = shot.render(s.commands(), eng::Color3B::white());
        EXPECT_EQ(stats.textsDrawn, 1);
        const float k = c.scale;
        // The box's expected window rectangle, from half its 273 by 43 size around the centre: at
        // scale 1 it runs from 263.5 to 536.5 across and from 218.5 to 261.5 up.
        const eng::Rect box(c.width / 2.0f - 136.5f * k, c.height / 2.0f - 21.5f * k, 273 * k, 43 * k);
        Marks m = marks(shot, box, dark);
        // Ink grows with area, so the minimum scales by k squared: 80 pixels at design size, 320
        // when doubled.
        EXPECT_GE(m.count, 80 * k * k) << "too little text ink";
        EXPECT_EQ(m.outside, 0);
        // Left-aligned just inside the inset, centred top to bottom.
        EXPECT_GE(m.minX, box.minX() + EditBox::kTextInsetX * k - 1);
        EXPECT_LE(m.minX, box.minX() + (EditBox::kTextInsetX + 4) * k);
        // At scale 1 the ink must end before x 420, which is the box's middle at 400 plus 20.
        EXPECT_LT(m.maxX, box.minX() + box.size.width / 2 + 20 * k) << "text runs past its width";
        EXPECT_NEAR((m.minY + m.maxY) / 2.0f, box.minY() + box.size.height / 2, 5 * k);
        // The stacked marks of "ễ" reach well above the cap height of "N".
        EXPECT_GE(m.maxY - m.minY, 15 * k);
    }
}

TEST_F(TextRenderTest, PlaceholderShowsLightWhileEmptyAndGoesWhenTextIsSet) {
    Scene s(dir.path, 800, 480, 1);
    s.box->setPlaceholder("Họ và tên");
    const eng::Rect box(263.5f, 218.5f, 273, 43);
    eng::Screenshot shot(store, 800, 480);
    ASSERT_TRUE(shot.valid());

    shot.render(s.commands(), eng::Color3B::white());
    Marks faint = marks(shot, box, inked);
    EXPECT_GE(faint.count, 40);
    EXPECT_EQ(faint.outside, 0);
    // Together with the count above, this shows that the placeholder is visible but paler than
    // entered text.
    EXPECT_EQ(marks(shot, box, dark).count, 0) << "the placeholder is drawn at full strength";

    s.box->setText("Đức");
    shot.render(s.commands(), eng::Color3B::white());
    EXPECT_GE(marks(shot, box, dark).count, 30);
    // "Họ và tên" reaches further right than "Đức": its ink is gone.
    Marks now = marks(shot, box, inked);
    EXPECT_LT(now.maxX, faint.maxX);
}

TEST_F(TextRenderTest, TextIsCutByTheClipInForce) {
    eng::TextRun t;
    t.fontFile = "fonts/arial.ttf";
    t.pointSize = 24;
    t.color = eng::Color3B(0, 0, 0);
    t.text = "WWWWWWWW";
    t.corners = eng::rectCorners(eng::Rect(10, 10, 280, 40));
    t.box = Size(280, 40);
    eng::Screenshot shot(store, 300, 60);
    ASSERT_TRUE(shot.valid());
    // The clip ends at x 60 and the text's box starts at 10, so ink may appear only between 10 and
    // 60, although the box itself reaches 290.
    shot.render({RenderCommand::pushClip(eng::Rect(0, 0, 60, 60)), RenderCommand::makeText(t),
                 RenderCommand::popClip()},
                eng::Color3B::white());
    Marks m = marks(shot, eng::Rect(10, 10, 50, 40), dark);
    EXPECT_GE(m.count, 40);
    EXPECT_EQ(m.outside, 0);

    // A box narrower than its text shows only what fits, from the left.
    t.corners = eng::rectCorners(eng::Rect(10, 10, 40, 40));
    // The corners place the text in the window and box gives its size; both shrink together so
    // that they agree.
    t.box = Size(40, 40);
    shot.render({RenderCommand::makeText(t)}, eng::Color3B::white());
    m = marks(shot, eng::Rect(10, 10, 40, 40), dark);
    EXPECT_GE(m.count, 40);
    EXPECT_EQ(m.outside, 0);
}

TEST_F(TextRenderTest, UnusableFontLogsOnceAndDrawsNothing) {
    writeFile(dir.path + "/fonts/broken.ttf", "not a font at all");
    struct Case {
        const char* name;
        std::string fontFile;
        // Text the log line must contain. With an empty path there is no file name to look for, so
        // a piece of the message is used.
        std::string logged;
    } cases[] = {
        {"missing", "fonts/none.ttf", "fonts/none.ttf"},
        {"damaged", "fonts/broken.ttf", "fonts/broken.ttf"},
        {"no font mapped", "", "no font file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case, so nothing kept from an earlier case can affect the log
        // count.
        eng::TextureStore fresh(files);
        eng::TextRun t;
        t.fontFile = c.fontFile;
        t.pointSize = 18;
        t.color = eng::Color3B(0, 0, 0);
        t.text = "Nguyễn";
        t.corners = eng::rectCorners(eng::Rect(10, 10, 100, 30));
        t.box = Size(100, 30);
        eng::Screenshot shot(fresh, 120, 50);
        ASSERT_TRUE(shot.valid());
        eng::LogCapture log;
        // Several frames are needed: the text is counted as missing in each one, yet the failure
        // may be logged just once overall.
        for (int frame = 0; frame < 3; ++frame) {
            eng::DrawStats stats = shot.render({RenderCommand::makeText(t)}, eng::Color3B::white());
            EXPECT_EQ(stats.textsDrawn, 0);
            EXPECT_EQ(stats.textsMissing, 1);
            // The area is the whole window and the count must be zero, so not even a substitute
            // mark is drawn.
            EXPECT_EQ(marks(shot, eng::Rect(0, 0, 120, 50), inked).count, 0);
        }
        EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                                [&](const std::string& l) { return l.find(c.logged) != std::string::npos; }),
                  1);
    }
}

TEST_F(TextRenderTest, CacheKeepsFontsOnceAndRenderedTextsWithinItsBound) {
    eng::Screenshot shot(store, 16, 16);
    ASSERT_TRUE(shot.valid());
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(shot.surface());
    ASSERT_NE(r, nullptr);
    {
        eng::TextTextures texts(files, 4);
        const eng::Color3B black(0, 0, 0);
        eng::TextureRef first = texts.texture(r, "fonts/arial.ttf", 18, black, "Đức");
        ASSERT_NE(first.texture, nullptr);
        EXPECT_GT(first.width, 0);
        // The same pointer shows that the second request was answered from the cache.
        EXPECT_EQ(texts.texture(r, "fonts/arial.ttf", 18, black, "Đức").texture, first.texture);
        // Another colour or size is another text; another size opens the font again.
        EXPECT_NE(texts.texture(r, "fonts/arial.ttf", 18, eng::Color3B(200, 0, 0), "Đức").texture,
                  first.texture);
        eng::TextureRef big = texts.texture(r, "fonts/arial.ttf", 36, black, "Đức");
        ASSERT_NE(big.texture, nullptr);
        EXPECT_GT(big.height, first.height);
        // Sizes 18 and 36 make two fonts; the second colour reused the one already open at 18.
        EXPECT_EQ(texts.openFonts(), 2u);
        // Twenty different texts against a bound of 4 force evictions, and the bound is checked
        // after each request, not just at the end.
        for (int i = 0; i < 20; ++i) {
            ASSERT_NE(texts.texture(r, "fonts/arial.ttf", 18, black, "Nguyễn " + std::to_string(i)).texture,
                      nullptr);
            EXPECT_LE(texts.cached(), 4u);
        }
        // A text pushed out is rendered again when it comes back.
        EXPECT_NE(texts.texture(r, "fonts/arial.ttf", 18, black, "Đức").texture, nullptr);
        texts.forgetRenderer(r);
        EXPECT_EQ(texts.cached(), 0u);
    }
    SDL_DestroyRenderer(r);
}

TEST(TextRenderAdapter, TextRunCrossesToTheBackEndUnchanged) {
    eng::DrawList list;
    eng::DrawText t;
    t.fontFile = "fonts/arial.ttf";
    t.pointSize = 18;
    t.color = eng::Color3B(1, 2, 3);
    t.opacity = 77;
    t.text = "Văn";
    // Eight different coordinates, so swapped corners or axes would show.
    t.corners[0] = {1, 2};
    t.corners[1] = {3, 4};
    t.corners[2] = {5, 6};
    t.corners[3] = {7, 8};
    t.box = Size(9, 10);
    // An empty quad goes first, so the text must come out at index 1 with the list's order kept.
    list.addQuad({});
    list.addText(t);
    auto out = eng::RenderListAdapter::convert(list);
    ASSERT_EQ(out.size(), 2u);
    // Stops here on a wrong kind, since the text fields below matter only for a text command.
    ASSERT_EQ(out[1].kind, eng::RenderKind::Text);
    const eng::TextRun& r = out[1].text;
    EXPECT_EQ(r.fontFile, t.fontFile);
    EXPECT_EQ(r.pointSize, 18);
    EXPECT_EQ(r.color, t.color);
    EXPECT_EQ(r.opacity, 77);
    EXPECT_EQ(r.text, "Văn");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.corners[i], t.corners[i]) << i;
    EXPECT_EQ(r.box, t.box);
}

}  // namespace
