// The text table, the three catalogs and their writable copies.

#include <gtest/gtest.h>

#include "base/Log.h"
#include "shell/rules/LoadClass.h"
#include "shell/model/PlayerClass.h"
#include "shell/save/SaveStore.h"
#include "shell/ShellFixture.h"
#include "shell/save/ShopStockFile.h"

namespace {

// The tests put XML tables among the assets, load them into a player and compare the catalogs and
// texts with the saved copies of the tables. At the first load a catalog table is copied to the
// save area, with item prices rewritten on the way, and later loads read that copy, so a change to
// the table alone has no effect while a usable copy exists. Texts are checked straight from their
// table. Language must be chosen before loading, and tests that need a particular copy or table
// write it before load runs.
class Tables : public ShellFixture {
protected:
    // Can be called again on the same player: the catalogs and texts are then replaced by what the
    // files and the current languge give.
    void load(PlayerClass& player) { LoadClass(fs).setPlayer(nullptr, &player); }
    // Every entry of the text table as the game looks it up.
    static std::vector<std::string> shown(const PlayerClass& player) {
        std::vector<std::string> out;
        // A text's id is its position in the table, so counting k upwards lists the entries in
        // table order. Copying into strings makes the later comparison one of contents and not of
        // pointers.
        for (size_t k = 0; k < player.texts.size(); ++k) out.push_back(player.getText(static_cast<int>(k)));
        return out;
    }
};

TEST_F(Tables, ItemCopyCarriesRewrittenPrices) {
    struct Case {
        int id, type, lvmax;
        int pricem;
        const char* ismoney;
        int pricesell;
    };
    // The expected prices follow lvmax: 110 per level where ismoney becomes "1" (4 levels give
    // 440) and 1500 per level where it becomes "0" (2 levels give 3000). With lvmax 0 the price is
    // 0. The sale price is 30 or 3 whatever the level.
    const Case cases[] = {
        {5, 3, 4, 440, "1", 30},     {20, 15, 2, 3000, "0", 3}, {17, 9, 3, 4500, "0", 30},
        {21, 10, 1, 1500, "0", 3},   {22, 1, 5, 7500, "0", 30}, {23, 16, 5, 550, "1", 3},
        {9, 0, 0, 0, "1", 30},
    };
    std::string table = "<at>";
    // The table gives the items the same 7, "true" and 7, values that appear in no expected
    // result, so a field the rewrite missed would show.
    for (const Case& c : cases)
        table += "<a id=\"" + std::to_string(c.id) + "\" type=\"" + std::to_string(c.type) + "\" lvmax=\"" +
                 std::to_string(c.lvmax) + "\" pricem=\"7\" ismoney=\"true\" pricesell=\"7\"/>";
    table += "<a id=\"40\" type=\"2\" lvmax=\"3\" pricem=\"7\"/></at>";  // no "ismoney", no "pricesell"
    asset("belqorin5item.xml", table);

    PlayerClass player;
    load(player);
    EXPECT_TRUE(tmp.exists(saveName("belqorin5hero.xml")));
    EXPECT_TRUE(tmp.exists(saveName("belqorin5skill.xml")));
    pugi::xml_document doc;
    // The node is a handle into doc, so doc has to stay alive as long as at is used.
    pugi::xml_node at = savedRoot("belqorin5item.xml", doc);
    for (const Case& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.id));
        pugi::xml_node a = at.find_child_by_attribute("a", "id", std::to_string(c.id).c_str());
        EXPECT_EQ(a.attribute("pricem").as_int(), c.pricem);
        EXPECT_STREQ(a.attribute("ismoney").value(), c.ismoney);
        EXPECT_EQ(a.attribute("pricesell").as_int(), c.pricesell);
        const ItemObjectOpen* rec = player.itemCatalog.find(c.id);
        ASSERT_NE(rec, nullptr);
        // The file and the record in memory are checked separately: rewriting the copy after the
        // records had been read would pass the file checks and fail here.
        EXPECT_EQ(rec->pricem, c.pricem) << "the first run already uses the rewritten prices";
        EXPECT_EQ(rec->ismoney, std::string(c.ismoney) == "1");
        EXPECT_EQ(rec->pricesell, c.pricesell);
    }
    pugi::xml_node bare = at.find_child_by_attribute("a", "id", "40");
    // A missing attribute tests as false. Reading it as a number would give 0, which could not be
    // told from an attribute written as 0.
    EXPECT_FALSE(bare.attribute("pricesell")) << "only attributes the record has change";
    EXPECT_FALSE(bare.attribute("ismoney"));
    // The price exists and is rewritten even though its neighbours are missing: 3 levels at 110
    // make 330.
    EXPECT_EQ(bare.attribute("pricem").as_int(), 330);
    EXPECT_EQ(player.itemCatalog.find(40)->pricesell, 0);
}

