// Figures of the built game: the battle's frame drawn by the quad renderer
// with SDL's software renderer beside a bare loop of the cheapest SDL calls
// drawing the same shapes on the same textures (BareDraw), in time and in
// instructions; the peak memory of the scripted main
// road, headless and with a screenshot of every screen, beside the decoded
// bytes of the textures resident at the drawn road's peak; and the game in
// a window at its title (software renderer; an X window under xvfb-run,
// else SDL's dummy video driver) beside a bare program drawing the title's
// shapes with the cheapest SDL calls at the same 60 frames a second and
// playing the same music, in CPU and peak memory.

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BareDraw.h"
#include "BenchGame.h"
#include "BenchProcess.h"
#include "BenchRegistry.h"
#include "BenchTiming.h"
#include "backend/QuadRenderer.h"
#include "backend/SdlHandles.h"
#include "backend/TextTextures.h"

namespace {

using bench::BareOp;
using bench::bareOps;
using bench::drawBare;

}  // namespace

namespace bench {

// Frames of the battle drawn by the engine's quad renderer; out of line and
// named, so callgrind can count them.
__attribute__((noinline)) void renderEngineFrames(SDL_Renderer* r, eng::QuadRenderer& quads,
                                                  const std::vector<eng::RenderCommand>& commands, int w, int h,
                                                  int frames) {
    for (int f = 0; f < frames; ++f) {
        SDL_RenderClear(r);
        quads.draw(r, commands, w, h);
        SDL_RenderFlush(r);
    }
}

// The same frames drawn by the bare calls.
__attribute__((noinline)) void renderBareFrames(SDL_Renderer* r, const std::vector<BareOp>& ops, int frames) {
    for (int f = 0; f < frames; ++f) {
        SDL_RenderClear(r);
        drawBare(r, ops);
        SDL_RenderFlush(r);
    }
}

}  // namespace bench

namespace {

// The battle a few turns in, drawn onto a software renderer of its size.
struct BattleFrame {
    bench::GameWorld world;
    std::vector<eng::RenderCommand> commands;
    eng::SurfacePtr target;
    eng::RendererPtr renderer;
    std::unique_ptr<eng::QuadRenderer> quads;
    std::vector<BareOp> ops;
    eng::DrawStats stats;
    int w, h;
    bool ok = false;

