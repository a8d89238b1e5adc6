// 1000 textured quads drawn by SDL's software renderer onto an 800x480
// surface, once through the engine's quad renderer (from a draw list, with
// the texture store) and once by a bare loop of the cheapest SDL calls for
// the same shapes (BareDraw); the ratio shows what the engine layer costs.

#include "bench_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BareDraw.h"
#include "BenchProcess.h"
#include "BenchRegistry.h"
#include "backend/RenderCommand.h"
#include "backend/QuadRenderer.h"
#include "backend/SdlHandles.h"
#include "backend/TextureStore.h"
#include "base/FileSystem.h"
#include "base/Random.h"

namespace {

constexpr int kW = 800, kH = 480, kQuads = 1000, kFrames = 60;

double microsPerFrame(const std::chrono::steady_clock::time_point& start) {
    auto us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start);
    return us.count() / kFrames;
}

}  // namespace

void benchBackendRender() {
    char tmpl[] = "/tmp/belq_bench_backend_XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::printf("backend render: no temporary directory\n");
        return;
    }
    const std::string root = tmpl;
    {
        // A 64x64 sprite with a transparent border, as sheet frames have.
        eng::SurfacePtr pic(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
        SDL_FillRect(pic.get(), nullptr, 0);
        SDL_Rect inner{4, 4, 56, 56};
        SDL_FillRect(pic.get(), &inner, 0xFFCC8844);
        IMG_SavePNG(pic.get(), (root + "/sprite.png").c_str());
    }
    eng::FileSystem files(root, root);
    eng::TextureStore store(files);
    eng::SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888));
    eng::RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    if (!renderer) {
        std::printf("backend render: no software renderer: %s\n", SDL_GetError());
        return;
    }

    // The draw list: upright sprites of varied size and tint, every tenth one
    // rotated and every seventh mirrored, as a busy screen has.
    eng::Random random(12345);
    std::vector<eng::RenderCommand> commands;
    for (int i = 0; i < kQuads; ++i) {
        float cx = random.uniform() * kW, cy = random.uniform() * kH;
        float half = 12 + random.uniform() * 20;
        float deg = (i % 10 == 0) ? random.uniform() * 360 : 0;
        float sx = (i % 7 == 0) ? -1.0f : 1.0f;
        float rad = deg * 3.14159265f / 180, cs = std::cos(rad), sn = std::sin(rad);
        eng::TexturedQuad q;
        q.texture = "sprite.png";
        q.source = eng::Rect(0, 0, 64, 64);
        const eng::Vec2 local[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        for (int k = 0; k < 4; ++k) {
            float x = local[k].x * sx, y = local[k].y;
            q.corners[k] = eng::Vec2(cx + x * cs + y * sn, cy - x * sn + y * cs);
        }
        q.tint = eng::Color3B(255, static_cast<unsigned char>(128 + i % 128), 255);
        q.opacity = static_cast<uint8_t>(155 + i % 100);
        commands.push_back(eng::RenderCommand::makeQuad(q));
    }

    eng::QuadRenderer quads(store);
    quads.draw(renderer.get(), commands, kW, kH);  // builds the texture
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) {
        SDL_RenderClear(renderer.get());
        quads.draw(renderer.get(), commands, kW, kH);
        SDL_RenderFlush(renderer.get());
    }
    const double engine = microsPerFrame(start);

    // The bare loop: the cheapest SDL calls for the same shapes, resolved before the timing.
    const std::vector<bench::BareOp> ops = bench::bareOps(commands, store, renderer.get(), kH);
    start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) {
        SDL_RenderClear(renderer.get());
        bench::drawBare(renderer.get(), ops);
        SDL_RenderFlush(renderer.get());
    }
    const double bare = microsPerFrame(start);

    std::printf("backend render, %d quads at %dx%d (software): engine %.0f us/frame, bare SDL %.0f us/frame, ratio %.2f\n"
                "  command: %s\n",
                kQuads, kW, kH, engine, bare, bare > 0 ? engine / bare : 0.0,
                bench::commandLine({bench::selfPath(), "backend_render_1000_quads"}, {"SDL_VIDEODRIVER=dummy"}).c_str());
    store.forgetRenderer(renderer.get());
    std::filesystem::remove_all(root);
}

namespace {
bench::Register backendRender("backend_render_1000_quads", benchBackendRender);
}  // namespace
