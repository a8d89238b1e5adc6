/*
 * Turns the bytes of a save into a checked pugixml document, writes a document back, and moves a
 * damaged file out of the way. load() takes a block from readForParse() and hands it to the moving
 * parse(), which runs parseTree() and then formFault(). A fault travels as a string, empty meaning
 * sound, and keepIfSound() turns it into the bool result. After a load that is not Ok the document
 * holds nothing, not even a root, so a caller that needs one calls makeEmpty(). Saving runs from
 * save() through serialise() to saveBytes().
 */
#include "shell/save/SaveFile.h"

#include <string_view>

#include "base/Log.h"

namespace {

// The fault of a parse, or empty when it gave a tree.
std::string treeFault(const pugi::xml_parse_result& r) {
    // Tested before the general case, so a file without an element gets this wording and not the
    // parser's description and offset.
    if (r.status == pugi::status_no_document_element) return "it holds no element";
    if (r.status != pugi::status_ok)
        return std::string("it does not parse (") + r.description() + " at byte " + std::to_string(r.offset) + ")";
    return std::string();
}

// An empty fault leaves both doc and *why untouched, so *why means something only after false.
bool keepIfSound(const std::string& fault, pugi::xml_document& doc, std::string* why) {
    if (fault.empty()) return true;
    // Resetting frees the parser's pages in one go, however deep the tree:
    // nothing walks a damaged document node by node.
    doc.reset();
    if (why) *why = fault;
    return false;
}

}  // namespace

bool SaveFile::parse(const std::string& bytes, pugi::xml_document& doc, std::string* why) {
    doc.reset();
    const pugi::xml_parse_result r = doc.load_buffer(bytes.data(), bytes.size());
    std::string fault = treeFault(r);
    if (fault.empty()) fault = formFault(doc);
    return keepIfSound(fault, doc, why);
}

bool SaveFile::parse(eng::FileBuffer&& bytes, pugi::xml_document& doc, std::string* why) {
    // On failure parseTree() has already emptied doc and filled *why; the form is checked only on
    // a tree that parsed.
    if (!parseTree(std::move(bytes), doc, why)) return false;
    return keepIfSound(formFault(doc), doc, why);
}

bool SaveFile::parseTree(eng::FileBuffer&& bytes, pugi::xml_document& doc, std::string* why) {
    doc.reset();
    // The document takes the block over and parses it where it lies.
    const size_t size = bytes.size();
    // The size is taken beforehand because C++ does not fix the order of arguments: release()
    // could run before a size() call beside it.
    const pugi::xml_parse_result r = doc.load_buffer_inplace_own(bytes.release(), size);
    return keepIfSound(treeFault(r), doc, why);
}

std::optional<eng::FileBuffer> SaveFile::readForParse(const eng::FileSystem& fs, const std::string& path) {
    // The block must come from pugixml's allocator, since the document that takes it over in
    // parseTree() frees it with pugixml's deallocation function.
    return fs.readBuffer(path, pugi::get_memory_allocation_function(), pugi::get_memory_deallocation_function());
}

pugi::xml_node SaveFile::recordRoot(const pugi::xml_document& doc, std::string* fault) {
    pugi::xml_node root;
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) {
            *fault = "it holds text outside its root";
            return pugi::xml_node();
        }
        if (root) {
            *fault = "it has more than one root";
            return pugi::xml_node();
        }
        root = n;
    }
    if (!root) {
        *fault = "it holds no element";
    } else if (std::string_view(root.name()) != "at") {
        *fault = std::string("its root is <") + root.name() + ">, not <at>";
        return pugi::xml_node();
    }
    // Without a root this returns the null node, with the fault already set.
    return root;
}

