#pragma once
// The code the rewritten kinds share (the hero, item and war-bag files): a
// file holding one record per entry of a list of the model, in list order,
// attributes in the order of the kind's field table. A file in exactly the
// form it is written in is read from its split lines (RecordLines), any
// other through the parser. It is written from the
// records, never through a document: the store remembers each record as it
// was last written beside its line of text, so a save compares each record
// with what was written, copies only those that changed and hands the
// writer the lines; the writer formats the new ones and joins them. The
// game thread's part of a save is a comparison per record and a copy per
// changed one. Stateless functions; what they remember lives in the store.

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Log.h"
#include "shell/save/RecordLines.h"
#include "shell/save/RecordTable.h"
#include "shell/save/SaveStore.h"

template <class R>
class RecordFile {
public:
    using List = std::vector<std::shared_ptr<R>>;
    // What a record is written as (the record itself, or a changed copy).
    using Written = R (*)(const R&);

    // Adds the file's records to the end of the list. A missing file, or a
    // damaged one that was kept aside, is made empty. False when it was damaged.
    static bool read(SaveStore& store, const std::string& path, const RecordTable<R>& fields, List& list) {
        if (readWritten(store, path, fields, list)) return true;
        pugi::xml_document doc;
        const SaveFile::LoadResult r = store.load(path, doc);
        if (r.status == SaveFile::Status::Ok) {
            for (pugi::xml_node a = doc.child("at").child("a"); a; a = a.next_sibling("a")) {
                auto rec = std::make_shared<R>();
                fields.read(a, *rec);
                list.push_back(std::move(rec));
            }
            store.remember<Lines>(path);
            return true;
        }
        if (r.status == SaveFile::Status::Missing || !r.asidePath.empty()) write(store, path, fields, List());
        return r.status != SaveFile::Status::Corrupt;
    }

    // Rewrites the file from the list (null entries are left out). False
    // when nothing could be written: a damaged file that could not be kept
    // aside is never written over.
    static bool write(SaveStore& store, const std::string& path, const RecordTable<R>& fields, const List& list,
                      Written written = nullptr) {
        Lines* memo = store.recall<Lines>(path);
        if (!memo) {
            // A file this run has not read or written yet: a damaged one is
            // kept aside before anything takes its place.
            pugi::xml_document doc;
            const SaveFile::LoadResult r = store.load(path, doc);
            if (r.status == SaveFile::Status::Corrupt && r.asidePath.empty()) {
                ENG_LOGE("%s not saved: the damaged file could not be kept aside", path.c_str());
                return store.failInStep();
            }
            memo = &store.remember<Lines>(path);
        }
        memo->update(list, written);
        return store.commit(path, [lines = memo->lines, table = &fields] { return join(lines, *table); });
    }

private:
    // The quick way for a file exactly as the game writes it: its lines
    // split in place and read with no document built. False, the list
    // untouched, for a missing file or one in any other form (the parser
    // then reads it, or keeps it aside).
    static bool readWritten(SaveStore& store, const std::string& path, const RecordTable<R>& fields, List& list) {
        std::optional<std::string> bytes = store.readSaved(path);
        std::vector<const char*> pairs;
        std::vector<size_t> ends;
        if (!bytes || !RecordLines::split(*bytes, pairs, ends)) return false;
        List read;
        read.reserve(ends.size());
        size_t from = 0;
        for (size_t end : ends) {
            auto rec = std::make_shared<R>();
            if (!fields.readPlain(pairs.data() + from, (end - from) / 2, *rec)) return false;
            read.push_back(std::move(rec));
            from = end;
        }
        list.insert(list.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
        store.remember<Lines>(path);
        return true;
    }

    // One record as written, and its line once the writer made it. The line
    // is made and read only by the writer (one thread at a time); the rest
    // never changes after it is made.
    struct Line {
        R saved;
        std::string text;
    };
    using Lines_ = std::vector<std::shared_ptr<Line>>;

    // What the store remembers of the file: the lines last written and
    // which record each came from.
    struct Lines : SaveStore::Memo {
        std::vector<const R*> from;
        Lines_ lines;

        void update(const List& list, Written written) {
            std::vector<const R*> nextFrom;
            Lines_ next;
            nextFrom.reserve(list.size());
            next.reserve(list.size());
            std::unordered_map<const R*, size_t> where;  // built at the first record out of place
            size_t k = 0;
            for (const auto& rec : list) {
                if (!rec) continue;
                const R& value = *rec;
                R copy;
                const R* now = &value;
                if (written) {
                    copy = written(value);
                    now = &copy;
                }
                std::shared_ptr<Line> line;
                size_t at = k;
                if (at >= from.size() || from[at] != rec.get()) {
                    if (where.empty())
                        for (size_t i = 0; i < from.size(); ++i) where.emplace(from[i], i);
                    auto it = where.find(rec.get());
                    at = it == where.end() ? from.size() : it->second;
                }
                if (at < from.size() && lines[at]->saved == *now) line = lines[at];
                if (!line) line = std::make_shared<Line>(Line{*now, std::string()});
                nextFrom.push_back(rec.get());
                next.push_back(std::move(line));
                ++k;
            }
            from = std::move(nextFrom);
            lines = std::move(next);
        }
    };

    // The file's bytes: the declaration, the root and every record's line.
    static std::string join(const Lines_& lines, const RecordTable<R>& fields) {
        static const std::string kHead = "<?xml version=\"1.0\"?>\n";
        if (lines.empty()) return kHead + "<at />\n";
        size_t size = kHead.size() + 12;
        for (const auto& line : lines) {
            if (line->text.empty()) fields.formatLine(line->text, line->saved);
            size += line->text.size();
        }
        std::string out;
        out.reserve(size);
        out += kHead;
        out += "<at>\n";
        for (const auto& line : lines) out += line->text;
        out += "</at>\n";
        return out;
    }
};
