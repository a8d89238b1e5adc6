// The whole draw path, scene graph to PNG: a fixture scene with sprites
// under scaled, mirrored and rotated parents, tint and opacity, a nine-slice
// panel, a label in Vietnamese, a half-filled gauge made of a clipping node and a list clipped by
// its table view, drawn through the draw-list adapter by the software
// renderer at 800x480 and 1600x960 and compared with the committed goldens
// (RGB, small tolerance).
//
// Regenerating the goldens is a separate, deliberate step:
//   BELQ_REGENERATE_GOLDENS=1 build/engine_tests --gtest_filter='ScreenshotGolden*'
// writes them into tests/engine/runner/golden/; look at them before
// committing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/backend/BackendFixtures.h"
#include "FixtureGame.h"
#include "engine/scene/TestNodes.h"
#include "backend/ImageCompare.h"
#include "backend/Screenshot.h"
#include "backend/TextureStore.h"
#include "harness/Harness.h"
#include "runner/RenderListAdapter.h"
#include "scene/ClippingNode.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/NineSliceSprite.h"
#include "scene/Sprite.h"
#include "scene/TableView.h"
#include "scene/TableViewCell.h"
#include "scene/TableViewDataSource.h"
#include "support/TempDir.h"

using eng::RefPtr;

namespace {

constexpr int kTolerance = 2;

void writeArt(const std::string& root) {
    backend_test::writePicture(root, "art/art.png", 64, 48,
                               {
                                   // arrow.png: red, a yellow top-right quarter, a white bottom stripe
                                   {{0, 0, 16, 16}, 0xFFD02020},
                                   {{8, 0, 8, 8}, 0xFFF0D000},
                                   {{0, 12, 16, 4}, 0xFFFFFFFF},
                                   // panel.png: a blue frame around a pale centre
                                   {{16, 0, 24, 24}, 0xFF3060A0},
                                   {{24, 8, 8, 8}, 0xFFA0C0E0},
                                   // bar.png: two greens
                                   {{0, 24, 16, 8}, 0xFF30B030},
                                   {{16, 24, 16, 8}, 0xFF208020},
                                   // row.png: tan with a dark left edge
                                   {{0, 32, 32, 8}, 0xFFC08040},
                                   {{0, 32, 4, 8}, 0xFF402010},
                                   // back.png: the gauge's empty grey
                                   {{32, 32, 32, 8}, 0xFF404040},
                               });
    std::string sheet = enginetest::sheetText("art.png", {{"arrow.png", 0, 0, 16, 16},
                                                          {"panel.png", 16, 0, 24, 24},
                                                          {"bar.png", 0, 24, 32, 8},
                                                          {"row.png", 0, 32, 32, 8},
                                                          {"back.png", 32, 32, 32, 8}});
    eng::FileSystem(root, root).writeAtomic(root + "/art/art.plist", sheet);

    runner_test::writeFixtureFont(root);
}

// Six rows, each a tinted bar in a cell of 200x40.
class Rows : public eng::TableViewDataSource {
public:
    int numberOfCells(eng::TableView*) override { return 6; }
    eng::Size cellSize(eng::TableView*) override { return eng::Size(200, 40); }
    RefPtr<eng::TableViewCell> cellAtIndex(eng::TableView* table, int index) override {
        RefPtr<eng::TableViewCell> cell = table->dequeueCell();
        if (!cell) cell = eng::TableViewCell::create();
        cell->removeAllChildren();
        auto bar = eng::Sprite::create("row.png");
        bar->setAnchorPoint({0, 0});
        bar->setPosition(4, 4);
        bar->setScale(6, 4);
        static const eng::Color3B kTints[] = {{255, 255, 255}, {160, 255, 160}, {160, 160, 255},
                                              {255, 160, 160}, {255, 255, 160}, {160, 255, 255}};
        bar->setColor(kTints[index % 6]);
        cell->addChild(bar);
        return cell;
    }
};

RefPtr<eng::Sprite> arrow(eng::Vec2 at) {
    auto s = eng::Sprite::create("arrow.png");
    s->setPosition(at);
    return s;
}

// Builds the fixture scene under a design container scaled to the window.
void buildScene(eng::Harness& h, Rows* rows) {
    h.director().frameCache().addSheet("art/art.plist");
    auto root = eng::Layer::create();
    h.scene()->addChild(root, 0, 0);
    auto design = eng::Node::create();
    design->setScale(h.sx(), h.sy());
    root->addChild(design);

    auto panel = eng::NineSliceSprite::create("panel.png", eng::Rect(8, 8, 8, 8));
    panel->setContentSize(eng::Size(220, 160));
    panel->setPosition(130, 380);
    design->addChild(panel, -1);

    // Scaled, mirrored (with a faded, tinted child) and rotated arrows.
    auto scaled = eng::Node::create();
    scaled->setPosition(80, 120);
    scaled->setScale(3);
    scaled->addChild(arrow({0, 0}));
    design->addChild(scaled);

    auto mirrored = eng::Node::create();
    mirrored->setPosition(200, 120);
    mirrored->setScale(-3, 2);
    mirrored->addChild(arrow({0, 0}));
    auto faded = arrow({6, 20});
    faded->setOpacity(128);
    faded->setColor(eng::Color3B(255, 128, 128));
    mirrored->addChild(faded, 1);
    design->addChild(mirrored);

    auto turned = arrow({320, 120});
    turned->setScale(3);
    turned->setRotation(30);
    design->addChild(turned);

    // "Đường đi" (a road), tinted and scaled up, with kerning between ư and ờ.
    auto label = eng::Label::create("\xC4\x90\xC6\xB0\xE1\xBB\x9Dng \xC4\x91i", "fonts/test.fnt");
    label->setPosition(400, 240);
    label->setScale(2);
    label->setColor(eng::Color3B(255, 230, 120));
    design->addChild(label);

    // A gauge half filled: the fill is clipped to a stencil of half its width.
    auto gauge = eng::Node::create();
    gauge->setPosition(500, 400);
    auto back = eng::Sprite::create("back.png");
    back->setAnchorPoint({0, 0});
    back->setScale(8, 3);
    gauge->addChild(back);
    auto stencil = eng::Node::create();
    stencil->setContentSize(eng::Size(128, 24));
    auto clip = eng::ClippingNode::create(stencil);
    auto fill = eng::Sprite::create("bar.png");
    fill->setAnchorPoint({0, 0});
    fill->setScale(8, 3);
    clip->addChild(fill);
    gauge->addChild(clip, 1);
    design->addChild(gauge);

    // A list of six rows in a view of three and a quarter.
    auto table = eng::TableView::create(rows, eng::Size(200, 130));
    table->setPosition(540, 120);
    design->addChild(table);
    table->reloadData();
}

std::string goldenPath(int w, int h) {
    return std::string(BELQ_SOURCE_DIR) + "/tests/engine/runner/golden/scene_" + std::to_string(w) + "x" +
           std::to_string(h) + ".png";
}

class ScreenshotGolden : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ScreenshotGolden, MatchesTheCommittedPicture) {
    auto [w, h] = GetParam();
    TempDir assets;
    writeArt(assets.path());
    eng::HarnessOptions options;
    options.width = w;
    options.height = h;
    options.assetRoot = assets.path();
    eng::Harness harness(options);
    Rows rows;
    buildScene(harness, &rows);
    harness.frame(eng::Director::kFrameInterval);

