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

#include "shell/HeroFile.h"
#include "shell/PlayerClass.h"
#include "shell/ItemFile.h"
#include "shell/RecordFile.h"
#include "shell/RecordTable.h"
#include "shell/SaveFile.h"
#include "shell/SaveStore.h"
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
};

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
    const size_t start = all.find("\t<a");
    const size_t end = all.find("</at>");
    return all.substr(start, end - start);
}

TEST(RecordLine, EveryKindOfFieldIsWrittenAsTheDocumentWriterWritesIt) {
    const Mixed cases[] = {
        {},
        {INT_MIN, UINT32_MAX, true, true, 1, "plain"},
        {INT_MAX, 4000000000u, false, true, 7, "a & b < c > d \"e\" 'f'"},
        {-5, 1, true, false, 0, "tab\there\nline\rand\x01 Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t"},
    };
    for (const Mixed& m : cases) {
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
        for (const auto& h : heroes)
            if (h) HeroFile::fields().append(at.append_child("a"), *h);
        return SaveFile::serialise(doc);
    }
    static std::shared_ptr<HeroObject> hero(int idrd, int lv) {
        auto h = std::make_shared<HeroObject>();
        h->id = 1 + idrd % 3;
        h->idrd = idrd;
        h->lv = lv;
        h->exp = -idrd;
        h->tiemnang4 = idrd * 1000;
        return h;
    }
};

TEST_F(RecordFileTest, EveryEditOfTheListGivesTheBytesTheDocumentWriterGives) {
    SaveStore store(fs);
    const std::string path = store.pathOf("\\belqorin5hero_1.xml");
    std::vector<std::shared_ptr<HeroObject>> heroes;
    auto write = [&](const char* what) {
        ASSERT_TRUE(RecordFile<HeroObject>::write(store, path, HeroFile::fields(), heroes)) << what;
        EXPECT_EQ(fs.readWhole(path), std::optional<std::string>(reference(heroes))) << what;
    };
    write("no heroes");
    for (int i = 1; i <= 6; ++i) heroes.push_back(hero(i, i));
    write("six heroes");
    heroes[2]->lv = 99;
    write("one changed in place");
    write("nothing changed");
    heroes.erase(heroes.begin() + 1);
    write("one released");
    std::swap(heroes[0], heroes[3]);
    heroes.insert(heroes.begin(), hero(40, 2));
    write("moved and one added in front");
    heroes[4] = nullptr;
    write("a null entry is left out");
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
    auto countInFile = [&] {
        EXPECT_TRUE(store.save(ItemFile::kFile, player));
        doc.load_string(saved("belqorin5item_1.xml").value_or("").c_str());
        return doc.child("at").child("a").attribute("count").as_int(-1);
    };
    EXPECT_EQ(countInFile(), 5);
    stack->reserved = 1;
    EXPECT_EQ(countInFile(), 4) << "a unit back from the forge";
    stack->count = 4;
    stack->reserved = 0;
    EXPECT_EQ(countInFile(), 4);
}

}  // namespace
