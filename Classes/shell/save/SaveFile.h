#pragma once
// Reading and writing one XML file of the save store or the data tables.
// Every save of the game goes through save(): the document is serialised
// with one tab per level, the XML declaration and UTF-8, and written through
// a temporary file, fsync and rename, so a crash can never leave a truncated
// save. Every file has one form: a root "at" whose children are "a" elements
// holding attributes only. A file that does not parse, or parses to another
// form (empty, another root, several roots, text, deeper elements), and a
// directory or link standing in a file's place, are damaged: a save file is renamed aside with a ".corrupt" suffix before
// anything may walk it or write that path. Stateless.

#include <optional>
#include <string>

#include <pugixml.hpp>

#include "base/FileSystem.h"

class SaveFile {
public:
    enum class Status {
        Ok,       // read, parsed and of the record form ("at" may hold no records)
        Missing,  // no file at the path
        Corrupt,  // present but damaged; it now lies under the returned aside path
    };

    struct LoadResult {
        Status status = Status::Missing;
        std::string asidePath;  // where a damaged file was kept
    };

    // Parses bytes with the default options and automatic encoding; false
    // (doc emptied, the reason in *why when given) when they do not parse or
    // are not of the record form.
    static bool parse(const std::string& bytes, pugi::xml_document& doc, std::string* why = nullptr);
    // The same on a block the document takes over and parses in place (the
    // block's bytes are the parser's afterwards, sound or not).
    static bool parse(eng::FileBuffer&& bytes, pugi::xml_document& doc, std::string* why = nullptr);
    // A whole file read into a block that parse() can take over; nothing
    // when it is absent or unreadable.
    static std::optional<eng::FileBuffer> readForParse(const eng::FileSystem& fs, const std::string& path);
    // The same without the form's check: the caller walks the records and
    // checks each (recordRoot, isRecord, recordFault) on its way, once.
    static bool parseTree(eng::FileBuffer&& bytes, pugi::xml_document& doc, std::string* why = nullptr);
    // Why a parsed document is not of the record form, or empty when it is.
    // Looks only at the root and its children, never deeper.
    static std::string formFault(const pugi::xml_document& doc);
    // The document's one root "at", or a null node with the fault in *fault.
    static pugi::xml_node recordRoot(const pugi::xml_document& doc, std::string* fault);
    // Whether a child of the root is a record: an element "a" holding
    // nothing but attributes. In a parsed document only elements have a
    // name (the default options keep no declaration, instruction or
    // comment), so the name alone tells an element from text.
    static bool isRecord(const pugi::xml_node& a) {
        const char* name = a.name();
        return name[0] == 'a' && name[1] == 0 && !a.first_child();
    }
    // Why a child of the root is not a record (index counts from 1), or empty.
    static std::string recordFault(const pugi::xml_node& a, int index);
    // Reads and parses a save file; a damaged one is renamed aside and logged.
    static LoadResult load(eng::FileSystem& fs, const std::string& path, pugi::xml_document& doc);
    // Empties the document down to a root "at" without records.
    static void makeEmpty(pugi::xml_document& doc);
    // The document as it is saved: tab indentation, declaration, UTF-8.
    static std::string serialise(const pugi::xml_document& doc);
    // Writes the document atomically; false (and a log line) on failure.
    static bool save(eng::FileSystem& fs, const std::string& path, const pugi::xml_document& doc);
    // Writes bytes atomically (an unchanged template copy); false on failure.
    static bool saveBytes(eng::FileSystem& fs, const std::string& path, const std::string& bytes);
    // Renames the file to the first free "<path><suffix>", "<path><suffix>1", ...
    // (suffix ".corrupt" for a damaged file); the new path, or empty when the
    // rename failed.
    static std::string keepAside(eng::FileSystem& fs, const std::string& path, const char* suffix = ".corrupt");
};
