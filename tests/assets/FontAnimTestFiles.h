#pragma once
// Small helpers the asset tests share: whole-file reads, UTF-8 decoding,
// PNG header reads, running a generator tool and comparing output trees.
// Header-only; every function is independent of the generators' own code.

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace assettest {

inline std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string builtAssets() { return BELQ_BUILD_ASSETS; }
inline std::string sourceDir() { return BELQ_SOURCE_DIR; }
// The build directory: the built asset tree's parent.
inline std::string buildDir() { return std::filesystem::path(BELQ_BUILD_ASSETS).parent_path().string(); }

// UTF-8 to code points; nullopt on a malformed sequence.
inline std::optional<std::u32string> utf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return std::nullopt;
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < n; ++k) {
            unsigned char t = static_cast<unsigned char>(s[i + k]);
            if ((t >> 6) != 2) return std::nullopt;
            c = (c << 6) | (t & 0x3F);
        }
        out.push_back(c);
        i += n;
    }
    return out;
}

struct PngInfo {
    bool valid = false;
    uint32_t width = 0, height = 0;
};

// The signature and the IHDR size of a PNG file.
inline PngInfo pngInfo(const std::string& path) {
    PngInfo info;
    auto bytes = readFile(path);
    if (!bytes || bytes->size() < 24 || bytes->compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes->compare(12, 4, "IHDR") != 0)
        return info;
    auto be32 = [&](size_t at) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes->data()) + at;
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    };
    info.valid = true;
    info.width = be32(16);
    info.height = be32(20);
    return info;
}

struct RunResult {
    int exitCode = -1;
    std::string errors;
};

// Runs a built tool from build/tools with arguments (each single-quoted),
// its standard error captured.
inline RunResult runTool(const std::string& tool, const std::vector<std::string>& args,
                         const std::string& scratch) {
    std::string cmd = "'" + buildDir() + "/tools/" + tool + "'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    const std::string errFile = scratch + "/" + tool + ".stderr";
    cmd += " 2>'" + errFile + "' >/dev/null";
    RunResult r;
    int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.errors = readFile(errFile).value_or("");
    std::filesystem::remove(errFile);
    return r;
}

// Every regular file below a directory, by relative path, with its bytes.
inline std::map<std::string, std::string> treeBytes(const std::string& root) {
    std::map<std::string, std::string> out;
    if (!std::filesystem::exists(root)) return out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file())
            out[std::filesystem::relative(e.path(), root).string()] = readFile(e.path().string()).value_or("");
    return out;
}

// A fresh empty directory under the system's temporary directory.
inline std::string scratchDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("belq-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace assettest