    eng::TextureStore textures(harness.files());
    eng::Screenshot shot(textures, w, h);
    ASSERT_TRUE(shot.valid());
    eng::DrawStats stats = shot.render(eng::RenderListAdapter::convert(harness.director().buildDrawList()),
                                       eng::Color3B(16, 16, 24));
    EXPECT_EQ(stats.placeholders, 0);
    EXPECT_EQ(stats.malformed, 0);
    for (const auto& r : harness.logRecords()) ADD_FAILURE() << "unexpected log line: " << r.text;

    const std::string golden = goldenPath(w, h);
    if (const char* regen = std::getenv("BELQ_REGENERATE_GOLDENS"); regen && *regen == '1') {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        ASSERT_TRUE(shot.savePng(golden));
        GTEST_SKIP() << "wrote " << golden;
    }
    eng::SurfacePtr expected = eng::Screenshot::loadPicture(golden);
    ASSERT_NE(expected, nullptr) << "no golden at " << golden
                                 << " (regenerate with BELQ_REGENERATE_GOLDENS=1 and inspect it)";
    eng::ImageDiff diff = eng::compareRgb(shot.surface(), expected.get(), kTolerance);
    EXPECT_TRUE(diff.matches()) << diff.describe();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenshotGolden,
                         ::testing::Values(std::make_pair(800, 480), std::make_pair(1600, 960)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