TEST_F(Tables, TheShopsStockIsWrittenIntoTheItemCopyAndReadBackByTheNextStart) {
    PlayerClass player;
    SaveStore store(fs);
    store.iniPlayer(player);
    pugi::xml_document before;
    // Taken before the save, as the reference for what must stay unchanged; the loop below takes
    // its old nodes from this document.
    savedRoot("belqorin5item.xml", before);
    ItemObjectOpen* armour = player.itemCatalog.find(5);
    ItemObjectOpen* stone = player.itemCatalog.find(20);
    ASSERT_TRUE(armour && stone);
    // These changes live in memory alone until the save below writes them to the copy.
    armour->isshop = true, armour->countshop = 3, armour->lvshop = 4;
    stone->isshop = false, stone->countshop = 0, stone->lvshop = 2;  // sold out earlier: its level stays
    ASSERT_TRUE(store.save(ShopStockFile::kFile, player));

    // Only the three stock fields changed; names, prices and the rest are the copy's.
    pugi::xml_document after;
    pugi::xml_node at = savedRoot("belqorin5item.xml", after);
    for (pugi::xml_node a : at.children("a")) {
        pugi::xml_node old = before.child("at").find_child_by_attribute("a", "id", a.attribute("id").value());
        ASSERT_TRUE(old);
        // Attributes are looked up by name, so their order in the new copy does not matter. The
        // three stock fields are skipped because they are meant to differ.
        for (pugi::xml_attribute attr : old.attributes()) {
            const std::string name = attr.name();
            if (name == "countshop" || name == "lvshop" || name == "isshop") continue;
            EXPECT_STREQ(a.attribute(attr.name()).value(), attr.value()) << name;
        }
    }
    // A new player and a new store, so the stock can reach this player through the file alone.
    PlayerClass next;
    SaveStore(fs).iniPlayer(next);
    // Item 5 is on sale and item 20 sold out. The second shows that a level of 2 survives even
    // with a count of 0 and isshop false.
    for (int id : {5, 20}) {
        SCOPED_TRACE(id);
        const ItemObjectOpen* was = player.itemCatalog.find(id);
        const ItemObjectOpen* now = next.itemCatalog.find(id);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->isshop, was->isshop);
        EXPECT_EQ(now->countshop, was->countshop);
        EXPECT_EQ(now->lvshop, was->lvshop);
        EXPECT_EQ(now->pricem, was->pricem);
    }

    // A copy lost since the start is made again, as the loader makes it, with the stock.
    tmp.remove(saveName("belqorin5item.xml"));
    // With the copy gone, the save has to build it from the table, prices included, before it can
    // put the stock in. Writing the stock into the bare table would leave the table's prices,
    // which the check on pricem would catch.
    ASSERT_TRUE(SaveStore(fs).save(ShopStockFile::kFile, player));
    PlayerClass third;
    load(third);
    EXPECT_EQ(third.itemCatalog.find(5)->countshop, 3);
    EXPECT_EQ(third.itemCatalog.find(5)->pricem, armour->pricem) << "the prices rewritten as a first start does";
}