    BattleFrame(int width, int height) : world(width, height), w(width), h(height) {
        if (!world.ok() || !world.run(bench::mainRoadScript(bench::RoadEnd::Battle))) return;
        commands = world.drawList();
        target.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        renderer.reset(SDL_CreateSoftwareRenderer(target.get()));
        if (!renderer) {
            std::printf("battle render: no software renderer: %s\n", SDL_GetError());
            return;
        }
        quads = std::make_unique<eng::QuadRenderer>(world.textures());
        stats = quads->draw(renderer.get(), commands, w, h);  // builds every texture
        ops = bareOps(commands, world.textures(), renderer.get(), h);
        ok = true;
    }
    ~BattleFrame() {
        if (renderer) world.textures().forgetRenderer(renderer.get());
    }
};

void benchBattleRender(int w, int h) {
    BattleFrame b(w, h);
    if (!b.ok) return;
    SDL_Renderer* r = b.renderer.get();
    const int frames = 20;
    const bench::Paired t = bench::interleaved([&] { bench::renderEngineFrames(r, *b.quads, b.commands, w, h, frames); },
                                               [&] { bench::renderBareFrames(r, b.ops, frames); }, 25);
    const bench::BareCounts n = bench::countOps(b.ops);
    std::printf("battle render, %zu commands (%d quads drawn; bare: %d copies, %d rotated copies, %d triangle pairs, "
                "%d fills) at %dx%d (software): engine %.0f us/frame, bare SDL %.0f us/frame, ratio %.2f "
                "(median of 25 interleaved pairs of %d frames)\n  command: %s\n",
                b.commands.size(), b.stats.quadsDrawn, n.copies, n.turned, n.triangles, n.fills, w, h, t.a / frames,
                t.b / frames, t.ratio, frames,
                bench::commandLine({bench::selfPath(), "battle_render_vs_bare_sdl"}, {"SDL_VIDEODRIVER=dummy"}).c_str());
}

// The helper callgrind runs: the battle at 800x480, ten frames each way after one of each.
void battleRenderOnce() {
    BattleFrame b(800, 480);
    if (!b.ok) return;
    bench::renderEngineFrames(b.renderer.get(), *b.quads, b.commands, 800, 480, 10);
    bench::renderBareFrames(b.renderer.get(), b.ops, 10);
}

void benchBattleRenderInstructions() {
    const bench::Instructions n =
        bench::callgrind({bench::selfPath(), "battle_render_once"}, {"bench::renderEngineFrames(", "bench::renderBareFrames("},
                         {"SDL_VIDEODRIVER=dummy"});
    if (!n.ok || n.inside[1] == 0) {
        std::printf("battle render in instructions: callgrind gave no count (is valgrind installed?)\n");
        return;
    }
    std::printf("battle render at 800x480 in instructions (callgrind, 10 frames each way): engine %llu per frame, "
                "bare SDL %llu, ratio %.2f\n  command: %s\n",
                n.inside[0] / 10, n.inside[1] / 10, double(n.inside[0]) / double(n.inside[1]), n.command.c_str());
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
    bench::ProcessRun headless = bench::runProgram({"--headless", "--script-inline", plain});
    const std::string shots = std::filesystem::temp_directory_path() / "belq_bench_shots";
    std::filesystem::create_directories(shots);
    bench::ProcessRun drawn =
        bench::runProgram({"--headless", "--script-inline", bench::mainRoadScript(bench::RoadEnd::Whole, shots)});
    size_t pictures = 0;
    for (const auto& e : std::filesystem::directory_iterator(shots)) pictures += e.path().extension() == ".png";
    std::filesystem::remove_all(shots);
    if (!headless.ok || !drawn.ok) {
        std::printf("road memory: the program failed (headless %s, drawn %s)\n", headless.ok ? "ok" : "failed",
                    drawn.ok ? "ok" : "failed");
        return;
    }
    const long tex = residentTextureKb(drawn.output);
    std::printf("main road peak memory: headless %ld MB, drawn (%zu shots) %ld MB; decoded textures resident %s",
                headless.peakKb / 1024, pictures, drawn.peakKb / 1024, textureFigure(tex).c_str());
    if (tex >= 0)
        std::printf("; goal %ld MB (headless + 1.1 x textures), drawn/goal %.2f", (headless.peakKb + tex * 11 / 10) / 1024,
                    double(drawn.peakKb) / double(headless.peakKb + tex * 11 / 10));
    std::printf("\n");
}

// The environment of a title run: the software renderer, silent audio, and
// a real window when there is a display (xvfb-run gives one), else SDL's
// dummy video driver.
std::vector<std::string> titleEnvironment() {
    std::vector<std::string> env{"SDL_RENDER_DRIVER=software", "SDL_AUDIODRIVER=dummy"};
    const char* display = std::getenv("DISPLAY");
    env.push_back(display && *display ? "SDL_VIDEODRIVER=x11" : "SDL_VIDEODRIVER=dummy");
    return env;
}

}  // namespace

