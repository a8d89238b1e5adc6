/*
 * Builds a sheet's texture pixels, its PNG bytes and its property list, all in memory. The frames
 * and the packing's places are matched by index, so the packing must come from the same frames in
 * the same order. PNG encoding goes through a small SDL stream whose write callback appends to the
 * caller's string.
 */
#include "SheetWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace artgen {
namespace {

// An SDL stream that appends everything written to a string.
size_t appendWrite(SDL_RWops* ctx, const void* ptr, size_t size, size_t num) {
    // The stream's private pointer holds the target string, set in encodePng. SDL expects the
    // number of items written, not bytes, as the result.
    auto* out = static_cast<std::string*>(ctx->hidden.unknown.data1);
    out->append(static_cast<const char*>(ptr), size * num);
    return num;
}
Sint64 appendSize(SDL_RWops* ctx) { return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size()); }
// The stream can only grow: a seek moves nothing and reports the current end.
Sint64 appendSeek(SDL_RWops* ctx, Sint64, int) { return appendSize(ctx); }
size_t appendRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
// Frees the stream object alone; the string belongs to the caller.
int appendClose(SDL_RWops* ctx) {
    SDL_FreeRW(ctx);
    return 0;
}

std::string baseName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<uint8_t> SheetWriter::compose(const Sheet& sheet, const Packing& packing) {
    // Zero filled, so the gaps between frames are fully transparent.
    std::vector<uint8_t> tex(static_cast<size_t>(packing.width) * packing.height * 4, 0);
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        const Frame& f = sheet.frames[i];
        auto px = f.canvas->toRgba8();
        const Placement& p = packing.places[i];
        for (int y = 0; y < f.height; ++y) {
            // Copies row by row because a texture row is usually longer than a frame row. In a
            // texture 100 wide, the first row of a frame at (10,20) starts at byte (20 * 100 + 10)
            // * 4 = 8040.
            std::memcpy(&tex[(static_cast<size_t>(p.y + y) * packing.width + p.x) * 4],
                        &px[static_cast<size_t>(y) * f.width * 4], static_cast<size_t>(f.width) * 4);
        }
    }
    return tex;
}

bool SheetWriter::encodePng(const std::vector<uint8_t>& rgba, int width, int height, std::string* png,
                            std::string* error) {
    // The surface borrows the pixels without copying them, so it must be freed before the vector
    // goes away. Rows are tightly packed, hence a pitch of width * 4.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        *error = std::string("cannot wrap pixels: ") + SDL_GetError();
        return false;
    }
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(s);
        *error = "out of memory";
        return false;
    }
    // The callbacks append, so old content would end up in front of the PNG and defeat the empty
    // check below.
    png->clear();
    rw->size = appendSize;
    rw->seek = appendSeek;
    rw->read = appendRead;
    rw->write = appendWrite;
    rw->close = appendClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = png;
    // The final 1 makes SDL_image close the stream, which frees it through appendClose; freeing it
    // again here would be a double free.
    int rc = IMG_SavePNG_RW(s, rw, 1);
    SDL_FreeSurface(s);
    if (rc != 0 || png->empty()) {
        *error = std::string("cannot encode PNG: ") + IMG_GetError();
        return false;
    }
    return true;
}

std::string SheetWriter::plist(const Sheet& sheet, const Packing& packing) {
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        const Frame& f = sheet.frames[i];
        const Placement& p = packing.places[i];
        out += "    <key>" + f.name + "</key>\n    <dict>\n";
        out += "      <key>frame</key><string>{{" + std::to_string(p.x) + "," + std::to_string(p.y) + "},{" +
               std::to_string(f.width) + "," + std::to_string(f.height) + "}}</string>\n";
        out += "    </dict>\n";
    }
    out += "  </dict>\n  <key>metadata</key>\n  <dict>\n";
    // Only the last part of the path is named, since main writes the picture beside the list.
    out += "    <key>textureFileName</key><string>" + baseName(sheet.path) + ".png</string>\n";
    out += "    <key>size</key><string>{" + std::to_string(packing.width) + "," + std::to_string(packing.height) +
           "}</string>\n";
    out += "  </dict>\n</dict>\n</plist>\n";
    return out;
}

}  // namespace artgen
