#pragma once
// The attribute list of one kind of record: for every saved field its
// attribute name, its kind and where it lives in the record, in the order
// in which the files hold the attributes. One table per file format keeps
// names and order in one place for reading, rewriting and updating in place.
// An element is read (or updated) in one pass over its attributes, each
// name looked up in the table's name-to-field index, so a record costs its
// attribute count, not fields times attributes. An integer field may carry
// its sane range: a stored value outside it is held to the range when read,
// so no rule ever sees an absurd number. Tables are built once
// (function-local statics) and live for the run.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "shell/model/Saturating.h"
#include "shell/model/Utf8Text.h"

enum class FieldKind {
    Int,      // signed 32-bit, written in decimal, held to its range when read
    Uint,     // unsigned 32-bit (times), written in decimal
    Flag,     // read by its first character (1 t T y Y), written "true"/"false"
    IntFlag,  // read as an integer, true when not 0; written 1/0
    FlagInt,  // an integer 1 or 0, read by the flag rule, written 1/0 (1 only for 1)
    Text,     // cut to its byte width when read
};

template <class R>
class RecordTable {
public:
    struct Field {
        const char* attr;               // attribute name (the Vietnamese one for bilingual texts)
        const char* attrEn = nullptr;   // English attribute of a bilingual text
        FieldKind kind = FieldKind::Int;
        int R::*i = nullptr;
        uint32_t R::*u = nullptr;
        bool R::*b = nullptr;
        std::string R::*s = nullptr;
        size_t width = 0;               // most bytes a text keeps
        sat::Range range = sat::kWhole;  // where an integer is held when read
    };

    // A table of the given fields, in file order.
    RecordTable(std::initializer_list<Field> fields) : fields_(fields) { index(); }
    // The same from a list built at run time.
    explicit RecordTable(std::vector<Field> fields) : fields_(std::move(fields)) { index(); }

    // Fills the record from the element; a missing attribute gives 0, false
    // or an empty text. language 1 picks the Vietnamese attribute of a
    // bilingual text, any other value the English one. Where an attribute
    // is given twice, the first one counts.
    void read(const pugi::xml_node& node, R& rec, int language = 1) const {
        fill(ElementAttributes{node.first_attribute()}, rec, language, [](const pugi::xml_attribute&) {});
    }

    // The same in language 1, handing every attribute the table does not
    // know to other(attribute), in document order, in the same pass.
    template <class Other>
    void read(const pugi::xml_node& node, R& rec, Other&& other) const {
        fill(ElementAttributes{node.first_attribute()}, rec, 1, other);
    }

    // The same from a record line split in place (RecordLines): count
    // name/value pairs, NUL-ended. False, the record half filled, when a
    // value is not in the form the game writes (an integer with spaces, a
    // sign or hex digits): such a record is left to read().
    bool readPlain(const char* const* pairs, size_t count, R& rec, int language = 1) const {
        return fill(PlainAttributes{pairs, pairs + 2 * count}, rec, language, [](const PlainAttributes&) {});
    }

    // Appends every attribute to the element, in table order.
    void append(pugi::xml_node node, const R& rec) const {
        for (const Field& f : fields_) set(node.append_attribute(f.attr), f, rec);
    }

