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
    // Why a parsed document is not of the record form, or empty when it is.
    // Looks only at the root and its children, never deeper.
    static std::string formFault(const pugi::xml_document& doc);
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
