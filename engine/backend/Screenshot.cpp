/*
 * Drawing and saving are separate steps here: the constructor binds a software renderer to an
 * in-memory surface, render() fills that surface, and pixel() and savePng() read it back
 * afterwards. A failed construction leaves the renderer null, and render() then does nothing. For
 * saving, the surface is encoded through a hand-made SDL stream into a string, and only a complete
 * string is passed on to the file write.
 */
#include "backend/Screenshot.h"

#include <SDL_image.h>

#include "base/FileSystem.h"
#include "base/Log.h"

namespace eng {
namespace {

// An SDL stream that appends everything written to a string, so a PNG can
// be encoded in memory and saved atomically.
struct StringSink {
    std::string bytes;
};

Sint64 sinkSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<StringSink*>(rw->hidden.unknown.data1)->bytes.size());
}
// Writes only append, so the position is the same as the size: after 8 bytes, both accepted
// queries answer 8.
Sint64 sinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    // Only "where am I" is needed by the PNG writer; true seeks are refused.
    if (offset == 0 && whence == RW_SEEK_CUR) return sinkSize(rw);
    if (offset == 0 && whence == RW_SEEK_END) return sinkSize(rw);
    return SDL_SetError("string stream cannot seek");
}
size_t sinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t sinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* sink = static_cast<StringSink*>(rw->hidden.unknown.data1);
    sink->bytes.append(static_cast<const char*>(data), size * count);
    return count;
}
// Frees the stream alone; the string belongs to encodePng(), which still needs it after the close.
int sinkClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

Screenshot::Screenshot(TextureStore& textures, int width, int height)
    : textures_(textures), quads_(textures), width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        ENG_LOGE("screenshot size %dx%d is not usable", width, height);
        return;
    }
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface_) {
        ENG_LOGE("screenshot surface %dx%d cannot be made: %s", width, height, SDL_GetError());
        return;
    }
    // The renderer draws into surface_ without owning it. surface_ is declared first, so it is
    // destroyed after the renderer that points at it.
    renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!renderer_) {
        ENG_LOGE("software renderer cannot be made: %s", SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
}

Screenshot::~Screenshot() {
    // The destructor body runs before the members are destroyed, so the store drops its textures
    // while their renderer still exists.
    if (renderer_) textures_.forgetRenderer(renderer_.get());
}

DrawStats Screenshot::render(const std::vector<RenderCommand>& commands, Color3B background) {
    if (!renderer_) return {};
    // A clip rectangle stays set between frames, so one left from an earlier draw would cut this
    // picture too.
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    SDL_SetRenderDrawColor(renderer_.get(), background.r, background.g, background.b, 255);
    SDL_RenderClear(renderer_.get());
    DrawStats stats = quads_.draw(renderer_.get(), commands, width_, height_);
    // SDL may queue draw calls; presenting flushes them, so the surface holds the finished picture
    // when it is read.
    SDL_RenderPresent(renderer_.get());
    return stats;
}

Uint32 Screenshot::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    // Rows are pitch bytes apart, which may exceed width x 4. With a pitch of 400, pixel (2, 3)
    // starts at byte 3 x 400 + 2 x 4 = 1208.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    return reinterpret_cast<const Uint32*>(row)[x];
}

std::optional<std::string> Screenshot::encodePng(SDL_Surface* surface) {
    if (!surface) return std::nullopt;
    StringSink sink;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return std::nullopt;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = sinkSize;
    rw->seek = sinkSeek;
    rw->read = sinkRead;
    rw->write = sinkWrite;
    rw->close = sinkClose;
    rw->hidden.unknown.data1 = &sink;
    // The final 1 makes SDL_image close the stream, which runs sinkClose(), so rw must not be used
    // or freed after this call.
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) {
        ENG_LOGE("PNG encoding failed: %s", IMG_GetError());
        return std::nullopt;
    }
    return std::move(sink.bytes);
}

bool Screenshot::savePng(const std::string& path) const {
    // Encoding comes first, so a null surface or a failed encoding returns before any write is
    // begun.
    std::optional<std::string> png = encodePng(surface_.get());
    if (!png) return false;
    PendingWrite write(path);
    write.write(*png);
    WriteResult result = write.commit();
    if (!result) {
        ENG_LOGE("screenshot '%s' not saved: %s failed (errno %d)", path.c_str(),
                 result.failedStep.c_str(), result.error);
        return false;
    }
    return true;
}

SurfacePtr Screenshot::loadPicture(const std::string& path) {
    SurfacePtr raw(IMG_Load(path.c_str()));
    if (!raw) {
        ENG_LOGW("picture '%s' cannot be read: %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    // The conversion makes a new surface and raw frees the old one on return; a failed conversion
    // yields a null handle.
    return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

}  // namespace eng
