// Figures of the built game: the battle's frame drawn by the quad renderer
// with SDL's software renderer beside a bare loop of SDL calls drawing the
// same quads on the same textures; the peak memory of the scripted main
// road, headless and with a screenshot of every screen, beside the decoded
// bytes of the textures resident at the drawn road's peak; and the game in
// a window at its title (software renderer, SDL's dummy video driver)
// beside a bare SDL loop drawing the title's quads at the same 60 frames a
// second, in CPU and peak memory.

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "BenchRegistry.h"
#include "BenchTiming.h"
#include "backend/QuadRenderer.h"
#include "backend/SdlHandles.h"
#include "backend/TextTextures.h"

namespace {

// One SDL call sequence of the bare loop, resolved before the timing.
struct BareOp {
    enum Kind { Copy, Triangles, Flat, Clip, Unclip } kind = Copy;
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    SDL_FRect dst{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color colour{255, 255, 255, 255};
    SDL_Vertex v[4]{};
    SDL_Rect clip{};
};

bool upright(const eng::TexturedQuad& q) {
    auto same = [](float a, float b) { return std::fabs(a - b) <= 1e-3f; };
    const auto& c = q.corners;
    return same(c[0].y, c[1].y) && same(c[2].y, c[3].y) && same(c[1].x, c[2].x) && same(c[3].x, c[0].x);
}

// The plainest SDL calls that draw the commands: a copy (flipped when
// mirrored) for an upright quad, two triangles for any other, the clip
// rectangle set directly. Texts are drawn from their rendered texture.
std::vector<BareOp> bareOps(const std::vector<eng::RenderCommand>& commands, eng::TextureStore& store,
                            SDL_Renderer* r, int height) {
    std::vector<BareOp> ops;
    std::vector<SDL_Rect> clips;
    auto quadOp = [&](const eng::TexturedQuad& q, const eng::TextureRef& tex) {
        BareOp op;
        op.texture = tex.texture;
        op.colour = {q.tint.r, q.tint.g, q.tint.b, q.opacity};
        if (upright(q)) {
            op.kind = BareOp::Copy;
            op.src = {int(q.source.minX()), int(q.source.minY()), int(q.source.size.width),
                      int(q.source.size.height)};
            if (tex.placeholder) op.src = {0, 0, tex.width, tex.height};
            const auto& c = q.corners;
            op.dst = {std::min(c[0].x, c[1].x), height - std::max(c[0].y, c[3].y), std::fabs(c[1].x - c[0].x),
                      std::fabs(c[3].y - c[0].y)};
            int flip = 0;
            if (c[1].x < c[0].x) flip |= SDL_FLIP_HORIZONTAL;
            if (c[3].y < c[0].y) flip |= SDL_FLIP_VERTICAL;
            op.flip = static_cast<SDL_RendererFlip>(flip);
        } else {
            op.kind = BareOp::Triangles;
            const float u0 = q.source.minX() / tex.width, u1 = q.source.maxX() / tex.width;
            const float v0 = q.source.minY() / tex.height, v1 = q.source.maxY() / tex.height;
            const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
            for (int k = 0; k < 4; ++k) op.v[k] = {{q.corners[k].x, height - q.corners[k].y}, op.colour, uv[k]};
        }
        ops.push_back(op);
    };
    for (const eng::RenderCommand& c : commands) {
        switch (c.kind) {
            case eng::RenderKind::Quad: {
                if (c.quad.opacity == 0) break;
                if (c.quad.texture.empty()) {
                    BareOp op;
                    op.kind = BareOp::Flat;
                    op.colour = {c.quad.tint.r, c.quad.tint.g, c.quad.tint.b, c.quad.opacity};
                    for (int k = 0; k < 4; ++k)
                        op.v[k] = {{c.quad.corners[k].x, height - c.quad.corners[k].y}, op.colour, {0, 0}};
                    ops.push_back(op);
                    break;
                }
                quadOp(c.quad, store.texture(r, c.quad.texture));
                break;
            }
            case eng::RenderKind::Text: {
                const eng::TextRun& t = c.text;
                eng::TextureRef tex = store.texts().texture(r, t.fontFile, t.pointSize, t.color, t.text);
                if (!tex.texture) break;
                eng::TexturedQuad q;
                q.source = eng::Rect(0, 0, std::min<float>(tex.width, t.box.width), std::min<float>(tex.height, t.box.height));
                q.corners = t.corners;
                q.opacity = t.opacity;
                quadOp(q, tex);
                break;
            }
            case eng::RenderKind::PushClip: {
                BareOp op;
                op.kind = BareOp::Clip;
                const eng::Rect& k = c.clip;
                op.clip = {int(std::lround(k.minX())), int(std::lround(height - k.maxY())), int(std::lround(k.size.width)),
                           int(std::lround(k.size.height))};
                clips.push_back(op.clip);
                ops.push_back(op);
                break;
            }
            case eng::RenderKind::PopClip: {
                if (!clips.empty()) clips.pop_back();
                BareOp op;
                op.kind = clips.empty() ? BareOp::Unclip : BareOp::Clip;
                if (!clips.empty()) op.clip = clips.back();
                ops.push_back(op);
                break;
            }
        }
    }
    return ops;
}

void drawBare(SDL_Renderer* r, const std::vector<BareOp>& ops) {
    static const int tri[6] = {0, 1, 2, 0, 2, 3};
    for (const BareOp& op : ops) {
        switch (op.kind) {
            case BareOp::Copy:
                SDL_SetTextureColorMod(op.texture, op.colour.r, op.colour.g, op.colour.b);
                SDL_SetTextureAlphaMod(op.texture, op.colour.a);
                SDL_RenderCopyExF(r, op.texture, &op.src, &op.dst, 0, nullptr, op.flip);
                break;
            case BareOp::Triangles:
                SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(op.texture, 255);
                SDL_RenderGeometry(r, op.texture, op.v, 4, tri, 6);
                break;
            case BareOp::Flat:
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                SDL_RenderGeometry(r, nullptr, op.v, 4, tri, 6);
                break;
            case BareOp::Clip: SDL_RenderSetClipRect(r, &op.clip); break;
            case BareOp::Unclip: SDL_RenderSetClipRect(r, nullptr); break;
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
}

void benchBattleRender(int w, int h) {
    bench::GameWorld world(w, h);
    if (!world.ok() || !world.run(bench::mainRoadScript(bench::RoadEnd::Battle))) return;
    const std::vector<eng::RenderCommand> commands = world.drawList();
    eng::SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    eng::RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    if (!renderer) {
        std::printf("battle render: no software renderer: %s\n", SDL_GetError());
        return;
    }
    SDL_Renderer* r = renderer.get();
    eng::QuadRenderer quads(world.textures());
    eng::DrawStats stats = quads.draw(r, commands, w, h);  // builds every texture
    const std::vector<BareOp> ops = bareOps(commands, world.textures(), r, h);
    const int frames = 20;
    const bench::Paired t = bench::interleaved(
        [&] {
            for (int f = 0; f < frames; ++f) {
                SDL_RenderClear(r);
                quads.draw(r, commands, w, h);
                SDL_RenderFlush(r);
            }
        },
        [&] {
            for (int f = 0; f < frames; ++f) {
                SDL_RenderClear(r);
                drawBare(r, ops);
                SDL_RenderFlush(r);
            }
        },
        25);
    std::printf("battle render, %zu commands (%d quads drawn) at %dx%d (software): engine %.0f us/frame, "
                "bare SDL %.0f us/frame, ratio %.2f\n",
                commands.size(), stats.quadsDrawn, w, h, t.a / frames, t.b / frames, t.ratio);
    world.textures().forgetRenderer(r);
}

// The figure the program prints about its pictures when it ends, in KB; -1 when absent.
long residentTextureKb(const std::string& log) {
    const std::string key = "KB of decoded textures resident at most";
    const size_t at = log.find(key);
    if (at == std::string::npos) return -1;
    size_t start = log.rfind(' ', at - 2);
    start = start == std::string::npos ? 0 : start + 1;
    return std::atol(log.c_str() + start);
}

std::string textureFigure(long kb) {
    return kb < 0 ? std::string("not reported") : std::to_string(kb / 1024) + " MB";
}

void benchRoadMemory() {
    const std::string plain = bench::mainRoadScript(bench::RoadEnd::Whole);
    bench::ChildRun headless = bench::runProgram({"--headless", "--script-inline", plain});
    const std::string shots = std::filesystem::temp_directory_path() / "belq_bench_shots";
    std::filesystem::create_directories(shots);
    bench::ChildRun drawn =
        bench::runProgram({"--headless", "--script-inline", bench::mainRoadScript(bench::RoadEnd::Whole, shots)});
    size_t pictures = 0;
    for (const auto& e : std::filesystem::directory_iterator(shots)) pictures += e.path().extension() == ".png";
    std::filesystem::remove_all(shots);
    if (!headless.ok || !drawn.ok) {
        std::printf("road memory: the program failed (headless %s, drawn %s)\n", headless.ok ? "ok" : "failed",
                    drawn.ok ? "ok" : "failed");
        return;
    }
    const long tex = residentTextureKb(drawn.log);
    std::printf("main road peak memory: headless %ld MB, drawn (%zu shots) %ld MB; decoded textures resident %s",
                headless.peakKb / 1024, pictures, drawn.peakKb / 1024, textureFigure(tex).c_str());
    if (tex >= 0)
        std::printf("; goal %ld MB (headless + 1.1 x textures), drawn/goal %.2f", (headless.peakKb + tex * 11 / 10) / 1024,
                    double(drawn.peakKb) / double(headless.peakKb + tex * 11 / 10));
    std::printf("\n");
}

// CPU seconds this process has used (all threads).
double ownCpuSeconds() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void benchTitleWindow() {
    const std::vector<std::string> env{"SDL_VIDEODRIVER=dummy", "SDL_RENDER_DRIVER=software", "SDL_AUDIODRIVER=dummy"};
    const double seconds = 10;
    // The title held for a short and a long while: the difference is the
    // title's own cost, without the start-up.
    bench::ChildRun shortRun = bench::runProgram({"--script-inline", "wait 2\nquit\n"}, env);
    bench::ChildRun longRun =
        bench::runProgram({"--script-inline", "wait " + std::to_string(int(2 + seconds)) + "\nquit\n"}, env);
    if (!shortRun.ok || !longRun.ok) {
        std::printf("title in a window: the program failed: %s\n", (shortRun.ok ? longRun : shortRun).log.c_str());
        return;
    }
    const double game = (longRun.cpuSeconds - shortRun.cpuSeconds) / seconds;

    // The bare loop: the title's quads, the same renderer, the same pace.
    double bare = 0;
    long bareKb = 0;
    {
        bench::GameWorld world;
        if (!world.ok() || !world.run(bench::mainRoadScript(bench::RoadEnd::Title))) return;
        const std::vector<eng::RenderCommand> commands = world.drawList();
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::printf("title in a window: no video: %s\n", SDL_GetError());
            return;
        }
        SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 800, 480, 0);
        SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (r) {
            const std::vector<BareOp> ops = bareOps(commands, world.textures(), r, 480);
            const double cpu0 = ownCpuSeconds();
            const Uint64 freq = SDL_GetPerformanceFrequency(), t0 = SDL_GetPerformanceCounter();
            const int frames = int(seconds * 60);
            for (int f = 0; f < frames; ++f) {
                SDL_RenderClear(r);
                drawBare(r, ops);
                SDL_RenderPresent(r);
                const double due = double(f + 1) / 60;
                const double now = double(SDL_GetPerformanceCounter() - t0) / freq;
                if (due > now) SDL_Delay(Uint32((due - now) * 1000));
            }
            bare = (ownCpuSeconds() - cpu0) / seconds;
            world.textures().forgetRenderer(r);
            SDL_DestroyRenderer(r);
        }
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        struct rusage u {};
        getrusage(RUSAGE_SELF, &u);
        bareKb = u.ru_maxrss;
    }
    const long tex = residentTextureKb(longRun.log);
    std::printf("title in a window (software, 60 fps): game %.0f%% of a core, bare SDL %.0f%%, ratio %.2f; "
                "game peak %ld MB, decoded textures resident %s",
                game * 100, bare * 100, bare > 0 ? game / bare : 0.0, longRun.peakKb / 1024, textureFigure(tex).c_str());
    // The memory goal: the same title headless plus 1.1 x the textures.
    const bench::ChildRun headless =
        bench::runProgram({"--headless", "--script-inline", "wait " + std::to_string(int(2 + seconds)) + "\nquit\n"});
    if (headless.ok && tex > 0) {
        const long goal = headless.peakKb + tex * 11 / 10;
        std::printf("; headless %ld MB, goal %ld MB, window/goal %.2f", headless.peakKb / 1024, goal / 1024,
                    double(longRun.peakKb) / double(goal));
    }
    std::printf("\n");
    (void)bareKb;
}

bench::Register battleRender("battle_render_vs_bare_sdl", [] {
    benchBattleRender(800, 480);
    benchBattleRender(1600, 960);
});
bench::Register roadMemory("main_road_peak_memory", benchRoadMemory);
bench::Register titleWindow("title_window_cpu", benchTitleWindow);

}  // namespace
