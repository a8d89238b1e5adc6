#pragma once
// The attribute list of one kind of record: for every saved field its
// attribute name, its kind and where it lives in the record, in the order
// in which the files hold the attributes. One table per file format keeps
// names and order in one place for reading, rewriting and updating in place.
// An integer field may carry its sane range: a stored value outside it is
// held to the range when read, so no rule ever sees an absurd number.
// Tables are built once (function-local statics) and live for the run.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "shell/Saturating.h"
#include "shell/Utf8Text.h"

enum class FieldKind {
    Int,      // signed 32-bit, written in decimal, held to its range when read
    Uint,     // unsigned 32-bit (times), written in decimal
    Flag,     // read by its first character (1 t T y Y), written "true"/"false"
    IntFlag,  // read as an integer, true when not 0; written 1/0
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
    RecordTable(std::initializer_list<Field> fields) : fields_(fields) {}
    // The same from a list built at run time.
    explicit RecordTable(std::vector<Field> fields) : fields_(std::move(fields)) {}

    // Fills the record from the element; a missing attribute gives 0, false
    // or an empty text. language 1 picks the Vietnamese attribute of a
    // bilingual text, any other value the English one.
    void read(const pugi::xml_node& node, R& rec, int language = 1) const {
        for (const Field& f : fields_) {
            const char* name = (f.attrEn && language != 1) ? f.attrEn : f.attr;
            pugi::xml_attribute a = node.attribute(name);
            switch (f.kind) {
                case FieldKind::Int: rec.*f.i = sat::clamp(a.as_llong(0), f.range); break;
                case FieldKind::Uint: rec.*f.u = a.as_uint(0); break;
                case FieldKind::Flag: rec.*f.b = a.as_bool(false); break;
                case FieldKind::IntFlag: rec.*f.b = a.as_int(0) != 0; break;
                case FieldKind::Text: rec.*f.s = Utf8Text::cut(a.as_string(""), f.width); break;
            }
        }
    }

    // Appends every attribute to the element, in table order.
    void append(pugi::xml_node node, const R& rec) const {
        for (const Field& f : fields_) set(node.append_attribute(f.attr), f, rec);
    }

    // Sets every attribute in place; an attribute the element lacks is
    // appended at its end, so no value is ever silently dropped.
    void update(pugi::xml_node node, const R& rec) const {
        for (const Field& f : fields_) {
            pugi::xml_attribute a = node.attribute(f.attr);
            if (!a) a = node.append_attribute(f.attr);
            set(a, f, rec);
        }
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
    // A text cut to width bytes; attrEn names its English attribute, if any.
    static Field text(const char* attr, std::string R::*m, size_t width, const char* attrEn = nullptr) {
        Field f{attr, attrEn, FieldKind::Text};
        f.s = m;
        f.width = width;
        return f;
    }

private:
    static void set(pugi::xml_attribute a, const Field& f, const R& rec) {
        switch (f.kind) {
            case FieldKind::Int: a.set_value(rec.*f.i); break;
            case FieldKind::Uint: a.set_value(static_cast<unsigned int>(rec.*f.u)); break;
            case FieldKind::Flag: a.set_value(rec.*f.b); break;
            case FieldKind::IntFlag: a.set_value(rec.*f.b ? 1 : 0); break;
            case FieldKind::Text: a.set_value((rec.*f.s).c_str()); break;
        }
    }

    std::vector<Field> fields_;
};
