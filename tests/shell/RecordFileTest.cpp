// The rewritten files are written from the records, not through a
// document: every line, and the file as a whole across a run of edits of
// the list, must be byte for byte what the document writer makes of the
// same records.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "shell/save/HeroFile.h"
#include "shell/model/PlayerClass.h"
#include "shell/save/ItemFile.h"
#include "shell/save/RecordFile.h"
#include "shell/save/RecordLines.h"
#include "shell/save/RecordTable.h"
#include "shell/save/SaveFile.h"
#include "shell/save/SaveStore.h"
#include "shell/ShellFixture.h"

namespace {

// A record with a field of every kind.
struct Mixed {
    int i = 0;
    uint32_t u = 0;
    bool flag = false;
    bool intFlag = false;
    int choice = 0;
    std::string text;
    bool operator==(const Mixed&) const = default;
};

// The table is built once and shared by reference, so formatLine, the document writer and both
// ways of reading go through the same field list. Attributes are written in the order listed here
// (i, u, f, n, c, t), which also matches the member order the brace lists of the tests rely on.
// The text field is given a width of 64, which the 70-letter case further down exceeds.
const RecordTable<Mixed>& mixedFields() {
    using T = RecordTable<Mixed>;
    static const T table{T::integer("i", &Mixed::i), T::time("u", &Mixed::u),     T::flag("f", &Mixed::flag),
                         T::intFlag("n", &Mixed::intFlag), T::flagInt("c", &Mixed::choice), T::text("t", &Mixed::text, 64)};
    return table;
}

// The element as the document writer prints it inside a root.
template <class R>
std::string writerLine(const RecordTable<R>& fields, const R& rec) {
    pugi::xml_document doc;
    fields.append(doc.append_child("at").append_child("a"), rec);
    const std::string all = SaveFile::serialise(doc);
    // The tab is part of the search because the root's own "<at>" also starts with "<a"; without
    // it the cut would begin at the root.
    const size_t start = all.find("\t<a");
    // Cutting just before the closing root keeps the line break that ends the record, which
    // formatLine has to produce as well.
    const size_t end = all.find("</at>");
    return all.substr(start, end - start);
}

TEST(RecordLine, EveryKindOfFieldIsWrittenAsTheDocumentWriterWritesIt) {
    // The rows cover the defaults, both ends of the signed and unsigned ranges, the characters XML
    // has to escape, control characters, and multi-byte UTF-8 that must pass through unbroken.
    const Mixed cases[] = {
        {},
        {INT_MIN, UINT32_MAX, true, true, 1, "plain"},
        {INT_MAX, 4000000000u, false, true, 7, "a & b < c > d \"e\" 'f'"},
        {-5, 1, true, false, 0, "tab\there\nline\rand\x01 Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t"},
    };
    for (const Mixed& m : cases) {
        // formatLine appends to its string, so each record starts with an empty one; a shared
        // string would still hold the lines of the records before.
        std::string line;
        mixedFields().formatLine(line, m);
        EXPECT_EQ(line, writerLine(mixedFields(), m)) << m.text;
    }
}

class RecordFileTest : public ShellFixture {
protected:
    // The hero file as the document writer makes it from the list.
    static std::string reference(const std::vector<std::shared_ptr<HeroObject>>& heroes) {
        pugi::xml_document doc;
        pugi::xml_node at = doc.append_child("at");
        // Null entries get no element here, which is the behaviour the writer is held to. An empty
        // list leaves a root without children.
        for (const auto& h : heroes)
            if (h) HeroFile::fields().append(at.append_child("a"), *h);
        return SaveFile::serialise(doc);
    }
    static std::shared_ptr<HeroObject> hero(int idrd, int lv) {
        auto h = std::make_shared<HeroObject>();
        // The values differ from hero to hero so that a line put in the wrong place shows in the
        // bytes: idrd 40 gives id 2, exp -40 and tiemnang4 40000.
        h->id = 1 + idrd % 3;
        h->idrd = idrd;
        h->lv = lv;
        h->exp = -idrd;
        h->tiemnang4 = idrd * 1000;
        return h;
    }
};

TEST_F(RecordFileTest, EveryEditOfTheListGivesTheBytesTheDocumentWriterGives) {
    // One store and one path serve the whole run of edits, so each write is checked on top of what
    // the previous one left behind. A fresh store per step would test isolated writes and not the
    // sequence.
    SaveStore store(fs);
    const std::string path = store.pathOf("\\belqorin5hero_1.xml");
    std::vector<std::shared_ptr<HeroObject>> heroes;
    // The ASSERT leaves just this lambda, not the test: a failed write skips its byte comparison
    // and the next edit still runs.
    auto write = [&](const char* what) {
        ASSERT_TRUE(RecordFile<HeroObject>::write(store, path, HeroFile::fields(), heroes)) << what;
        EXPECT_EQ(fs.readWhole(path), std::optional<std::string>(reference(heroes))) << what;
    };
    write("no heroes");
    for (int i = 1; i <= 6; ++i) heroes.push_back(hero(i, i));
    write("six heroes");
    // The pointer in the list stays the same and just the object behind it changes, so the edit
    // can be noticed by content alone.
    heroes[2]->lv = 99;
    write("one changed in place");
    write("nothing changed");
    // Taking out the second hero moves all later ones up a place, leaving idrd 1, 3, 4, 5, 6.
    heroes.erase(heroes.begin() + 1);
    write("one released");
    // The swap gives 5, 3, 4, 1, 6 and the insertion 40, 5, 3, 4, 1, 6, so no record stays at its
    // former index except the last, which goes back to index 5.
    std::swap(heroes[0], heroes[3]);
    heroes.insert(heroes.begin(), hero(40, 2));
    write("moved and one added in front");
    // Index 4 now holds the hero with idrd 1; the list keeps six entries while the file has five
    // records.
    heroes[4] = nullptr;
    write("a null entry is left out");
    // This hero was made with lv 2, so after both assignments the record equals the one last
    // written and the file must have the same bytes.
    heroes[0]->lv = 3;
    heroes[0]->lv = 2;
    write("changed and changed back");
    heroes.clear();
    write("all released");
}

TEST_F(RecordFileTest, TheItemFileFoldsReservedUnitsAndAChangeOfThemShows) {
    SaveStore store(fs);
    PlayerClass player;
    player.slots.push_back(std::make_shared<CharObject>());
    player.slots[0]->id = 1;
    player.beginCharacter(player.slots[0]);
    auto stack = std::make_shared<ItemObject>();
    stack->id = 5;
    stack->count = 3;
    stack->reserved = 2;
    player.store.push_back(stack);
    pugi::xml_document doc;
    // Each call saves and then parses the file afresh. A missing file, record or attribute yields
    // -1, which cannot be mistaken for a real count of 0.
    auto countInFile = [&] {
        EXPECT_TRUE(store.save(ItemFile::kFile, player));
        doc.load_string(saved("belqorin5item_1.xml").value_or("").c_str());
        return doc.child("at").child("a").attribute("count").as_int(-1);
    };
    // The file holds count plus reserved: 3 + 2 = 5.
    EXPECT_EQ(countInFile(), 5);
    // Just reserved changes while count stays 3, so the save must notice the folded sum, now 3 + 1
    // = 4, and not count alone.
    stack->reserved = 1;
    EXPECT_EQ(countInFile(), 4) << "a unit back from the forge";
    // The last unit moves from reserved to count. Both fields change but the sum stays 4 + 0 = 4,
    // so the stored number must not move.
    stack->count = 4;
    stack->reserved = 0;
    EXPECT_EQ(countInFile(), 4);
}

}  // namespace