namespace bench {

// One frame of the bare title: the window's events, the clear, the calls,
// the present. Out of line and named, so callgrind can count it.
__attribute__((noinline)) void titleBareFrame(SDL_Renderer* r, const std::vector<BareOp>& ops) {
    for (SDL_Event e; SDL_PollEvent(&e);) {
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    drawBare(r, ops);
    SDL_RenderPresent(r);
}

}  // namespace bench

namespace {

// The bare title, the helper run as a child: the game built headless (the
// same seeded world a scripted window shows) runs the same seconds from its
// start, and every frame's draw list is turned into the cheapest SDL calls
// before any drawing; then the window (of the same size) shows those
// frames in order at the game's 60 frames a second, reading its events each
// frame, while SDL_mixer plays the title's music as the game does.
void titleBare() {
    const std::vector<std::string>& args = bench::helperArguments();
    const int seconds = args.empty() ? 10 : std::atoi(args[0].c_str());
    bench::GameWorld world;
    if (!world.ok() || SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) std::exit(1);
    SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 480, 0);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!r) std::exit(1);
    std::vector<std::vector<BareOp>> frames;
    const bool ran = world.run("wait " + std::to_string(seconds) + "\n", [&] {
        frames.push_back(bareOps(world.drawList(), world.textures(), r, 480));
        return true;
    });
    if (!ran || frames.empty()) std::exit(1);
    Mix_Music* music = nullptr;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        music = Mix_LoadMUS((std::string(BELQ_BENCH_ASSETS) + "/sound/bg.mp3").c_str());
        if (music) {
            Mix_VolumeMusic(int(0.7f * MIX_MAX_VOLUME));
            Mix_PlayMusic(music, -1);
        }
    }
    const Uint64 freq = SDL_GetPerformanceFrequency(), t0 = SDL_GetPerformanceCounter();
    for (size_t f = 0; f < frames.size(); ++f) {
        bench::titleBareFrame(r, frames[f]);
        const double due = double(f + 1) / 60;
        const double now = double(SDL_GetPerformanceCounter() - t0) / freq;
        if (due > now) SDL_Delay(Uint32((due - now) * 1000));
    }
    world.textures().forgetRenderer(r);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    if (music) {
        Mix_HaltMusic();
        Mix_FreeMusic(music);
    }
    Mix_CloseAudio();
    SDL_Quit();
}

void benchTitleWindow() {
    const std::vector<std::string> env = titleEnvironment();
    const int seconds = 10;
    // Each side held at the title for a short and a long while: the
    // difference is the title's own cost, without the start-up. Game and
    // bare take turns, three rounds.
    auto gameArgs = [](int s) { return std::vector<std::string>{"--script-inline", "wait " + std::to_string(s) + "; quit"}; };
    auto bareArgs = [](int s) { return std::vector<std::string>{bench::selfPath(), "title_bare", std::to_string(s)}; };
    std::vector<double> games, bares, ratios;
    long peakKb = 0;
    std::string textureLog;
    for (int round = 0; round < 3; ++round) {
        const bench::ProcessRun gs = bench::runProgram(gameArgs(2), env);
        const bench::ProcessRun bs = bench::runProcess(bareArgs(2), env);
        const bench::ProcessRun gl = bench::runProgram(gameArgs(2 + seconds), env);
        const bench::ProcessRun bl = bench::runProcess(bareArgs(2 + seconds), env);
        if (!gs.ok || !gl.ok || !bs.ok || !bl.ok) {
            std::printf("title in a window: a run failed: %s%s\n", (gs.ok ? gl : gs).output.c_str(),
                        (bs.ok ? bl : bs).output.c_str());
            return;
        }
        const double game = (gl.cpuSeconds - gs.cpuSeconds) / seconds, bare = (bl.cpuSeconds - bs.cpuSeconds) / seconds;
        games.push_back(game);
        bares.push_back(bare);
        if (bare > 0) ratios.push_back(game / bare);
        peakKb = gl.peakKb;
        textureLog = gl.output;
    }
    const long tex = residentTextureKb(textureLog);
    std::printf("title in a window (%s, software renderer, 60 fps, music): game %.1f%% of a core, bare SDL %.1f%%, "
                "ratio %.2f (medians of 3 interleaved rounds, each the CPU of a %d s run less that of a 2 s one); "
                "game peak %ld MB, decoded textures resident %s",
                env.back().c_str() + std::string("SDL_VIDEODRIVER=").size(), bench::median(games) * 100,
                bench::median(bares) * 100, bench::median(ratios), 2 + seconds, peakKb / 1024,
                textureFigure(tex).c_str());
    // The memory goal: the same title headless plus 1.1 x the textures.
    const bench::ProcessRun headless =
        bench::runProgram({"--headless", "--script-inline", "wait " + std::to_string(2 + seconds) + "\nquit\n"});
    if (headless.ok && tex > 0) {
        const long goal = headless.peakKb + tex * 11 / 10;
        std::printf("; headless %ld MB, goal %ld MB, window/goal %.2f", headless.peakKb / 1024, goal / 1024,
                    double(peakKb) / double(goal));
    }
    std::printf("\n  command: %s\n  game alone: %s\n  bare alone: %s\n",
                bench::commandLine({bench::selfPath(), "title_window_cpu"}).c_str(),
                bench::commandLine(std::vector<std::string>{BELQ_BENCH_PROGRAM, "--save-dir", "/tmp/belq-title",
                                                            "--seed", "1", "--script-inline", "wait 12; quit"},
                                   env)
                    .c_str(),
                bench::commandLine(bareArgs(2 + seconds), env).c_str());
}

