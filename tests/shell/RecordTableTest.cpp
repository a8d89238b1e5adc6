// Reading and updating records through their attribute table: every field
// gets the first attribute of its name wherever it stands in the element,
// or its default; updates set attributes in place and append the missing
// ones in table order. Each case is checked against a field-by-field
// lookup of the same element, the plain meaning of the table.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "shell/save/RecordTable.h"

namespace {

struct Rec {
    int a = -1;
    uint32_t t = 7;
    bool f = true;
    bool g = true;
    std::string name = "stale";
    int b = -1;
    bool aSet = false;  // a second field reading attribute "a"
};

using T = RecordTable<Rec>;

const T& table() {
    static const T t{T::integer("a", &Rec::a), T::time("t", &Rec::t),  T::flag("f", &Rec::f),
                     T::intFlag("g", &Rec::g), T::text("name", &Rec::name, 6, "nameen"), T::integer("b", &Rec::b),
                     T::intFlag("a", &Rec::aSet)};
    return t;
}

// The table read one field at a time, each by its first attribute of that name.
Rec lookedUp(const pugi::xml_node& n, int language) {
    Rec r;
    r.a = n.attribute("a").as_int(0);
    r.t = n.attribute("t").as_uint(0);
    r.f = n.attribute("f").as_bool(false);
    r.g = n.attribute("g").as_int(0) != 0;
    r.name = Utf8Text::cut(n.attribute(language == 1 ? "name" : "nameen").as_string(""), 6);
    r.b = n.attribute("b").as_int(0);
    r.aSet = n.attribute("a").as_int(0) != 0;
    return r;
}

pugi::xml_node parsed(pugi::xml_document& doc, const std::string& xml) {
    EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
    return doc.first_child();
}

std::string text(const pugi::xml_node& n) {
    std::ostringstream out;
    n.print(out, "", pugi::format_raw);
    return out.str();
}

const char* kElements[] = {
    "<a a=\"3\" t=\"4000000000\" f=\"true\" g=\"2\" name=\"Long\" nameen=\"Lon\" b=\"9\"/>",   // file order
    "<a b=\"9\" nameen=\"Lon\" name=\"Long\" g=\"2\" f=\"yes\" t=\"12\" a=\"3\"/>",          // reversed
    "<a x=\"1\" b=\"5\" y=\"2\"/>",                                                         // missing and unknown
    "<a a=\"1\" a=\"2\" b=\"3\" b=\"4\" name=\"one\" name=\"two\"/>",                        // given twice
    "<a/>",                                                                                 // nothing
    "<a name=\"Th\xC3\xA0nh ph\xE1\xBB\x91\" nameen=\"Citadel\" f=\"0\" g=\"0\" a=\"0\"/>",  // texts cut
    // Numbers the game never writes, read as pugixml reads them.
    "<a a=\" 12\" t=\"4294967295\" b=\"0x1F\" g=\"-0\"/>",
    "<a a=\"-2147483649\" t=\"-5\" b=\"12abc\" g=\"\"/>",
    "<a a=\"+7\" t=\"99999999999\" b=\"0000000001234\"/>",
};

TEST(RecordTable, ReadGivesEveryFieldItsFirstAttributeOrItsDefault) {
    for (const char* xml : kElements) {
        for (int language : {1, 0}) {
            pugi::xml_document doc;
            pugi::xml_node n = parsed(doc, xml);
            Rec got;
            table().read(n, got, language);
            const Rec want = lookedUp(n, language);
            EXPECT_EQ(got.a, want.a) << xml;
            EXPECT_EQ(got.t, want.t) << xml;
            EXPECT_EQ(got.f, want.f) << xml;
            EXPECT_EQ(got.g, want.g) << xml;
            EXPECT_EQ(got.name, want.name) << xml << " language " << language;
            EXPECT_EQ(got.b, want.b) << xml;
            EXPECT_EQ(got.aSet, want.aSet) << xml;
        }
    }
    // The same facts spelt out for two of them.
    pugi::xml_document doc;
    Rec r;
    table().read(parsed(doc, kElements[3]), r);
    EXPECT_EQ(r.a, 1);
    EXPECT_EQ(r.b, 3);
    EXPECT_EQ(r.name, "one");
    EXPECT_TRUE(r.aSet);
    table().read(parsed(doc, kElements[4]), r);
    EXPECT_EQ(r.a, 0);
    EXPECT_EQ(r.t, 0u);
    EXPECT_FALSE(r.f);
    EXPECT_EQ(r.name, "");
}

TEST(RecordTable, UpdateSetsAttributesWhereTheyStandAndAppendsTheMissingInTableOrder) {
    Rec r;
    r.a = 42;
    r.t = 4000000001u;
    r.f = false;
    r.g = true;
    r.name = "Moi";
    r.b = -8;
    r.aSet = false;
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"<a b=\"1\" x=\"keep\" a=\"2\"/>",
         "<a b=\"-8\" x=\"keep\" a=\"0\" t=\"4000000001\" f=\"false\" g=\"1\" name=\"Moi\"/>"},
        {"<a a=\"1\" a=\"2\" t=\"3\" f=\"true\" g=\"0\" name=\"x\" b=\"5\"/>",
         "<a a=\"0\" a=\"2\" t=\"4000000001\" f=\"false\" g=\"1\" name=\"Moi\" b=\"-8\"/>"},
        {"<a/>", "<a a=\"0\" t=\"4000000001\" f=\"false\" g=\"1\" name=\"Moi\" b=\"-8\"/>"},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        pugi::xml_node n = parsed(doc, c.before);
        table().update(n, r);
        EXPECT_EQ(text(n), c.after) << c.before;
    }
}

}  // namespace
