#pragma once
// The quick way into a record file the game wrote itself: the declaration,
// the root, one line per record ("\t<a", ` name="value"` pairs, " />") and
// the closing root, byte for byte as the record writer makes them. The
// bytes are split in place, each name and value ended by a NUL, so the
// record table reads them as it reads a parsed document's, with no
// document built. Anything else (other spacing, entities, control bytes,
// comments, a damaged file) is refused whole and left to the XML parser,
// which reads every form the files may take. Stateless.

#include <cstddef>
#include <string>
#include <vector>

class RecordLines {
public:
    // Splits bytes in place into names and values (pairs: name, value,
    // name, value, ...; ends: per record, where its pairs end). False, with
    // the bytes half split, when they are not exactly in the written form.
    static bool split(std::string& bytes, std::vector<const char*>& pairs, std::vector<size_t>& ends);
};