    // Sets every attribute in place; an attribute the element lacks is
    // appended at its end, so no value is ever silently dropped. Where an
    // attribute is given twice, the first one is set.
    void update(pugi::xml_node node, const R& rec) const {
        Seen seen(fields_.size());
        size_t next = 0;
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            int k = match(vietnamese_, next, a.name());
            if (k < 0 || seen.test(k)) continue;
            next = static_cast<size_t>(k) + 1;
            for (; k >= 0; k = vietnamese_.sameName[k]) {
                seen.set(k);
                set(a, fields_[k], rec);
            }
        }
        for (size_t k = 0; k < fields_.size(); ++k) {
            if (seen.test(k)) continue;
            // Rare: the element lacks the attribute (or a later field of the
            // same name finds the one just appended).
            pugi::xml_attribute a = node.attribute(fields_[k].attr);
            if (!a) a = node.append_attribute(fields_[k].attr);
            set(a, fields_[k], rec);
        }
    }

    // Appends the record's element as the save files hold it: one tab,
    // "<a", every attribute in table order, " />" and a new line, byte for
    // byte what the document writer makes of an element built by append().
    void formatLine(std::string& out, const R& rec) const {
        out += "\t<a";
        char digits[16];
        for (const Field& f : fields_) {
            out += ' ';
            out += f.attr;
            out += "=\"";
            switch (f.kind) {
                case FieldKind::Int: out.append(digits, decimal(digits, rec.*f.i)); break;
                case FieldKind::Uint: out.append(digits, decimal(digits, rec.*f.u)); break;
                case FieldKind::Flag: out += rec.*f.b ? "true" : "false"; break;
                case FieldKind::IntFlag: out += rec.*f.b ? '1' : '0'; break;
                case FieldKind::FlagInt: out += rec.*f.i == 1 ? '1' : '0'; break;
                case FieldKind::Text: escape(out, rec.*f.s); break;
            }
            out += '"';
        }
        out += " />\n";
    }

    // The fields in file order.
    const std::vector<Field>& fields() const { return fields_; }

    // A signed integer field.
    static Field integer(const char* attr, int R::*m) { return Field{attr, nullptr, FieldKind::Int, m}; }
    // A signed integer field held to a range when read.
    static Field integer(const char* attr, int R::*m, sat::Range range) {
        Field f{attr, nullptr, FieldKind::Int, m};
        f.range = range;
        return f;
    }
    // An unsigned time field (seconds since the epoch).
    static Field time(const char* attr, uint32_t R::*m) {
        Field f{attr, nullptr, FieldKind::Uint};
        f.u = m;
        return f;
    }
    // A flag read by its first character and written "true"/"false".
    static Field flag(const char* attr, bool R::*m) {
        Field f{attr, nullptr, FieldKind::Flag};
        f.b = m;
        return f;
    }
    // A flag read as an integer (true when not 0).
    static Field intFlag(const char* attr, bool R::*m) {
        Field f{attr, nullptr, FieldKind::IntFlag};
        f.b = m;
        return f;
    }
    // An integer 1 or 0 read as a flag and written as the integer.
    static Field flagInt(const char* attr, int R::*m) { return Field{attr, nullptr, FieldKind::FlagInt, m}; }
    // A text cut to width bytes; attrEn names its English attribute, if any.
    static Field text(const char* attr, std::string R::*m, size_t width, const char* attrEn = nullptr) {
        Field f{attr, attrEn, FieldKind::Text};
        f.s = m;
        f.width = width;
        return f;
    }