TEST_F(Tables, CopiesAreMadeOnceAndAMissingOneAlone) {
    PlayerClass player;
    load(player);
    // A copy that differs from the table is read as it stands, never rewritten.
    const std::string tampered = "<at><a id=\"5\" type=\"3\" name=\"Giap\" lvmax=\"4\" pricem=\"1\" ismoney=\"0\"/></at>";
    // Rewriting this record would give 440 and "1", as for a type 3 item of four levels in the
    // price test. Keeping 1 and "0" therefore proves that an existing copy is left alone.
    writeSaved("belqorin5item.xml", tampered);
    // The three copies now go into the second load in different states: the item copy edited, the
    // hero copy untouched while its table changes, the skill copy missing.
    const std::optional<std::string> heroCopy = saved("belqorin5hero.xml");
    tmp.remove(saveName("belqorin5skill.xml"));
    asset("belqorin5hero.xml", "<at><a id=\"1\" name=\"Changed\"/></at>");

    load(player);
    EXPECT_EQ(saved("belqorin5item.xml"), std::optional<std::string>(tampered));
    EXPECT_EQ(player.itemCatalog.find(5)->pricem, 1);
    EXPECT_FALSE(player.itemCatalog.find(5)->ismoney);
    EXPECT_EQ(saved("belqorin5hero.xml"), heroCopy);
    // The name comes from the copy; "Changed" stands in the table, which is not consulted while
    // the copy is usable.
    EXPECT_EQ(player.heroCatalog.find(1)->name, "Dragon");
    EXPECT_TRUE(tmp.exists(saveName("belqorin5skill.xml")));
    EXPECT_EQ(player.skillCatalog.size(), 2u);
}

TEST_F(Tables, UnreadableTableWritesNoCopy) {
    // Two ways to fail at once: the skill table is cut off in the middle of an attribute and the
    // hero table does not exist.
    asset("belqorin5skill.xml", "<at><a id=\"1\" name=\"broken");
    tmp.remove("assets/belqorin5hero.xml");
    PlayerClass player;
    // Must exist before the load, or the message about the skill table would not be captured.
    eng::LogCapture log;
    load(player);
    // A copy made from a broken table would be read by later starts in place of the repaired
    // table, so none may be left behind.
    EXPECT_FALSE(tmp.exists(saveName("belqorin5skill.xml")));
    EXPECT_FALSE(tmp.exists(saveName("belqorin5hero.xml")));
    EXPECT_TRUE(player.skillCatalog.empty());
    EXPECT_TRUE(player.heroCatalog.empty());
    EXPECT_EQ(player.itemCatalog.size(), 2u) << "the other tables still load";
    EXPECT_TRUE(log.contains("belqorin5skill.xml"));

    // Once the table is readable again, the next load makes the copy, also
    // over a copy without records left by an older version.
    writeSaved("belqorin5hero.xml", "<?xml version=\"1.0\"?>\n");
    asset("belqorin5skill.xml", "<at><a id=\"3\" name=\"Lua\"/></at>");
    load(player);
    EXPECT_TRUE(tmp.exists(saveName("belqorin5skill.xml")));
    EXPECT_NE(player.skillCatalog.find(3), nullptr);
    EXPECT_TRUE(player.heroCatalog.empty()) << "no hero table yet";
    asset("belqorin5hero.xml", "<at><a id=\"4\"/></at>");
    load(player);
    EXPECT_NE(player.heroCatalog.find(4), nullptr);
    // The hero copy is the table's text byte for byte; the rewriting of prices concerns the item
    // table.
    EXPECT_EQ(saved("belqorin5hero.xml"), std::optional<std::string>("<at><a id=\"4\"/></at>"));
}

