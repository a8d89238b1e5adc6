#pragma once
// The ranking file "\belqorin5rank.xml", shared by every character: thirty
// rival rows with ids 1 to 30. The ranking code reads and writes it as a
// document of its own (a missing file gives thirty blank rows); the
// ranking list can also be written into it row by row. Stateless; its row
// is a constant.

#include <memory>
#include <vector>

#include <pugixml.hpp>

#include "shell/model/RankObject.h"
#include "shell/save/RecordTable.h"
#include "shell/save/SaveFile.h"
#include "shell/save/SavedFiles.h"

class RankFile {
public:
    static constexpr int kRows = 30;
    // The row of the saved-file table.
    static const SavedFile kFile;
    // The file's attributes in file order, "id" first.
    static const RecordTable<RankObject>& fields();
    // What the list writer sets in place: everything but "id".
    static const RecordTable<RankObject>& owned();
    // The file's document: read when present (Status::Ok), else thirty blank
    // rows with ids 1..30 (Status::Missing). Corrupt: the file was kept
    // aside and doc is empty.
    static SaveFile::Status loadDocument(SaveStore& store, pugi::xml_document& doc);
    // Writes the document back; false on failure.
    static bool saveDocument(SaveStore& store, const pugi::xml_document& doc);
    // Writes a ranking list into the file, each row by its id; false when nothing could be written.
    static bool save(SaveStore& store, const std::vector<std::shared_ptr<RankObject>>& ranking);
};
