/*
 * A picture moves from path to id to a slot per renderer, and texture() drives that path: it
 * returns a built slot at once, otherwise decodes the picture and fills the slot, or falls back to
 * the checker. Two flags stop repeated work: missing belongs to the picture and holds for all
 * renderers, while Failed belongs to one renderer's slot. unload() clears both. The byte total
 * goes up when a slot is filled and down in release(), so the two must stay paired.
 */
#include "backend/TextureStore.h"

#include <SDL_image.h>
#include <png.h>

#include <climits>
#include <optional>

#include "backend/TextTextures.h"
#include "base/Log.h"

namespace eng {
namespace {

constexpr int kCheckerSize = 4;  // cells across the placeholder

// Four bytes per ARGB8888 pixel: a 256 x 128 picture counts as 131072. The sides are widened
// before multiplying so that the product is not computed in int.
size_t bytesOf(const TextureRef& ref) { return static_cast<size_t>(ref.width) * static_cast<size_t>(ref.height) * 4; }

// The largest side a picture may have (SDL's software renderer and every GL
// driver we draw with stay within it).
constexpr png_uint_32 kLargestSide = 16384;

// A PNG read by libpng's simplified reader straight into ARGB8888 rows, so
// the picture is never held in a second format on its way to its surface
// or texture. Not a PNG (or a header out of bounds): ok() is false and the
// caller falls back to SDL_image.
class PngRows {
public:
    // The bytes are borrowed, not copied, and must outlive this object, since readInto() still
    // decodes from them. The version has to be set before the header is read, and the format after
    // it, because reading the header stores the file's own format there.
    explicit PngRows(const std::string& bytes) {
        image_.version = PNG_IMAGE_VERSION;
        ok_ = png_image_begin_read_from_memory(&image_, bytes.data(), bytes.size()) != 0 && image_.width > 0 &&
              image_.height > 0 && image_.width <= kLargestSide && image_.height <= kLargestSide;
        // ARGB8888 is a 32-bit word: B, G, R, A in memory on a little-endian machine.
        image_.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    }
    // Frees what libpng still holds when the header was read but the rows never were.
    ~PngRows() { png_image_free(&image_); }
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    bool ok() const { return ok_; }
    int width() const { return static_cast<int>(image_.width); }
    int height() const { return static_cast<int>(image_.height); }
    // Decodes every row into pixels `pitch` bytes apart; false on damage (see error()).
    bool readInto(void* pixels, int pitch) {
        // The pitch passes through unchanged because libpng counts a row's stride in components,
        // which are single bytes in this format. No background colour is needed, as the output
        // keeps its alpha.
        ok_ = ok_ && png_image_finish_read(&image_, nullptr, pixels, pitch, nullptr) != 0;
        return ok_;
    }
    const char* error() const { return image_.message; }

private:
    png_image image_{};
    bool ok_ = false;
};

// A renderer whose info cannot be read counts as not software, which sends its pictures through a
// surface.
bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

TextureStore::TextureStore(const FileSystem& files)
    : files_(files), texts_(std::make_unique<TextTextures>(files)) {}

// Renderers already forgotten have no entries left, so this frees only what remains. The byte
// total is not adjusted, since only the peak is reported.
TextureStore::~TextureStore() {
    for (auto& [renderer, slots] : textures_)
        for (Slot& s : slots)
            if (s.built == Built::Yes) SDL_DestroyTexture(s.ref.texture);
    for (auto& [renderer, ref] : placeholders_) SDL_DestroyTexture(ref.texture);
    if (peakTextureBytes_ > 0)
        ENG_LOGI("pictures: %zu KB of decoded textures resident at most", peakTextureBytes_ / 1024);
}

TextureId TextureStore::idOf(const std::string& path) {
    // The next id is the current number of pictures: the first path gets 0, the second 1, and
    // asking for the first again still gives 0. Entries are never removed, so an id stays a valid
    // index.
    auto [it, fresh] = ids_.try_emplace(path, static_cast<TextureId>(pictures_.size()));
    // Growing the vector can move its pictures, so a Picture reference must not be kept across a
    // call that may add a path.
    if (fresh) pictures_.push_back(Picture{path, nullptr, false});
    return it->second;
}

SDL_Surface* TextureStore::surface(const std::string& path) {
    Picture& picture = pictures_[idOf(path)];
    if (picture.surface) return picture.surface.get();
    return load(picture);
}

size_t TextureStore::surfaceBytes() const {
    size_t n = 0;
    for (const Picture& p : pictures_)
        if (p.surface) n += static_cast<size_t>(p.surface->w) * static_cast<size_t>(p.surface->h) * 4;
    return n;
}

// Expects a picture with no surface. On success the picture owns the result, and the returned
// pointer is only borrowed.
SDL_Surface* TextureStore::load(Picture& picture) {
    if (picture.missing) return nullptr;
    const std::string& path = picture.path;
    // Set in advance so that every early return below leaves the picture marked, and later calls
    // stop at the first line without reading or logging again.
    picture.missing = true;  // until it decodes
    std::optional<std::string> bytes = files_.readAsset(path);
    if (!bytes) {
        ENG_LOGW("picture '%s' is missing; drawing a placeholder", path.c_str());
        return nullptr;
    }
    // SDL takes the length of a memory stream as an int, so a larger size would not survive the
    // cast below.
    if (bytes->size() > static_cast<size_t>(INT_MAX)) {
        ENG_LOGW("picture '%s' is too large to decode; drawing a placeholder", path.c_str());
        return nullptr;
    }
    if (PngRows png(*bytes); png.ok()) {
        SurfacePtr argb(SDL_CreateRGBSurfaceWithFormat(0, png.width(), png.height(), 32, SDL_PIXELFORMAT_ARGB8888));
        if (!argb) {
            ENG_LOGW("picture '%s' cannot be converted (%s); drawing a placeholder", path.c_str(), SDL_GetError());
            return nullptr;
        }
        if (!png.readInto(argb->pixels, argb->pitch)) {
            ENG_LOGW("picture '%s' cannot be decoded (%s); drawing a placeholder", path.c_str(), png.error());
            return nullptr;
        }
        picture.missing = false;
        picture.surface = std::move(argb);
        return picture.surface.get();
    }
    // Reached when PngRows turns the data down, for example a JPEG. The stream reads straight from
    // bytes, which must stay alive until decoding ends.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SurfacePtr decoded(rw ? IMG_Load_RW(rw, 1) : nullptr);
    if (!decoded) {
        ENG_LOGW("picture '%s' cannot be decoded (%s); drawing a placeholder", path.c_str(), IMG_GetError());
        return nullptr;
    }
    // The decoded surface has its own pixels, so the file's bytes are dropped before the
    // conversion, which may need a second surface.
    bytes.reset();
    // A surface already in ARGB8888 is handed over without a copy. Otherwise a converted one is
    // made, and decoded frees the original on return.
    SurfacePtr argb(decoded->format->format == SDL_PIXELFORMAT_ARGB8888
                        ? decoded.release()
                        : SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) {
        ENG_LOGW("picture '%s' cannot be converted (%s); drawing a placeholder", path.c_str(), SDL_GetError());
        return nullptr;
    }
    picture.missing = false;
    picture.surface = std::move(argb);
    return picture.surface.get();
}

// Made once and shared as the source of each renderer's placeholder texture. A failed creation is
// not remembered, so the next call tries again.
SDL_Surface* TextureStore::placeholderSurface() {
    if (placeholder_) return placeholder_.get();
    placeholder_.reset(SDL_CreateRGBSurfaceWithFormat(0, kCheckerSize, kCheckerSize, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!placeholder_) return nullptr;
    for (int y = 0; y < kCheckerSize; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(placeholder_->pixels) + y * placeholder_->pitch);
        // Each cell is one pixel: (0, 0) has an even sum and is opaque magenta, (1, 0) an odd one
        // and is opaque black.
        for (int x = 0; x < kCheckerSize; ++x) row[x] = ((x + y) % 2 == 0) ? 0xFFFF00FFu : 0xFF000000u;
    }
    return placeholder_.get();
}

// Copies the surface into a new texture and leaves the surface with the caller. The placeholder
// flag is set even when no texture results, so the caller tests ref.texture for success.
TextureRef TextureStore::build(SDL_Renderer* renderer, SDL_Surface* surface, bool placeholder,
                               const std::string& path) {
    TextureRef ref;
    ref.placeholder = placeholder;
    if (!surface) return ref;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!texture) {
        ENG_LOGE("texture for '%s' cannot be made (%s)", path.c_str(), SDL_GetError());
        return ref;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ref.texture = texture;
    ref.width = surface->w;
    ref.height = surface->h;
    return ref;
}

TextureRef TextureStore::decodeInto(SDL_Renderer* renderer, Picture& picture, bool& tried) {
    // A software renderer's texture is a surface in main memory: a PNG is
    // decoded straight into it, so the picture is held once even while it
    // is being read. Anything else goes the surface way.
    tried = false;
    // Needs its own read of the file. If the data is not a PNG, these bytes are dropped and load()
    // reads the file again.
    std::optional<std::string> bytes = files_.readAsset(picture.path);
    if (!bytes) return TextureRef{};  // the surface way logs it
    PngRows png(*bytes);
    if (!png.ok()) return TextureRef{};
    // From here the outcome is final: a failure below is logged here, and texture() does not go on
    // to load().
    tried = true;
    picture.missing = true;  // until it decodes
    const std::string& path = picture.path;
    // Only a streaming texture can be locked for direct writing.
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                             png.width(), png.height());
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        ENG_LOGE("texture for '%s' cannot be made (%s)", path.c_str(), SDL_GetError());
        if (texture) SDL_DestroyTexture(texture);
        return TextureRef{};
    }
    const bool decoded = png.readInto(pixels, pitch);
    // Unlocked whether or not decoding worked, and before the texture is drawn or destroyed.
    SDL_UnlockTexture(texture);
    if (!decoded) {
        ENG_LOGW("picture '%s' cannot be decoded (%s); drawing a placeholder", path.c_str(), png.error());
        SDL_DestroyTexture(texture);
        return TextureRef{};
    }
    picture.missing = false;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    TextureRef ref;
    ref.texture = texture;
    ref.width = png.width();
    ref.height = png.height();
    return ref;
}