// A file is read from its split lines only when it is exactly in the form
// the record writer makes; every other form goes to the parser.
TEST(RecordLines, OnlyTheWrittenFormIsSplit) {
    const std::string head = "<?xml version=\"1.0\"?>\n";
    struct Case {
        const char* what;
        std::string bytes;
        bool split;
    };
    const Case cases[] = {
        {"no records", head + "<at />\n", true},
        {"an opened and closed root", head + "<at>\n</at>\n", true},
        {"two records", head + "<at>\n\t<a i=\"1\" t=\"x > y\" />\n\t<a />\n</at>\n", true},
        {"no declaration", "<at>\n\t<a i=\"1\" />\n</at>\n", false},
        {"no space before the slash", head + "<at>\n\t<a i=\"1\"/>\n</at>\n", false},
        {"lines ended by CR LF", head + "<at>\r\n\t<a i=\"1\" />\r\n</at>\r\n", false},
        {"an entity in a value", head + "<at>\n\t<a t=\"a &amp; b\" />\n</at>\n", false},
        {"a tab in a value", head + "<at>\n\t<a t=\"a\tb\" />\n</at>\n", false},
        {"single quotes", head + "<at>\n\t<a i='1' />\n</at>\n", false},
        {"a comment", head + "<at>\n<!-- x -->\n\t<a i=\"1\" />\n</at>\n", false},
        {"an unclosed value", head + "<at>\n\t<a i=\"1 />\n</at>\n", false},
        {"cut short", head + "<at>\n\t<a i=\"1\" />\n", false},
        {"bytes after the root", head + "<at>\n\t<a i=\"1\" />\n</at>\nx", false},
        {"another element", head + "<at>\n\t<b i=\"1\" />\n</at>\n", false},
    };
    for (const Case& c : cases) {
        // The split gets its own copy, leaving the const case as it was for the second use after
        // the loop.
        std::string bytes = c.bytes;
        std::vector<const char*> pairs;
        std::vector<size_t> ends;
        EXPECT_EQ(RecordLines::split(bytes, pairs, ends), c.split) << c.what;
    }
    std::string two = cases[2].bytes;
    std::vector<const char*> pairs;
    std::vector<size_t> ends;
    ASSERT_TRUE(RecordLines::split(two, pairs, ends));
    // The ends are running totals into pairs, not sizes. The first record has two attributes,
    // stored as name, value, name, value, so it ends at 4; the second has none and ends at 4 too.
    // Stopping here on a mismatch also protects the four index accesses below.
    ASSERT_EQ(ends, (std::vector<size_t>{4, 4}));
    EXPECT_STREQ(pairs[0], "i");
    EXPECT_STREQ(pairs[1], "1");
    EXPECT_STREQ(pairs[2], "t");
    EXPECT_STREQ(pairs[3], "x > y");
}

