// Every text of the text table that is written on a fixed plate or button
// fits its plate in both languages, laid out in its own font and scale.
// The rows are in support/TextPlates.h.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "scene/Label.h"
#include "support/TextPlates.h"

namespace {

TEST(TextFit, EveryPlateTextFitsItsPlateInBothLanguages) {
    const std::string assets = BELQ_BUILD_ASSETS;
    // The fonts come from the built assets, so without them the test skips; the table itself is
    // read from the source tree.
    if (!std::filesystem::exists(assets + "/belqorin5text.xml")) GTEST_SKIP() << "assets not built";
    pugi::xml_document table;
    ASSERT_TRUE(table.load_file((std::string(BELQ_SOURCE_DIR) + "/assets/belqorin5text.xml").c_str()));
    std::vector<pugi::xml_node> records;
    // A textId is a position in this list, so adding or moving a record shifts the ids after it.
    for (pugi::xml_node a : table.child("at").children("a")) records.push_back(a);

    eng::HarnessOptions o;
    o.assetRoot = assets;
    eng::Harness h(o);
    for (const textplates::PlateText& t : textplates::plateTexts()) {
        const textplates::Plate* plate = textplates::plate(t.plate);
        ASSERT_NE(plate, nullptr) << t.plate << " has no plate row";
        // The cast turns a negative id into a huge one, so this check stops it as well.
        ASSERT_LT(static_cast<size_t>(t.textId), records.size());
        const float room = plate->textRight - plate->textLeft;
        for (const char* language : {"name", "nameen"}) {
            const std::string text = records[static_cast<size_t>(t.textId)].attribute(language).as_string();
            EXPECT_FALSE(text.empty()) << "text " << t.textId << " (" << language << ") is empty";
            eng::RefPtr<eng::Label> label = eng::Label::create(text, t.font);
            ASSERT_TRUE(label) << t.font;
            // The label is measured unscaled and the row's scale applied here: 130 wide at 0.8
            // takes 104.
            const float width = label->contentSize().width * t.scale;
            EXPECT_LE(width, room) << "text " << t.textId << " \"" << text << "\" is " << width << " wide on "
                                   << t.plate << ", which has room for " << room;
            // An empty layout would pass the check against the room, so zero width has to fail by
            // itself.
            EXPECT_GT(width, 0) << "text " << t.textId << " \"" << text << "\" laid out nothing";
        }
    }
    // Checked once after the loop, since the log covers every label made.
    EXPECT_FALSE(h.logged("no glyph for U+")) << "every letter is in its font";
}

}  // namespace