private:
    // The attribute each field reads in one language, and the way back from
    // an attribute name to its fields.
    struct Names {
        std::vector<const char*> attr;              // per field
        std::vector<int> sameName;                  // per field: the next field reading the same attribute, or -1
        std::vector<char> head;                     // per field: the first to read its attribute
        std::unordered_map<std::string_view, int> first;  // attribute name -> first field reading it
        uint64_t initials[4] = {};                  // bit per byte: some attribute begins with it
    };

    // Which fields an element gave: bits on the stack for up to 256 fields
    // (every table the game has), on the heap beyond.
    class Seen {
    public:
        explicit Seen(size_t n) : words_(inline_) {
            if (n > kInline) {
                more_.assign((n + 63) / 64, 0);
                words_ = more_.data();
            }
        }
        Seen(const Seen&) = delete;
        Seen& operator=(const Seen&) = delete;
        bool test(size_t k) const { return (words_[k >> 6] >> (k & 63)) & 1u; }
        void set(size_t k) { words_[k >> 6] |= uint64_t{1} << (k & 63); }

    private:
        static constexpr size_t kInline = 256;
        uint64_t inline_[kInline / 64] = {};
        std::vector<uint64_t> more_;
        uint64_t* words_;
    };

    void index() {
        for (int english = 0; english < 2; ++english) {
            Names& n = english ? english_ : vietnamese_;
            n.attr.resize(fields_.size());
            n.sameName.assign(fields_.size(), -1);
            n.head.assign(fields_.size(), 0);
            std::unordered_map<std::string_view, int> last;
            for (size_t k = 0; k < fields_.size(); ++k) {
                const Field& f = fields_[k];
                n.attr[k] = (english && f.attrEn) ? f.attrEn : f.attr;
                const std::string_view name(n.attr[k]);
                auto [it, fresh] = last.try_emplace(name, static_cast<int>(k));
                if (fresh) {
                    n.first.emplace(name, static_cast<int>(k));
                    const unsigned char c = static_cast<unsigned char>(name.empty() ? 0 : name[0]);
                    n.initials[c >> 6] |= uint64_t{1} << (c & 63);
                    n.head[k] = 1;
                } else {
                    n.sameName[it->second] = static_cast<int>(k);
                    it->second = static_cast<int>(k);
                }
            }
        }
    }

    // The attributes of a parsed element, in document order.
    struct ElementAttributes {
        pugi::xml_attribute a;
        // Tested without a call into the library: a handle is one pointer.
        explicit operator bool() const {
            static_assert(sizeof(pugi::xml_attribute) == sizeof(pugi::xml_attribute_struct*) &&
                              std::is_trivially_copyable_v<pugi::xml_attribute>,
                          "a pugixml attribute handle is one pointer");
            pugi::xml_attribute_struct* p;
            std::memcpy(&p, &a, sizeof p);
            return p != nullptr;
        }
        void next() { a = a.next_attribute(); }
        const char* name() const { return a.name(); }
        const char* value() const { return a.value(); }
        bool take(const char* value, const Field& f, R& rec) const {
            get(a, value, f, rec);
            return true;
        }
    };
    // The name/value pairs of a split record line.
    struct PlainAttributes {
        const char* const* at;
        const char* const* end;
        explicit operator bool() const { return at != end; }
        void next() { at += 2; }
        const char* name() const { return at[0]; }
        const char* value() const { return at[1]; }
        bool take(const char* value, const Field& f, R& rec) const { return getPlain(value, f, rec); }
    };

    // One pass over the attributes; files hold them in table order, so the
    // field after the last one matched is tried first. False when a value
    // could not be taken.
    template <class Attributes, class Other>
    bool fill(Attributes attrs, R& rec, int language, Other&& other) const {
        const Names& names = language == 1 ? vietnamese_ : english_;
        Seen seen(fields_.size());
        size_t given = 0;
        size_t next = 0;
        for (; attrs; attrs.next()) {
            int k = match(names, next, attrs.name());
            if (k < 0) {
                if constexpr (std::is_same_v<Attributes, ElementAttributes>) other(attrs.a);
                continue;
            }
            if (seen.test(k)) continue;
            next = static_cast<size_t>(k) + 1;
            const char* value = attrs.value();
            for (; k >= 0; k = names.sameName[k]) {
                seen.set(k);
                ++given;
                if (!attrs.take(value, fields_[k], rec)) return false;
            }
        }
        if (given == fields_.size()) return true;
        for (size_t k = 0; k < fields_.size(); ++k)
            if (!seen.test(k)) get(pugi::xml_attribute(), nullptr, fields_[k], rec);
        return true;
    }

    // Whether two attribute names are the same. The C library's compare
    // takes the bytes a block at a time and never reads past a name's end.
    static bool sameName(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

    // The first field reading the attribute, or -1; the expected one is tried first.
    int match(const Names& n, size_t expected, const char* name) const {
        if (expected < n.attr.size() && n.head[expected] && sameName(n.attr[expected], name))
            return static_cast<int>(expected);
        const unsigned char c = static_cast<unsigned char>(name[0]);
        if (!((n.initials[c >> 6] >> (c & 63)) & 1)) return -1;  // no attribute of the table begins so
        auto it = n.first.find(std::string_view(name));
        return it == n.first.end() ? -1 : it->second;
    }

    // A plain decimal of at most nine digits (what the game writes), or
    // false for anything else: spaces, signs, hex and overflow are left to
    // pugixml's own reading.
    static bool plainDecimal(const char* v, long long& out) {
        const bool negative = *v == '-';
        if (negative) ++v;
        long long n = 0;
        int digits = 0;
        for (; *v >= '0' && *v <= '9'; ++v) {
            if (++digits > 9) return false;  // before the sum could overflow
            n = n * 10 + (*v - '0');
        }
        if (*v != 0 || digits == 0) return false;
        out = negative ? -n : n;
        return true;
    }
    // A value the game wrote is read here; any other is left to pugixml's
    // own reading of the attribute. A missing attribute (null value) gives 0.
    static int asInt(const pugi::xml_attribute& a, const char* v) {
        long long n = 0;
        return v && plainDecimal(v, n) ? static_cast<int>(n) : a.as_int(0);
    }
    // The value wide, so one beyond the int range is held, not wrapped.
    static long long asWide(const pugi::xml_attribute& a, const char* v) {
        long long n = 0;
        return v && plainDecimal(v, n) ? n : a.as_llong(0);
    }
    static uint32_t asUint(const pugi::xml_attribute& a, const char* v) {
        long long n = 0;
        return v && plainDecimal(v, n) && n >= 0 ? static_cast<uint32_t>(n) : a.as_uint(0);
    }
    // pugixml's as_bool: true when the first character is one of 1 t T y Y.
    static bool asFlag(const char* v) {
        if (!v) return false;
        const char c = *v;
        return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
    }

    // The decimal digits of a value into buf (at least 12 bytes); their count.
    template <class N>
    static size_t decimal(char* buf, N value) {
        char tmp[12];
        size_t n = 0;
        bool negative = false;
        if constexpr (std::is_signed_v<N>) negative = value < 0;
        // Unsigned arithmetic, so the smallest int has its digits too.
        unsigned long long v = static_cast<unsigned long long>(value);
        if (negative) v = 0ULL - v;
        do {
            tmp[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        size_t k = 0;
        if (negative) buf[k++] = '-';
        while (n) buf[k++] = tmp[--n];
        return k;
    }
    // A text as the document writer escapes an attribute value (">" stays).
    static void escape(std::string& out, const std::string& text) {
        for (char c : text) {
            switch (c) {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '"': out += "&quot;"; break;
                default:
                    if (static_cast<unsigned char>(c) < 32) {
                        // Two digits always: "&#09;".
                        out += "&#";
                        out += static_cast<char>('0' + c / 10);
                        out += static_cast<char>('0' + c % 10);
                        out += ';';
                    } else {
                        out += c;
                    }
            }
        }
    }

    // Reads one field from the attribute and its value (null: missing, the default).
    static void get(const pugi::xml_attribute& a, const char* value, const Field& f, R& rec) {
        switch (f.kind) {
            case FieldKind::Int: rec.*f.i = sat::clamp(asWide(a, value), f.range); break;
            case FieldKind::Uint: rec.*f.u = asUint(a, value); break;
            case FieldKind::Flag: rec.*f.b = asFlag(value); break;
            case FieldKind::IntFlag: rec.*f.b = asInt(a, value) != 0; break;
            case FieldKind::FlagInt: rec.*f.i = asFlag(value) ? 1 : 0; break;
            case FieldKind::Text: rec.*f.s = Utf8Text::cut(value ? value : "", f.width); break;
        }
    }

    // Reads one field from a value alone, as get() reads what the game
    // writes; false for a number in any other form.
    static bool getPlain(const char* value, const Field& f, R& rec) {
        long long n = 0;
        switch (f.kind) {
            case FieldKind::Int:
                if (!plainDecimal(value, n)) return false;
                rec.*f.i = sat::clamp(n, f.range);
                return true;
            case FieldKind::Uint:
                if (!plainDecimal(value, n) || n < 0) return false;
                rec.*f.u = static_cast<uint32_t>(n);
                return true;
            case FieldKind::IntFlag:
                if (!plainDecimal(value, n)) return false;
                rec.*f.b = static_cast<int>(n) != 0;
                return true;
            case FieldKind::Flag:
            case FieldKind::FlagInt:
            case FieldKind::Text: break;
        }
        get(pugi::xml_attribute(), value, f, rec);  // read from the value alone
        return true;
    }

    static void set(pugi::xml_attribute a, const Field& f, const R& rec) {
        switch (f.kind) {
            case FieldKind::Int: a.set_value(rec.*f.i); break;
            case FieldKind::Uint: a.set_value(static_cast<unsigned int>(rec.*f.u)); break;
            case FieldKind::Flag: a.set_value(rec.*f.b); break;
            case FieldKind::IntFlag: a.set_value(rec.*f.b ? 1 : 0); break;
            case FieldKind::FlagInt: a.set_value(rec.*f.i == 1 ? 1 : 0); break;
            case FieldKind::Text: a.set_value((rec.*f.s).c_str()); break;
        }
    }

    std::vector<Field> fields_;
    Names vietnamese_, english_;
};
