/*
 * Moves XML documents between disk and memory. load reads the whole file, lets parse judge it and
 * reports Ok, Missing or Corrupt; a corrupt file is renamed through keepAside, so that a later
 * save does not destroy it. save turns the document into text with serialise and passes it to
 * saveBytes, which replaces the file atomically and logs a failure.
 */
#include "shell/SaveFile.h"

#include <sstream>

#include "base/Log.h"

bool SaveFile::parse(const std::string& bytes, pugi::xml_document& doc) {
    doc.reset();
    pugi::xml_parse_result r = doc.load_buffer(bytes.data(), bytes.size());
    // A file with no element at all (empty, or only the declaration) is a
    // valid empty document: the game writes such files itself.
    if (r.status == pugi::status_ok || r.status == pugi::status_no_document_element) return true;
    // pugixml can leave a partial tree after an error; dropping it keeps callers from using half a
    // file.
    doc.reset();
    return false;
}

SaveFile::LoadResult SaveFile::load(eng::FileSystem& fs, const std::string& path, pugi::xml_document& doc) {
    LoadResult out;
    doc.reset();
    std::optional<std::string> bytes = fs.readWhole(path);
    if (!bytes) {
        if (fs.exists(path)) {
            // Present but unreadable: treat as damaged, never write over it.
            out.status = Status::Corrupt;
            out.asidePath = keepAside(fs, path);
            ENG_LOGE("save file %s cannot be read; kept aside as %s", path.c_str(), out.asidePath.c_str());
            return out;
        }
        out.status = Status::Missing;
        return out;
    }
    if (parse(*bytes, doc)) {
        out.status = Status::Ok;
        return out;
    }
    out.status = Status::Corrupt;
    out.asidePath = keepAside(fs, path);
    ENG_LOGE("save file %s does not parse; kept aside as %s", path.c_str(), out.asidePath.c_str());
    return out;
}

std::string SaveFile::serialise(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

bool SaveFile::save(eng::FileSystem& fs, const std::string& path, const pugi::xml_document& doc) {
    return saveBytes(fs, path, serialise(doc));
}

bool SaveFile::saveBytes(eng::FileSystem& fs, const std::string& path, const std::string& bytes) {
    eng::WriteResult r = fs.writeAtomic(path, bytes);
    if (!r) {
        ENG_LOGE("could not save %s (step %s, errno %d); the previous file is unchanged", path.c_str(),
                 r.failedStep.c_str(), r.error);
        return false;
    }
    return true;
}

std::string SaveFile::keepAside(eng::FileSystem& fs, const std::string& path) {
    // The first free name is taken: a.xml becomes a.xml.corrupt, then a.xml.corrupt1, up to
    // a.xml.corrupt999. A failed rename ends the search, and the empty result tells the caller
    // that the file was not moved.
    for (int n = 0; n < 1000; ++n) {
        std::string aside = path + ".corrupt" + (n == 0 ? std::string() : std::to_string(n));
        if (fs.exists(aside)) continue;
        if (fs.rename(path, aside)) return aside;
        break;
    }
    ENG_LOGE("could not keep the damaged file %s aside", path.c_str());
    return std::string();
}