// A texture belongs to one renderer, so each gets its own checker. These are left out of the byte
// totals, and a failed build is not stored, so it is tried again.
TextureRef TextureStore::placeholderFor(SDL_Renderer* renderer) {
    auto ph = placeholders_.find(renderer);
    if (ph != placeholders_.end()) return ph->second;
    TextureRef ref = build(renderer, placeholderSurface(), true, "placeholder");
    if (ref.texture) placeholders_.emplace(renderer, ref);
    return ref;
}

// An id this store never gave out draws the checker. For a known one, Yes returns the stored
// texture, No tries to build it, and Failed goes straight to the checker.
TextureRef TextureStore::texture(SDL_Renderer* renderer, TextureId id) {
    if (id >= pictures_.size()) return placeholderFor(renderer);
    std::vector<Slot>& slots = textures_[renderer];
    // Grows to cover all known pictures, not just this id. With 10 pictures, id 3 makes 10 slots;
    // when an eleventh is added as id 10, the size 10 is not above it and grows to 11.
    if (slots.size() <= id) slots.resize(pictures_.size());
    Slot& slot = slots[id];
    if (slot.built == Built::Yes) return slot.ref;
    if (slot.built == Built::No) {
        Picture& picture = pictures_[id];
        // Decoding directly pays only when no surface is waiting; one already decoded by surface()
        // is used below instead of reading the file again.
        if (!picture.surface && !picture.missing && isSoftware(renderer)) {
            bool tried = false;
            TextureRef ref = decodeInto(renderer, picture, tried);
            if (ref.texture) {
                slot = {ref, Built::Yes};
                textureBytes_ += bytesOf(ref);
                if (textureBytes_ > peakTextureBytes_) peakTextureBytes_ = textureBytes_;
                return ref;
            }
            // A PNG that failed is not decoded a second time through a surface. With tried still
            // false, the picture goes on to load().
            if (tried) {
                slot.built = Built::Failed;
                return placeholderFor(renderer);
            }
        }
        // When this yields null the slot stays No, but the missing flag makes later attempts
        // return at once. Once unload() clears that flag, the slot can be built.
        SDL_Surface* decoded = picture.surface ? picture.surface.get() : load(picture);
        if (decoded) {
            TextureRef ref = build(renderer, decoded, false, picture.path);
            if (ref.texture) {
                // The texture holds the pixels now; another renderer decodes them again.
                picture.surface.reset();
                slot = {ref, Built::Yes};
                textureBytes_ += bytesOf(ref);
                if (textureBytes_ > peakTextureBytes_) peakTextureBytes_ = textureBytes_;
                return ref;
            }
            // Logged once above; from now on it is drawn as missing.
            slot.built = Built::Failed;
        }
    }
    return placeholderFor(renderer);
}

