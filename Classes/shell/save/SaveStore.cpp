#include "shell/save/SaveStore.h"

#include <algorithm>

#include "base/Log.h"
#include "shell/rules/LoadClass.h"
#include "shell/model/PlayerClass.h"

namespace {

bool holdsRecords(const pugi::xml_document& doc) { return static_cast<bool>(doc.child("at").child("a")); }

}  // namespace

SaveStore::SaveStore(eng::FileSystem& fs, Writing writing)
    : fs_(fs),
      writer_(std::make_unique<eng::WriteQueue>(fs, fs.writablePath(), kJournalName, writing == Writing::Background)) {
    // Told on the writer thread; the root layer asks each frame.
    if (writing == Writing::Background)
        writer_->setFailureHook([this](uint64_t ticket, const std::vector<std::string>&, const eng::WriteResult&) {
            ++backgroundFailures_;
            if (ticket == closingTicket_.load()) closingFailed_ = true;
        });
}

SaveStore::~SaveStore() {
    if (stepDepth_ > 0) {
        ENG_LOGE("save store: a step was still open at the end; its files are written now");
        stepDepth_ = 1;
        endStep();
    }
    writer_->flush();
    if (closed() == Closed::Failed && writeClosedAgain()) {
        // The last chance for the character closed last: told in the log only.
        writer_->flush();
        if (closed() == Closed::Failed) ENG_LOGE("save store: the closed character's files could not be written");
    }
    writer_.reset();  // flushes: every save handed in is on disk before the store goes
}

// ---- loading and remembering ---------------------------------------------------

std::string_view SaveStore::nameOf(const std::string& path) const {
    const std::string& dir = fs_.writablePath();
    if (path.size() <= dir.size() || path.compare(0, dir.size(), dir) != 0) return {};
    return std::string_view(path).substr(dir.size());
}

void SaveStore::waitForWriter(const std::string& path) {
    const std::string_view name = nameOf(path);
    if (!name.empty() && !writer_->holds(name)) return;
    writer_->flush();
}

std::optional<std::string> SaveStore::readSaved(const std::string& path) {
    waitForWriter(path);
    return fs_.readWhole(path);
}

SaveFile::LoadResult SaveStore::load(const std::string& path, pugi::xml_document& doc) {
    // A write of this file may still be on its way to the disk.
    waitForWriter(path);
    SaveFile::LoadResult r = SaveFile::load(fs_, path, doc);
    if (r.status == SaveFile::Status::Corrupt) {
        keptAside_.push_back(r.asidePath.empty() ? path : r.asidePath);
        forget(path);
    }
    return r;
}

pugi::xml_document& SaveStore::keepDocument(const std::string& path, pugi::xml_document&& doc) {
    LiveDocument& live = remember<LiveDocument>(path);
    // pugixml moves a document's pages without copying a node.
    *live.doc = std::move(doc);
    return *live.doc;
}

pugi::xml_document* SaveStore::documentToWrite(const std::string& path, bool* found) {
    *found = true;
    if (LiveDocument* live = recall<LiveDocument>(path)) return live->doc.get();
    pugi::xml_document doc;
    const SaveFile::LoadResult r = load(path, doc);
    if (r.status == SaveFile::Status::Corrupt && r.asidePath.empty()) {
        ENG_LOGE("%s not saved: the damaged file could not be kept aside", path.c_str());
        return nullptr;
    }
    *found = r.status == SaveFile::Status::Ok;
    return &keepDocument(path, std::move(doc));
}

std::optional<std::string> SaveStore::readTemplate(const char* name, pugi::xml_document& doc) const {
    std::optional<std::string> bytes = fs_.readAsset(name);
    if (!bytes || !SaveFile::parse(*bytes, doc)) {
        doc.reset();
        return std::nullopt;
    }
    return bytes;
}

