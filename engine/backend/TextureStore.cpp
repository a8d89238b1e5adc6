#include "backend/TextureStore.h"

#include <SDL_image.h>

#include <climits>
#include <optional>

#include "backend/TextTextures.h"
#include "base/Log.h"

namespace eng {
namespace {

constexpr int kCheckerSize = 4;  // cells across the placeholder

}  // namespace

TextureStore::TextureStore(const FileSystem& files)
    : files_(files), texts_(std::make_unique<TextTextures>(files)) {}

TextureStore::~TextureStore() {
    for (auto& [key, ref] : textures_) SDL_DestroyTexture(ref.texture);
    for (auto& [renderer, ref] : placeholders_) SDL_DestroyTexture(ref.texture);
}

SDL_Surface* TextureStore::surface(const std::string& path) {
    auto it = pictures_.find(path);
    if (it != pictures_.end()) return it->second.surface.get();
    return load(path);
}

SDL_Surface* TextureStore::load(const std::string& path) {
    Picture& picture = pictures_[path];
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
        ENG_LOGW("picture '%s' cannot be decoded (%s); drawing a placeholder", path.c_str(),
                 IMG_GetError());
        return nullptr;
    }
    SurfacePtr argb(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) {
        ENG_LOGW("picture '%s' cannot be converted (%s); drawing a placeholder", path.c_str(),
                 SDL_GetError());
        return nullptr;
    }
    picture.surface = std::move(argb);
    return picture.surface.get();
}

SDL_Surface* TextureStore::placeholderSurface() {
    if (placeholder_) return placeholder_.get();
    placeholder_.reset(
        SDL_CreateRGBSurfaceWithFormat(0, kCheckerSize, kCheckerSize, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!placeholder_) return nullptr;
    for (int y = 0; y < kCheckerSize; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(placeholder_->pixels) +
                                              y * placeholder_->pitch);
        for (int x = 0; x < kCheckerSize; ++x)
            row[x] = ((x + y) % 2 == 0) ? 0xFFFF00FFu : 0xFF000000u;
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

TextureRef TextureStore::texture(SDL_Renderer* renderer, const std::string& path) {
    auto key = std::make_pair(renderer, path);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;

    SDL_Surface* picture = surface(path);
    if (picture && !failedBuilds_.count(key)) {
        TextureRef ref = build(renderer, picture, false, path);
        if (ref.texture) {
            textures_.emplace(key, ref);
            return ref;
        }
        // Logged once above; from now on it is drawn as missing.
        failedBuilds_.insert(key);
    }
    auto ph = placeholders_.find(renderer);
    if (ph != placeholders_.end()) return ph->second;
    TextureRef ref = build(renderer, placeholderSurface(), true, "placeholder");
    if (ref.texture) placeholders_.emplace(renderer, ref);
    return ref;
}

void TextureStore::forgetRenderer(SDL_Renderer* renderer) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->first.first == renderer) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    auto ph = placeholders_.find(renderer);
    if (ph != placeholders_.end()) {
        SDL_DestroyTexture(ph->second.texture);
        placeholders_.erase(ph);
    }
    std::erase_if(failedBuilds_, [renderer](const auto& key) { return key.first == renderer; });
    texts_->forgetRenderer(renderer);
}

void TextureStore::unload(const std::string& path) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->first.second == path) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(failedBuilds_, [&path](const auto& key) { return key.second == path; });
    pictures_.erase(path);
}

}  // namespace eng