TEST_F(Tables, LanguageSwitchReloadsTextsAndNamesKeepingTextIds) {
    PlayerClass player;
    player.languge = 1;
    load(player);
    ASSERT_EQ(shown(player), (std::vector<std::string>{"Bat dau", "Chi tieng Viet", "Thoat"}));
    EXPECT_EQ(player.heroCatalog.find(2)->name, "Ho");
    EXPECT_EQ(player.itemCatalog.find(5)->name, "Giap");
    EXPECT_EQ(player.skillCatalog.find(2)->name, "Giap sat");
    // Set in memory and not saved, so the reload below is expected to lose it.
    player.itemCatalog.find(5)->countshop = 9;  // shop working state

    // Language 1 picks "name", while 0 and 2 both pick "nameen". The same player goes through both
    // reloads, so leftovers of the earlier language would show.
    for (int language : {0, 2}) {
        player.languge = language;
        load(player);
        EXPECT_EQ(shown(player), (std::vector<std::string>{"Start", "", "Quit"}))
            << "a record without \"nameen\" keeps its place";
        // Were the empty middle record dropped, "Quit" would move to id 1 and code asking for text
        // 2 would get the wrong one.
        EXPECT_STREQ(player.getText(2), "Quit");
        EXPECT_EQ(player.heroCatalog.find(2)->name, "Tiger");
        EXPECT_EQ(player.itemCatalog.find(5)->name, "Armour");
        EXPECT_EQ(player.skillCatalog.find(2)->name, "Iron skin");
        // The 9 set above is gone because the catalog is read from the copy again, where the count
        // is 0.
        EXPECT_EQ(player.itemCatalog.find(5)->countshop, 0) << "shop fields return to the copy's values";
    }
}

TEST_F(Tables, EachTextIsTheRecordsFirstAttributeOfItsLanguageInAnyLayout) {
    // One record per layout: the table's own ("name" then "nameen") and
    // every other order, gap, repeat or neighbour, in both languages.
    struct Case {
        const char* record;
        const char* vietnamese;
        const char* english;
    };
    // The awkward names are near misses: "namee" begins like "nameen", "nam" is a part of "name",
    // and "names" and "nameenx" run past it. The repeats check that the first one counts, and the
    // last record that entities are decoded.
    const Case cases[] = {
        {"<a name=\"Mot\" nameen=\"One\"/>", "Mot", "One"},
        {"<a nameen=\"Two\" name=\"Hai\"/>", "Hai", "Two"},
        {"<a name=\"Ba\"/>", "Ba", ""},
        {"<a nameen=\"Four\"/>", "", "Four"},
        {"<a/>", "", ""},
        {"<a id=\"6\" name=\"Sau\" nameen=\"Six\"/>", "Sau", "Six"},
        {"<a name=\"Bay\" name=\"Khac\" nameen=\"Seven\"/>", "Bay", "Seven"},
        {"<a name=\"Tam\" nameen=\"Eight\" nameen=\"Other\"/>", "Tam", "Eight"},
        {"<a name=\"Chin\" namee=\"x\" nameen=\"Nine\"/>", "Chin", "Nine"},
        {"<a names=\"x\" nam=\"y\" nameenx=\"z\"/>", "", ""},
        {"<a name=\"M&amp;oi\" nameen=\"T&lt;en\"/>", "M&oi", "T<en"},
    };
    std::string table = "<at>";
    for (const Case& c : cases) table += c.record;
    asset("belqorin5text.xml", table + "</at>");
    for (int language : {1, 0}) {
        PlayerClass player;
        player.languge = language;
        load(player);
        // Records with no usable attribute, such as the bare <a/>, count too, so the position in
        // cases is also the text id.
        ASSERT_EQ(player.texts.size(), std::size(cases));
        // Looked up from the last entry back, then again: each lookup finds
        // its own record whatever was looked up before.
        for (size_t k = std::size(cases); k-- > 0;) {
            const char* mine = language == 1 ? cases[k].vietnamese : cases[k].english;
            EXPECT_STREQ(player.getText(static_cast<int>(k)), mine) << cases[k].record << " language " << language;
        }
        for (size_t k = 0; k < std::size(cases); ++k) {
            const char* mine = language == 1 ? cases[k].vietnamese : cases[k].english;
            const char* other = language == 1 ? cases[k].english : cases[k].vietnamese;
            const int id = static_cast<int>(k);
            // The two languages are asked for in turn for the same id, so fetching one text must
            // not disturb the lookup of the other.
            EXPECT_STREQ(player.getText(id), mine) << cases[k].record << " language " << language;
            EXPECT_STREQ(player.getOtherText(id), other) << cases[k].record << " language " << language;
        }
    }
}