pugi::xml_document* SaveStore::openCopy(const std::string& path, const char* templateName,
                                        void (*adjust)(pugi::xml_document&), bool* made) {
    if (made) *made = false;
    if (LiveDocument* live = recall<LiveDocument>(path)) return live->doc.get();
    pugi::xml_document doc;
    SaveFile::LoadResult r = load(path, doc);
    if (r.status == SaveFile::Status::Ok && holdsRecords(doc)) return &keepDocument(path, std::move(doc));
    if (r.status == SaveFile::Status::Corrupt && r.asidePath.empty()) return nullptr;
    pugi::xml_document copy;
    std::optional<std::string> bytes = readTemplate(templateName, copy);
    if (!bytes) {
        // No empty copy: it would shadow the template for good.
        ENG_LOGE("template %s cannot be read; %s not made", templateName, path.c_str());
        return r.status == SaveFile::Status::Ok ? &keepDocument(path, std::move(doc)) : nullptr;
    }
    if (r.status == SaveFile::Status::Ok) {
        // The copy keeps the template's records for the character's whole
        // life: one without any lost them and would stay empty for good.
        if (!holdsRecords(copy)) return &keepDocument(path, std::move(doc));
        if (keepAsideDamaged(path, "it holds no records").empty()) return nullptr;
    }
    if (made) *made = true;
    pugi::xml_document& live = keepDocument(path, std::move(copy));
    if (adjust) {
        adjust(live);
        commit(path, live);
    } else {
        commit(path, std::move(*bytes));  // the template's own bytes
    }
    return &live;
}

std::string SaveStore::keepAsideDamaged(const std::string& path, const char* why) {
    waitForWriter(path);
    forget(path);
    std::string aside = SaveFile::keepAside(fs_, path);
    keptAside_.push_back(aside.empty() ? path : aside);
    ENG_LOGE("save file %s is damaged: %s; kept aside as %s", path.c_str(), why, aside.c_str());
    return aside;
}

const CharObject* SaveStore::openSlot(const PlayerClass& player, const char* what) const {
    const CharObject* c = player.character.get();
    if (!c) {
        ENG_LOGW("%s: no character is open; nothing read or written", what);
        return nullptr;
    }
    if (c->id < 1 || c->id > kSlotCount) {
        ENG_LOGE("%s: the open character has id %d, not a slot number; nothing read or written", what, c->id);
        return nullptr;
    }
    return c;
}

// ---- the commit step and the steps ---------------------------------------------

bool SaveStore::commit(const std::string& path, const pugi::xml_document& doc) {
    return commit(path, SaveFile::serialise(doc));
}

bool SaveStore::commit(const std::string& path, std::string bytes) {
    return commit(path, eng::FileBatch::File{std::string(), std::move(bytes)});
}

bool SaveStore::commit(const std::string& path, std::function<std::string()> make) {
    return commit(path, eng::FileBatch::File{std::string(), std::string(), std::move(make)});
}

bool SaveStore::commit(const std::string& path, eng::FileBatch::File file) {
    // Every byte the save store writes passes here.
    file.name = nameOf(path);
    if (file.name.empty()) {
        ENG_LOGE("save store: %s lies outside the save folder; not written", path.c_str());
        return failInStep();
    }
    if (stepDepth_ > 0) {
        // A file saved twice in one step keeps its later bytes.
        for (eng::FileBatch::File& f : stepFiles_) {
            if (f.name == file.name) {
                f = std::move(file);
                return true;
            }
        }
        stepFiles_.push_back(std::move(file));
        return true;
    }
    const std::string name = file.name;
    std::vector<eng::FileBatch::File> one;
    one.push_back(std::move(file));
    if (submit(std::move(one))) return true;
    ENG_LOGE("could not save %s; the previous file is unchanged", name.c_str());
    return false;
}

bool SaveStore::submit(std::vector<eng::FileBatch::File> files) {
    if (files.empty()) return true;
    const uint64_t ticket = writer_->submitted() + 1;  // this thread alone hands batches in
    for (const eng::FileBatch::File& f : files) lastTicket_[f.name] = ticket;
    return writer_->submit(std::move(files));
}

void SaveStore::beginStep() {
    if (stepDepth_++ == 0) {
        stepFailed_ = false;
        stepFiles_.clear();
    }
}

bool SaveStore::failInStep() {
    if (stepDepth_ > 0) stepFailed_ = true;
    return false;
}

bool SaveStore::endStep() {
    if (stepDepth_ == 0) {
        ENG_LOGE("save store: a step was ended that was never begun");
        return false;
    }
    if (--stepDepth_ > 0) return !stepFailed_;
    std::vector<eng::FileBatch::File> files = std::move(stepFiles_);
    stepFiles_.clear();
    if (stepFailed_) {
        // All or nothing: the files already prepared are dropped with the
        // one that failed; the model keeps everything for the next save.
        ENG_LOGE("save store: a save of a step of %zu files failed; none of them is written", files.size() + 1);
        return false;
    }
    const size_t count = files.size();
    if (submit(std::move(files))) return true;
    ENG_LOGE("could not save a step of %zu files; none of them changed", count);
    return false;
}