// The title's frame in instructions: callgrind counts the game's frames
// (eng::Director::frame: the scene's step, the draw list, the draw and the
// present) and the bare title's, each held 2 s and 12 s at the title; the
// difference over the 600 frames between is one frame at the title. The
// music's thread, the same on both sides, is not in either count.
void benchTitleInstructions() {
    const std::vector<std::string> env = titleEnvironment();
    char dir[] = "/tmp/belq_bench_title_XXXXXX";
    if (!mkdtemp(dir)) return;
    auto game = [&](int s) {
        return bench::callgrind({BELQ_BENCH_PROGRAM, "--save-dir", std::string(dir) + "/save" + std::to_string(s), "--seed",
                                 "1", "--script-inline", "wait " + std::to_string(s) + "; quit"},
                                {"eng::Director::frame("}, env);
    };
    auto bare = [&](int s) {
        return bench::callgrind({bench::selfPath(), "title_bare", std::to_string(s)}, {"bench::titleBareFrame("}, env);
    };
    const bench::Instructions gs = game(2), gl = game(12), bs = bare(2), bl = bare(12);
    std::filesystem::remove_all(dir);
    if (!gs.ok || !gl.ok || !bs.ok || !bl.ok || bl.inside[0] <= bs.inside[0]) {
        std::printf("title in instructions: callgrind gave no count (is valgrind installed?)\n");
        return;
    }
    const double g = double(gl.inside[0] - gs.inside[0]) / 600, b = double(bl.inside[0] - bs.inside[0]) / 600;
    std::printf("title frame in instructions (callgrind, %s, frames 121 to 720 at the title): game %.0f per frame, "
                "bare SDL %.0f, ratio %.2f\n  commands: %s\n    %s\n    %s\n    %s\n",
                env.back().c_str() + std::string("SDL_VIDEODRIVER=").size(), g, b, g / b, gs.command.c_str(),
                gl.command.c_str(), bs.command.c_str(), bl.command.c_str());
}

bench::Register battleRender("battle_render_vs_bare_sdl", [] {
    benchBattleRender(800, 480);
    benchBattleRender(1600, 960);
});
bench::Register battleRenderInstructions("battle_render_instructions", benchBattleRenderInstructions);
bench::RegisterHelper battleRenderHelper("battle_render_once", battleRenderOnce);
bench::Register roadMemory("main_road_peak_memory", benchRoadMemory);
bench::Register titleWindow("title_window_cpu", benchTitleWindow);
bench::Register titleInstructions("title_instructions", benchTitleInstructions);
bench::RegisterHelper titleBareHelper("title_bare", titleBare);

}  // namespace