TEST_F(Tables, ATextTableOfAnotherFormGivesNoTexts) {
    // In these tables the first record is good and the trouble lies elsewhere: loose text, another
    // element, a nested record, CDATA, a wrong root, a second root or a missing end tag. The table
    // is refused as a whole instead of keeping the good record.
    const char* const tables[] = {
        "<at><a name=\"Mot\"/>text<a name=\"Hai\"/></at>",
        "<at><a name=\"Mot\"/><b name=\"Hai\"/></at>",
        "<at><a name=\"Mot\"/><a name=\"Hai\"><a/></a></at>",
        "<at><a name=\"Mot\"/><![CDATA[x]]></at>",
        "<ta><a name=\"Mot\"/></ta>",
        "<at><a name=\"Mot\"/></at><at/>",
        "<at><a name=\"Mot\"/>",
    };
    for (const char* table : tables) {
        asset("belqorin5text.xml", table);
        PlayerClass player;
        player.languge = 1;
        // Created inside the loop, so that the message for an earlier table cannot satisfy the
        // check for this one.
        eng::LogCapture log;
        load(player);
        EXPECT_TRUE(player.texts.empty()) << table;
        EXPECT_TRUE(log.contains("belqorin5text.xml")) << table;
        // An id without a text gives an empty string and not null, so callers can show it without
        // checking.
        EXPECT_STREQ(player.getText(0), "") << table;
    }
}

TEST_F(Tables, CatalogRecordsReadEachAttributeByItsRule) {
    // Written as the copy, so the price rewrite does not touch the flags.
    writeSaved("belqorin5item.xml",
          "<at><a id=\"1\" isghep=\"2\" ismoney=\"yes\" isshop=\"T\" name=\"\" nameen=\"Filled\"/>"
          "<a id=\"2\" isghep=\"0\" ismoney=\"2\" isshop=\"no\"/></at>");
    asset("belqorin5hero.xml",
          "<at><a id=\"7\" name=\"First\" type=\"1\"/><a id=\"3\" name=\"Mid\"/><a id=\"7\" name=\"Second\"/></at>");
    PlayerClass player;
    player.languge = 1;
    load(player);
    const ItemObjectOpen* one = player.itemCatalog.find(1);
    const ItemObjectOpen* two = player.itemCatalog.find(2);
    ASSERT_TRUE(one && two);
    EXPECT_TRUE(one->isghep);
    EXPECT_TRUE(one->ismoney);
    EXPECT_TRUE(one->isshop);
    // Having the attribute is what decides: an empty "name" is used as it is and does not fall
    // back to "nameen".
    EXPECT_EQ(one->name, "") << "the chosen language's empty name stays empty";
    EXPECT_FALSE(two->isghep);
    EXPECT_FALSE(two->ismoney);
    EXPECT_FALSE(two->isshop);
    EXPECT_EQ(two->type, 0);
    ASSERT_EQ(player.heroCatalog.size(), 2u);
    EXPECT_EQ(player.heroCatalog.find(7)->name, "Second") << "of two records with one id the later stays";
    // The later record replaces the earlier one entirely. The type of 1 given by "First" is not
    // carried over, so it returns to 0.
    EXPECT_EQ(player.heroCatalog.find(7)->type, 0);
}

TEST_F(Tables, OverlongCatalogTextsAreCutToTheirFields) {
    // 28 ASCII bytes then a three-byte letter: one past the hero name's 29 bytes.
    const std::string heroName = std::string(28, 'h') + "\xE1\xBA\xA1";
    // One-byte letters, so the length that remains shows the field's limit exactly.
    const std::string itemDes = std::string(300, 'd');
    asset("belqorin5hero.xml", "<at><a id=\"1\" name=\"" + heroName + "\"/></at>");
    asset("belqorin5item.xml", "<at><a id=\"1\" des=\"" + itemDes + "\"/></at>");
    PlayerClass player;
    player.languge = 1;
    load(player);
    // The three-byte letter goes as a whole. Keeping part of it would leave a broken UTF-8
    // sequence after the 28 letters.
    EXPECT_EQ(player.heroCatalog.find(1)->name, std::string(28, 'h'));
    // Of the 300 bytes 199 remain.
    EXPECT_EQ(player.itemCatalog.find(1)->des, std::string(199, 'd'));
}

}  // namespace
