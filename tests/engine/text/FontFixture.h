#pragma once
// Small hand-made BMFont files for the text tests. Advances are chosen so
// every expected width can be added up by hand:
//   'A' 10, 'B' 12, 'V' 11, ' ' 5, '?' 8, 'đ' 9, 'ư' 9, 'ờ' 10, 'ệ' 9,
//   'n' 7, 'g' 7, 'i' 4, 'Đ' 12; kerning A→V −2, V→A −1, 'ư'→'ờ' −1.
// lineHeight 20, base 16, one 128×128 page.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fixture {

inline const char* kFontWithQuestion =
    "info face=\"Belq Test Sans\" size=20 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 spacing=1,1\r\n"
    "common lineHeight=20 base=16 scaleW=128 scaleH=128 pages=1 packed=0\r\n"
    "page id=0 file=\"test font_0.png\"\r\n"
    "chars count=13\r\n"
    "char id=65    x=0   y=0  width=9  height=14 xoffset=1  yoffset=2 xadvance=10 page=0 chnl=15\r\n"
    "char id=66    x=10  y=0  width=11 height=14 xoffset=0  yoffset=2 xadvance=12 page=0 chnl=15\r\n"
    "char id=86    x=22  y=0  width=11 height=14 xoffset=0  yoffset=2 xadvance=11 page=0 chnl=15\r\n"
    "char id=32    x=0   y=0  width=0  height=0  xoffset=0  yoffset=0 xadvance=5  page=0 chnl=15\r\n"
    "char id=63    x=34  y=0  width=7  height=14 xoffset=0  yoffset=2 xadvance=8  page=0 chnl=15\r\n"
    "char id=273   x=42  y=0  width=8  height=15 xoffset=0  yoffset=1 xadvance=9  page=0 chnl=15\r\n"
    "char id=432   x=51  y=0  width=8  height=12 xoffset=0  yoffset=4 xadvance=9  page=0 chnl=15\r\n"
    "char id=7901  x=60  y=0  width=9  height=16 xoffset=0  yoffset=0 xadvance=10 page=0 chnl=15\r\n"
    "char id=7879  x=70  y=0  width=8  height=17 xoffset=0  yoffset=3 xadvance=9  page=0 chnl=15\r\n"
    "char id=110   x=79  y=0  width=6  height=10 xoffset=0  yoffset=6 xadvance=7  page=0 chnl=15\r\n"
    "char id=103   x=86  y=0  width=6  height=13 xoffset=0  yoffset=6 xadvance=7  page=0 chnl=15\r\n"
    "char id=105   x=93  y=0  width=3  height=14 xoffset=0  yoffset=2 xadvance=4  page=0 chnl=15\r\n"
    "char id=272   x=97  y=0  width=11 height=14 xoffset=0  yoffset=2 xadvance=12 page=0 chnl=15\r\n"
    "kernings count=3\r\n"
    "kerning first=65 second=86 amount=-2\r\n"
    "kerning first=86 second=65 amount=-1\r\n"
    "kerning first=432 second=7901 amount=-1\r\n";

// The same metrics for 'A' and 'B' but no '?' glyph.
inline const char* kFontWithoutQuestion =
    "info face=\"Plain\" size=20\n"
    "common lineHeight=24 base=18 scaleW=64 scaleH=64 pages=1\n"
    "page id=0 file=\"plain.png\"\n"
    "chars count=2\n"
    "char id=65 x=0 y=0 width=9 height=14 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15\n"
    "char id=66 x=10 y=0 width=11 height=14 xoffset=0 yoffset=2 xadvance=12 page=0 chnl=15\n";

// A temporary asset root removed at the end of the test.
struct AssetDir {
    std::string path;
    AssetDir() {
        char tmpl[] = "/tmp/belq_text_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~AssetDir() { std::filesystem::remove_all(path); }
    // Writes a file under the root, making its folders.
    void write(const std::string& name, const std::string& bytes) const {
        std::filesystem::path full = std::filesystem::path(path) / name;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
    }
};

}  // namespace fixture