// Must give a reason for everything isRecord() refuses: formFault() returns this text as its
// verdict, so an empty one would pass the document as sound. The type comes first because text has
// no name and would be reported as "<>".
std::string SaveFile::recordFault(const pugi::xml_node& a, int index) {
    if (a.type() != pugi::node_element) return "its root holds text";
    const char* name = a.name();
    if (name[0] != 'a' || name[1] != 0) return "record " + std::to_string(index) + " is <" + name + ">, not <a>";
    if (a.first_child()) return "record " + std::to_string(index) + " holds text or elements";
    return std::string();
}

std::string SaveFile::formFault(const pugi::xml_document& doc) {
    std::string fault;
    const pugi::xml_node root = recordRoot(doc, &fault);
    if (!root) return fault;
    int index = 0;
    for (pugi::xml_node a = root.first_child(); a; a = a.next_sibling()) {
        ++index;
        // The message is built only for the first child that fails: a second child named b gives
        // "record 2 is <b>, not <a>".
        if (!isRecord(a)) return recordFault(a, index);
    }
    return std::string();
}

void SaveFile::makeEmpty(pugi::xml_document& doc) {
    doc.reset();
    doc.append_child("at");
}

SaveFile::LoadResult SaveFile::load(eng::FileSystem& fs, const std::string& path, pugi::xml_document& doc) {
    LoadResult out;
    doc.reset();
    std::optional<eng::FileBuffer> bytes = readForParse(fs, path);
    if (!bytes) {
        // A failed read does not tell an absent file from an unreadable one, so the entry at the
        // path decides between Missing and Corrupt.
        const eng::FileSystem::Entry found = fs.entry(path);
        if (found != eng::FileSystem::Entry::None) {
            // Present but unreadable, or a directory or link in the file's
            // place: damaged, moved out of the way once, never written over.
            out.status = Status::Corrupt;
            // Empty when the rename failed; the status is Corrupt all the same.
            out.asidePath = keepAside(fs, path);
            ENG_LOGE("save file %s %s; kept aside as %s", path.c_str(),
                     found == eng::FileSystem::Entry::File ? "cannot be read" : "is not a plain file",
                     out.asidePath.c_str());
            return out;
        }
        out.status = Status::Missing;
        return out;
    }
    std::string why;
    if (parse(std::move(*bytes), doc, &why)) {
        out.status = Status::Ok;
        return out;
    }
    out.status = Status::Corrupt;
    out.asidePath = keepAside(fs, path);
    ENG_LOGE("save file %s is damaged: %s; kept aside as %s", path.c_str(), why.c_str(), out.asidePath.c_str());
    return out;
}

namespace {

// Appends pugixml's output straight to one string, with no stream between.
class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    // pugixml hands its output over in pieces, so each call adds to the string.
    void write(const void* data, size_t size) override { out_.append(static_cast<const char*>(data), size); }

private:
    std::string& out_;
};

}  // namespace

std::string SaveFile::serialise(const pugi::xml_document& doc) {
    std::string out;
    StringWriter writer(out);
    // The declaration comes from pugixml itself, as the flags do not include
    // format_no_declaration.
    doc.save(writer, "\t", pugi::format_indent, pugi::encoding_utf8);
    return out;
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

std::string SaveFile::keepAside(eng::FileSystem& fs, const std::string& path, const char* suffix) {
    for (int n = 0; n < 1000; ++n) {
        // For "x.xml" the names tried are "x.xml.corrupt", "x.xml.corrupt1" and so on up to
        // "x.xml.corrupt999".
        std::string aside = path + suffix + (n == 0 ? std::string() : std::to_string(n));
        // Anything at the name, a directory too, counts as taken, so files kept earlier stay.
        if (fs.entry(aside) != eng::FileSystem::Entry::None) continue;
        if (fs.rename(path, aside)) return aside;
        // A failed rename ends the search; only a taken name moves on to the next number.
        break;
    }
    ENG_LOGE("could not keep the %sfile %s aside", std::string_view(suffix) == ".corrupt" ? "damaged " : "",
             path.c_str());
    return std::string();
}