void SaveStore::flush() { writer_->flush(); }

// ---- the kinds -------------------------------------------------------------------

bool SaveStore::read(SaveKind file, PlayerClass& player) {
    if (!file.read) {
        ENG_LOGW("save store: the %s file has a reader of its own; nothing read", file.name);
        return false;
    }
    return file.read(*this, player);
}

bool SaveStore::save(SaveKind file, const PlayerClass& player) {
    if (!file.write) {
        ENG_LOGW("save store: the %s file is not written whole; nothing saved", file.name);
        return failInStep();
    }
    const bool ok = file.write(*this, player);
    if (!ok) failInStep();
    return ok;
}

void SaveStore::iniPlayer(PlayerClass& player) {
    writer_->flush();
    // A step a kill cut short is finished (its journal is whole) or left
    // undone before its temporary files are swept with the other stale ones.
    eng::FileBatch::recover(fs_, fs_.writablePath(), kJournalName);
    fs_.removeStaleTemporaries(SavedFiles::kNamePrefix);
    readKinds(ReadAt::Launch, player);
    LoadClass loader(fs_);
    loader.setPlayer(nullptr, &player);
}

bool SaveStore::readKinds(ReadAt when, PlayerClass& player) {
    bool all = true;
    for (const SavedFile* file : SavedFiles::all())
        if (file->readAt == when && !read(*file, player)) all = false;
    return all;
}

bool SaveStore::saveOnClose(const PlayerClass& player) {
    // Inside a step of its caller the files join that step, which writes them.
    const bool own = !inStep() && writer_->threaded();
    Step step(*this);
    for (const SavedFile* file : SavedFiles::all())
        if (file->savedOnClose) save(*file, player);
    if (own) {
        // The step's files, kept until the writer tells how they fared; the
        // ticket is known before the hand-over, so no report can come first.
        closing_ = stepFiles_;
        closingFailed_ = false;
        closingTicket_ = stepFailed_ || closing_.empty() ? 0 : writer_->submitted() + 1;
    }
    if (step.end()) return true;
    if (own) {
        closing_.clear();
        closingTicket_ = 0;
    }
    return false;
}

SaveStore::Closed SaveStore::closed() const {
    const uint64_t ticket = closingTicket_.load();
    if (ticket == 0) return Closed::Written;
    if (writer_->finished() < ticket) return Closed::Writing;
    return closingFailed_ ? Closed::Failed : Closed::Written;
}

bool SaveStore::writeClosedAgain() {
    if (closed() != Closed::Failed) return false;
    const uint64_t ticket = closingTicket_.load();
    std::vector<eng::FileBatch::File> again;
    for (const eng::FileBatch::File& f : closing_) {
        // A later save of the same file carries newer bytes: it stands.
        auto it = lastTicket_.find(f.name);
        if (it != lastTicket_.end() && it->second == ticket) again.push_back(f);
    }
    if (again.empty()) {
        closingTicket_ = 0;
        return false;
    }
    ENG_LOGW("save store: writing the closed character's %zu files again", again.size());
    closingFailed_ = false;
    closingTicket_ = writer_->submitted() + 1;
    return submit(std::move(again));
}

int SaveStore::keepAsideBeforeFirstStart(int slotId) {
    if (slotId < 1 || slotId > kSlotCount) return 0;
    int kept = 0;
    for (const SavedFile* file : SavedFiles::all()) {
        // The files a first start writes instead of reading.
        if (file->readAt != ReadAt::PlayedStart) continue;
        const std::string path = pathOf(*file, slotId);
        std::optional<std::string> bytes = readSaved(path);
        // A directory or link in the file's place is moved out of the way
        // as a damaged file would be, or the first start could not write there.
        if (!bytes && fs_.entry(path) == eng::FileSystem::Entry::None) continue;
        pugi::xml_document doc;
        // An empty record list holds nothing to lose.
        if (bytes && SaveFile::parse(*bytes, doc) && !holdsRecords(doc)) continue;
        forget(path);
        const std::string aside = SaveFile::keepAside(fs_, path, ".replaced");
        if (aside.empty()) continue;
        ++kept;
        keptAside_.push_back(aside);
        ENG_LOGW("save slot %d starts anew over an existing %s; the old file is kept as %s", slotId, path.c_str(),
                 aside.c_str());
    }
    return kept;
}
