#include "base/FileBatch.h"

#include <cerrno>
#include <set>

#include "base/Log.h"

namespace eng {
namespace {

constexpr std::string_view kHeader = "journal 1\n";

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A plain file name of the directory: no folder part, nothing a line could break on.
bool plainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\t' || c == '\n' || c == '\0') return false;
    return true;
}

}  // namespace

FileBatch::FileBatch(FileSystem& fs, std::string dir, std::string journalName)
    : fs_(fs), dir_(std::move(dir)), journalName_(std::move(journalName)) {
    if (dir_.empty() || dir_.back() != '/') dir_ += '/';
}

void FileBatch::put(std::string name, std::string bytes) {
    for (File& f : files_) {
        if (f.name == name) {
            f.bytes = std::move(bytes);
            return;
        }
    }
    files_.push_back(File{std::move(name), std::move(bytes)});
}

WriteResult FileBatch::fail(const char* step, int error) {
    WriteResult r;
    r.failedStep = step;
    r.error = error;
    return r;
}

std::string FileBatch::journalText(const std::vector<std::pair<std::string, std::string>>& moves) {
    std::string out(kHeader);
    for (const auto& [temp, target] : moves) out += temp + "\t" + target + "\n";
    return out + "end " + std::to_string(moves.size()) + "\n";
}

bool FileBatch::readJournal(std::string_view text, std::vector<std::pair<std::string, std::string>>* moves) {
    moves->clear();
    if (text.substr(0, kHeader.size()) != kHeader) return false;
    text.remove_prefix(kHeader.size());
    std::set<std::string_view> targets;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        if (nl == std::string_view::npos) return false;  // cut short
        const std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl + 1);
        if (line.substr(0, 4) == "end ") {
            if (!text.empty() || moves->empty()) return false;
            return line.substr(4) == std::to_string(moves->size());
        }
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return false;
        const std::string_view temp = line.substr(0, tab);
        const std::string_view target = line.substr(tab + 1);
        // Only a temporary file of its own target may be moved: the journal
        // lies in the save folder, but it is still a file read from disk.
        if (!plainName(temp) || !plainName(target) || !PendingWrite::isTemporaryName(temp)) return false;
        if (temp.substr(0, target.size() + 4) != std::string(target) + ".tmp") return false;
        if (temp.find('_', target.size() + 4) == std::string_view::npos) return false;
        if (!targets.insert(target).second) return false;
        moves->emplace_back(std::string(temp), std::string(target));
    }
    return false;  // no end line
}

WriteResult FileBatch::commit() {
    std::vector<File> files = std::move(files_);
    files_.clear();
    WriteResult done;
    done.ok = true;
    if (files.empty()) return done;
    const std::string journal = dir_ + journalName_;
    // A journal that an earlier failed commit left is finished first, so its
    // batch is never overtaken by this one.
    if (fs_.exists(journal)) recover(fs_, dir_, journalName_);

    // A directory or link in a target's place would refuse the rename
    // after the journal is made, and every later commit would try again:
    // such a batch is refused before anything of it is written.
    for (const File& f : files) {
        if (fs_.entry(dir_ + f.name) == FileSystem::Entry::Other) {
            ENG_LOGE("saving %s refused: a directory or link stands in its place; no file of its batch changed",
                     f.name.c_str());
            return fail("open", EISDIR);
        }
    }

    std::vector<std::string> temps;
    std::vector<std::pair<std::string, std::string>> moves;
    auto dropTemps = [&] {
        for (const std::string& t : temps) fs_.remove(t);
    };
    for (const File& f : files) {
        std::string temp;
        WriteResult r = fs_.writeTemporary(dir_ + f.name, f.bytes, &temp);
        if (!r) {
            dropTemps();
            ENG_LOGE("saving %s failed at %s (errno %d); no file of its batch changed", f.name.c_str(),
                     r.failedStep.c_str(), r.error);
            return r;
        }
        temps.push_back(temp);
        moves.emplace_back(baseName(temp), f.name);
    }

    const bool journalled = files.size() > 1;
    if (journalled) {
        std::string temp;
        WriteResult r = fs_.writeTemporary(journal, journalText(moves), &temp);
        const bool made = r && fs_.rename(temp, journal) && fs_.syncDirectory(dir_);
        if (!made) {
            const int error = r ? errno : r.error;
            if (r) {
                fs_.remove(temp);
                fs_.remove(journal);
            }
            dropTemps();
            ENG_LOGE("a batch of %zu files could not be journalled (errno %d); none of them changed", files.size(),
                     error);
            return fail("journal", error);
        }
    }

    // From here on the batch counts as done: what a failure leaves undone,
    // the journal finishes later.
    int failedError = 0;
    for (size_t i = 0; i < temps.size(); ++i) {
        if (!fs_.rename(temps[i], dir_ + moves[i].second)) {
            failedError = errno ? errno : EIO;
            ENG_LOGE("saving %s failed at its rename (errno %d)", moves[i].second.c_str(), failedError);
        }
    }
    fs_.syncDirectory(dir_);
    if (failedError != 0) {
        if (!journalled) dropTemps();
        return fail("rename", failedError);
    }
    if (journalled) fs_.remove(journal);
    return done;
}

FileBatch::Recovery FileBatch::recover(FileSystem& fs, const std::string& dirIn, const std::string& journalName) {
    Recovery out;
    std::string dir = dirIn;
    if (dir.empty() || dir.back() != '/') dir += '/';
    const std::string journal = dir + journalName;
    std::optional<std::string> text = fs.readWhole(journal);
    if (!text) {
        if (fs.entry(journal) == FileSystem::Entry::None) return out;
        // A link (or worse) under the journal's name is nothing a commit made.
        out.journalFound = true;
        ENG_LOGW("the save journal %s is not a plain file; it is removed and nothing it names is moved",
                 journal.c_str());
        fs.remove(journal);
        return out;
    }
    out.journalFound = true;
    std::vector<std::pair<std::string, std::string>> moves;
    if (!readJournal(*text, &moves)) {
        // A journal is renamed into place whole, so this one was never
        // finished or was damaged later: none of its batch is applied, and
        // its temporary files go with the other stale ones.
        ENG_LOGW("the save journal %s is not whole; the batch it names is left undone", journal.c_str());
        fs.remove(journal);
        return out;
    }
    out.journalWhole = true;
    for (const auto& [temp, target] : moves) {
        const FileSystem::Entry found = fs.entry(dir + temp);
        // A missing temporary file was already renamed before the stop.
        if (found == FileSystem::Entry::None) continue;
        if (found == FileSystem::Entry::Other) {
            // A commit only ever names the plain files it wrote: a link put
            // in one's place would carry outside bytes into the save. It goes
            // (removing a link never touches what it points at).
            ENG_LOGE("the save journal names %s, which is not a plain file; it is not moved", temp.c_str());
            fs.remove(dir + temp);
            continue;
        }
        if (fs.rename(dir + temp, dir + target))
            ++out.renamed;
        else
            out.stuck = true;
    }
    fs.syncDirectory(dir);
    if (out.stuck) {
        ENG_LOGE("an interrupted save of %zu files could not be finished; it is tried again later", moves.size());
        return out;
    }
    fs.remove(journal);
    ENG_LOGI("finished an interrupted save of %zu files (%d renamed now)", moves.size(), out.renamed);
    return out;
}

}  // namespace eng
