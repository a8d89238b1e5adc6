#include "backend/TextureStore.h"

#include <SDL_image.h>

#include <climits>
#include <optional>

#include "backend/TextTextures.h"
#include "base/Log.h"

namespace eng {
namespace {

constexpr int kCheckerSize = 4;  // cells across the placeholder

size_t bytesOf(const TextureRef& ref) { return static_cast<size_t>(ref.width) * static_cast<size_t>(ref.height) * 4; }

}  // namespace

TextureStore::TextureStore(const FileSystem& files)
    : files_(files), texts_(std::make_unique<TextTextures>(files)) {}

TextureStore::~TextureStore() {
    for (auto& [renderer, slots] : textures_)
        for (Slot& s : slots)
            if (s.built == Built::Yes) SDL_DestroyTexture(s.ref.texture);
    for (auto& [renderer, ref] : placeholders_) SDL_DestroyTexture(ref.texture);
    if (peakTextureBytes_ > 0)
        ENG_LOGI("pictures: %zu KB of decoded textures resident at most", peakTextureBytes_ / 1024);
}

TextureId TextureStore::idOf(const std::string& path) {
    auto [it, fresh] = ids_.try_emplace(path, static_cast<TextureId>(pictures_.size()));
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

SDL_Surface* TextureStore::load(Picture& picture) {
    if (picture.missing) return nullptr;
    const std::string& path = picture.path;
    picture.missing = true;  // until it decodes
    std::optional<std::string> bytes = files_.readAsset(path);
    if (!bytes) {
        ENG_LOGW("picture '%s' is missing; drawing a placeholder", path.c_str());
        return nullptr;
    }
    if (bytes->size() > static_cast<size_t>(INT_MAX)) {
        ENG_LOGW("picture '%s' is too large to decode; drawing a placeholder", path.c_str());
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SurfacePtr decoded(rw ? IMG_Load_RW(rw, 1) : nullptr);
    if (!decoded) {
        ENG_LOGW("picture '%s' cannot be decoded (%s); drawing a placeholder", path.c_str(), IMG_GetError());
        return nullptr;
    }
    bytes.reset();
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

SDL_Surface* TextureStore::placeholderSurface() {
    if (placeholder_) return placeholder_.get();
    placeholder_.reset(SDL_CreateRGBSurfaceWithFormat(0, kCheckerSize, kCheckerSize, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!placeholder_) return nullptr;
    for (int y = 0; y < kCheckerSize; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(placeholder_->pixels) + y * placeholder_->pitch);
        for (int x = 0; x < kCheckerSize; ++x) row[x] = ((x + y) % 2 == 0) ? 0xFFFF00FFu : 0xFF000000u;
    }
    return placeholder_.get();
}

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

TextureRef TextureStore::placeholderFor(SDL_Renderer* renderer) {
    auto ph = placeholders_.find(renderer);
    if (ph != placeholders_.end()) return ph->second;
    TextureRef ref = build(renderer, placeholderSurface(), true, "placeholder");
    if (ref.texture) placeholders_.emplace(renderer, ref);
    return ref;
}

TextureRef TextureStore::texture(SDL_Renderer* renderer, TextureId id) {
    if (id >= pictures_.size()) return placeholderFor(renderer);
    std::vector<Slot>& slots = textures_[renderer];
    if (slots.size() <= id) slots.resize(pictures_.size());
    Slot& slot = slots[id];
    if (slot.built == Built::Yes) return slot.ref;
    if (slot.built == Built::No) {
        Picture& picture = pictures_[id];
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

void TextureStore::release(const TextureRef& ref) {
    SDL_DestroyTexture(ref.texture);
    textureBytes_ -= bytesOf(ref);
}

void TextureStore::forgetRenderer(SDL_Renderer* renderer) {
    auto it = textures_.find(renderer);
    if (it != textures_.end()) {
        for (Slot& s : it->second)
            if (s.built == Built::Yes) release(s.ref);
        textures_.erase(it);
    }
    auto ph = placeholders_.find(renderer);
    if (ph != placeholders_.end()) {
        SDL_DestroyTexture(ph->second.texture);
        placeholders_.erase(ph);
    }
    texts_->forgetRenderer(renderer);
}

void TextureStore::unload(const std::string& path) {
    auto found = ids_.find(path);
    if (found == ids_.end()) return;
    const TextureId id = found->second;
    for (auto& [renderer, slots] : textures_) {
        if (id >= slots.size()) continue;
        if (slots[id].built == Built::Yes) release(slots[id].ref);
        slots[id] = Slot{};
    }
    pictures_[id].surface.reset();
    pictures_[id].missing = false;
}

}  // namespace eng
