/*
 * Names are appended to path_ as plain strings, so it must end with a slash; only file(), and
 * write() through it, makes missing folders.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempDir::TempDir() {
    // mkdtemp fills in the X's in place, so this must be a writable array.
    char tmpl[] = "/tmp/belq_test_XXXXXX";
    const char* made = mkdtemp(tmpl);
    if (!made) throw std::runtime_error("cannot make a temporary directory");
    path_ = std::string(made) + "/";
}

TempDir::~TempDir() {
    // With an error code remove_all reports a failure here instead of throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const {
    std::string full = path_ + name;
    fs::create_directories(fs::path(full).parent_path());
    return full;
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::optional<std::string> TempDir::read(const std::string& name) const {
    std::ifstream in(path_ + name, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    // An empty file sets the stream's fail bit here, yet str() still gives an empty string,
    // distinct from nullopt.
    s << in.rdbuf();
    return s.str();
}

bool TempDir::exists(const std::string& name) const { return fs::exists(path_ + name); }

void TempDir::remove(const std::string& name) const {
    std::error_code ec;
    fs::remove(path_ + name, ec);
}