// For picture textures only, since they alone are counted. The caller must erase or reset the slot
// afterwards, or it would keep a destroyed texture marked as built.
void TextureStore::release(const TextureRef& ref) {
    SDL_DestroyTexture(ref.texture);
    textureBytes_ -= bytesOf(ref);
}

// The pictures keep their ids and flags, so other renderers are unaffected. A renderer this store
// has never seen is accepted and changes nothing.
void TextureStore::forgetRenderer(SDL_Renderer* renderer) {
    auto it = textures_.find(renderer);
    if (it != textures_.end()) {
        for (Slot& s : it->second)
            if (s.built == Built::Yes) release(s.ref);
        textures_.erase(it);
    }
    auto ph = placeholders_.find(renderer);
    if (ph != placeholders_.end()) {
        // Destroyed directly, not through release(), because placeholders were never added to the
        // byte total.
        SDL_DestroyTexture(ph->second.texture);
        placeholders_.erase(ph);
    }
    texts_->forgetRenderer(renderer);
}

void TextureStore::unload(const std::string& path) {
    auto found = ids_.find(path);
    // An unknown path is ignored and gets no id.
    if (found == ids_.end()) return;
    const TextureId id = found->second;
    for (auto& [renderer, slots] : textures_) {
        // Slots grow only when a renderer asks for a texture, so its list may be too short to
        // include this id.
        if (id >= slots.size()) continue;
        if (slots[id].built == Built::Yes) release(slots[id].ref);
        // A fresh slot is back at No, which also lets a Failed one be tried again.
        slots[id] = Slot{};
    }
    pictures_[id].surface.reset();
    pictures_[id].missing = false;
}

}  // namespace eng