class RecordReadTest : public ShellFixture {
protected:
    // The records of the bytes as the parser and the record table read them.
    static std::vector<Mixed> parsed(const std::string& bytes) {
        pugi::xml_document doc;
        // EXPECT is used because ASSERT cannot return from a function that yields a value.
        EXPECT_TRUE(doc.load_buffer(bytes.data(), bytes.size()));
        std::vector<Mixed> out;
        for (pugi::xml_node a = doc.child("at").child("a"); a; a = a.next_sibling("a")) {
            out.emplace_back();
            mixedFields().read(a, out.back());
        }
        return out;
    }
    static std::string describe(const Mixed& m) {
        // Comparing one string makes a failure print all the fields together. The third sample
        // below becomes "12 0 1 0 0 []"; the brackets make an empty text or stray blanks visible.
        return std::to_string(m.i) + " " + std::to_string(m.u) + " " + std::to_string(m.flag) + " " +
               std::to_string(m.intFlag) + " " + std::to_string(m.choice) + " [" + m.text + "]";
    }
};

// Whichever way a file is read, its records come out as the parser reads
// them: the written form, and files in other forms whose values the quick
// way must not guess at.
TEST_F(RecordReadTest, EveryFormReadsAsTheParserReadsIt) {
    const std::string head = "<?xml version=\"1.0\"?>\n<at>\n";
    const std::string tail = "</at>\n";
    std::string written;
    const Mixed samples[] = {
        {INT_MIN, UINT32_MAX, true, true, 1, "plain > text"},
        {-5, 4000000000u, false, true, 7, "Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t"},
        {12, 0, true, false, 0, ""},
    };
    // The lines pile up in one string because formatLine appends, giving the body of a
    // three-record file.
    for (const Mixed& m : samples) mixedFields().formatLine(written, m);
    struct Case {
        std::string what;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"the written form", head + written + tail},
        {"flags in every spelling", head + "\t<a f=\"Yes\" n=\"0\" c=\"true\" />\n\t<a f=\"0\" c=\"7\" />\n" + tail},
        {"a field given twice, one unknown, one missing", head + "\t<a i=\"1\" zz=\"4\" i=\"2\" t=\"a\" />\n" + tail},
        {"attributes out of order", head + "\t<a t=\"x\" i=\"3\" f=\"true\" u=\"9\" />\n" + tail},
        {"an entity and a tab in a text", head + "\t<a t=\"a &amp; b\tc\" />\n" + tail},
        {"a text beyond its width", head + "\t<a t=\"" + std::string(70, 'w') + "\" />\n" + tail},
    };
    // A number in a form the game never writes, alone in a file otherwise written as the game writes it.
    const std::pair<const char*, const char*> odd[] = {
        {"i", " 12"}, {"i", "+5"}, {"i", "0x10"}, {"i", "99999999999"}, {"i", "-99999999999"}, {"i", "7 "},
        {"u", "+7"},  {"u", "-1"}, {"u", "0x10"}, {"u", "99999999999"}, {"n", " 3"},           {"n", "0x1"},
    };
    // Each pair becomes a file of two records: a plain i="4", then the odd value followed by
    // t="x". With the rest in the written form, the number is the one thing that can make the
    // quick way differ from the parser.
    for (const auto& [attr, value] : odd)
        cases.push_back({std::string(attr) + "=\"" + value + "\"",
                         head + "\t<a i=\"4\" />\n\t<a " + attr + "=\"" + value + "\" t=\"x\" />\n" + tail});
    SaveStore store(fs);
    for (const auto& c : cases) {
        writeSaved("belqorin5mixed_1.xml", c.bytes);
        const std::string path = store.pathOf("\\belqorin5mixed_1.xml");
        // All cases reuse one path, so what the store holds for it is dropped before the read; the
        // records must come from the bytes just written.
        store.forget(path);
        std::vector<std::shared_ptr<Mixed>> list;
        ASSERT_TRUE(RecordFile<Mixed>::read(store, path, mixedFields(), list)) << c.what;
        const std::vector<Mixed> expected = parsed(c.bytes);
        // The sizes must agree before the loop indexes both lists by the same k.
        ASSERT_EQ(list.size(), expected.size()) << c.what;
        for (size_t k = 0; k < list.size(); ++k)
            EXPECT_EQ(describe(*list[k]), describe(expected[k])) << c.what << ", record " << k + 1;
    }
}
