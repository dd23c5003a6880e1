// What the engine adds to drawing: 2,000 sprites of one sheet drawn as a
// scene (tree walk, transforms, batching) against the same 2,000 quads
// handed straight to SDL_RenderGeometry. Both draw offscreen on the software
// renderer, one frame per iteration; the ratio is printed at the end.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "backend/sdl/SdlRenderDevice.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

namespace {

// Draws one fixed set of textured quads in two ways and compares the CPU time. Placements, sheet
// pixels and cell rectangles come from shared helpers, so both sides get the same positions and
// image. The engine side turns them into a scene of sprites that SceneManager draws through
// eng::Renderer; the raw side computes its vertices once and hands them to SDL in a single call
// per frame. RatioReporter collects both times by benchmark name and prints their quotient after
// the last run.
constexpr int kSprites = 2000;
constexpr int kFrameW = 1136, kFrameH = 640;
constexpr int kSheet = 256, kCell = 64; // a 4 x 4 sheet of 64-pixel frames

struct Placement {
    // y grows upwards, as in the scene; BM_RawGeometry flips it for SDL.
    float x, y; // centre, design units (= pixels here)
    // Index into the sheet, row by row from the top left, 0 to 15.
    int cell;
};

std::vector<Placement> placements() {
    // The fixed seed matters: each benchmark calls this for itself and must get the same list.
    std::mt19937 gen(12345);
    // Centres may lie right at the border, so some quads hang partly outside the output.
    std::uniform_real_distribution<float> px(0, kFrameW), py(0, kFrameH);
    std::uniform_int_distribution<int> cell(0, (kSheet / kCell) * (kSheet / kCell) - 1);
    std::vector<Placement> out(kSprites);
    for (Placement& p : out)
        p = {px(gen), py(gen), cell(gen)};
    return out;
}

std::vector<uint8_t> sheetPixels() {
    std::vector<uint8_t> rgba(kSheet * kSheet * 4);
    for (int y = 0; y < kSheet; ++y)
        for (int x = 0; x < kSheet; ++x) {
            uint8_t* p = &rgba[(y * kSheet + x) * 4];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            // Column plus row runs from 0 to 6, so this stays between 0 and 192 and fits a byte,
            // as x and y do with a 256-pixel sheet.
            p[2] = static_cast<uint8_t>((x / kCell + y / kCell) * 32);
            // The first four columns and rows of each cell are clear, leaving 60 x 60 of 64 x 64
            // pixels opaque. The sheet therefore needs blending.
            p[3] = (x % kCell < 4 || y % kCell < 4) ? 0 : 255; // transparent rims
        }
    return rgba;
}

// The column is the remainder and the row the quotient: cell 6 is column 2, row 1, so its corner
// is at (128, 64).
eng::Rect cellRect(int cell) {
    int perRow = kSheet / kCell;
    return eng::Rect(static_cast<float>(cell % perRow * kCell), static_cast<float>(cell / perRow * kCell),
                     kCell, kCell);
}

void BM_EngineSprites(benchmark::State& state) {
    auto device = sdl::SdlRenderDevice::createOffscreen(kFrameW, kFrameH);
    if (!device) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    eng::Renderer renderer(*device);
    auto& scenes = eng::SceneManager::instance();
    // The scene manager is shared by the whole process, so it is brought to a known state before
    // the sizes and the renderer are set.
    scenes.reset();
    scenes.setFrameSize(kFrameW, kFrameH);
    // Design and frame size are equal, which makes one design unit one pixel. The raw quads match
    // the sprites only because of this.
    scenes.setDesignResolution(kFrameW, kFrameH);
    scenes.setRenderer(&renderer);
    {
        // The local handles to sheet, frames and scene end with this block; from then on the scene
        // manager keeps the scene for the draws below.
        auto sheet = eng::Texture::createFromPixels(kSheet, kSheet, sheetPixels(), "sheet.png");
        std::vector<eng::RefPtr<eng::SpriteFrame>> frames;
        // One frame per cell in index order, so Placement::cell can pick from the vector directly.
        // Sprites with the same cell share a frame.
        for (int c = 0; c < (kSheet / kCell) * (kSheet / kCell); ++c)
            frames.push_back(eng::SpriteFrame::create(sheet, cellRect(c)));
        auto scene = eng::Scene::create();
        for (const Placement& p : placements()) {
            auto sprite = eng::Sprite::createWithFrame(frames[static_cast<size_t>(p.cell)].get());
            sprite->setPosition(p.x, p.y);
            scene->addChild(sprite);
        }
        scenes.runScene(scene);
    }
    scenes.draw(); // uploads the sheet
    for (auto _ : state)
        scenes.draw();
    state.counters["draw calls"] = renderer.drawCalls();
    state.counters["quads"] = renderer.quadsDrawn();
    // Counting sprites, not frames, gives a rate that can be read against BM_RawGeometry's, which
    // counts the same way.
    state.SetItemsProcessed(state.iterations() * kSprites);
    // Done while renderer and device are still alive, as the scene manager outlasts both.
    scenes.reset();
}

void BM_RawGeometry(benchmark::State& state) {
    auto device = sdl::SdlRenderDevice::createOffscreen(kFrameW, kFrameH);
    if (!device) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    SDL_Renderer* r = device->renderer();
    std::vector<uint8_t> pixels = sheetPixels();
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSheet, kSheet);
    SDL_UpdateTexture(tex, nullptr, pixels.data(), kSheet * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);

    // The quads the sprites make: centred on their position, y flipped.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const SDL_Color white{255, 255, 255, 255};
    for (const Placement& p : placements()) {
        eng::Rect c = cellRect(p.cell);
        // SDL takes texture coordinates from 0 to 1: cell 6 spans 0.5 to 0.75 across and 0.25 to
        // 0.5 down.
        float l = c.minX() / kSheet, rt = c.maxX() / kSheet, t = c.minY() / kSheet, b = c.maxY() / kSheet;
        float x0 = p.x - kCell / 2.0f, x1 = p.x + kCell / 2.0f;
        // A centre at y = 100 gives top = 640 - 132 = 508 and bottom = 640 - 68 = 572.
        float top = kFrameH - (p.y + kCell / 2.0f), bottom = kFrameH - (p.y - kCell / 2.0f);
        // Indices count from the start of the whole vertex list: the third quad has base 8 and
        // adds 8, 9, 10, 10, 9, 11.
        int base = static_cast<int>(vertices.size());
        vertices.push_back({{x0, bottom}, white, {l, b}});
        vertices.push_back({{x1, bottom}, white, {rt, b}});
        vertices.push_back({{x0, top}, white, {l, t}});
        vertices.push_back({{x1, top}, white, {rt, t}});
        for (int q : {0, 1, 2, 2, 1, 3})
            indices.push_back(base + q);
    }
    // The geometry is ready by now, so the loop times only the clear, one submission of 8,000
    // vertices and 12,000 indices, and the flush that has SDL carry them out.
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderGeometry(r, tex, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        SDL_RenderFlush(r);
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    SDL_DestroyTexture(tex);
}

// The reporter finds both results by these function names, and its quotient needs both in the same
// time unit.
BENCHMARK(BM_EngineSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawGeometry)->Unit(benchmark::kMillisecond);

// The usual console output, plus the engine's cost relative to raw SDL, in
// CPU time: both run on this one thread, and CPU time holds steady on a
// busy machine where wall time does not.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // A median, if repetitions are asked for, comes after the single runs and replaces their
    // times.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                m_time[run.run_name.function_name] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto engine = m_time.find("BM_EngineSprites"), raw = m_time.find("BM_RawGeometry");
        // Printed only if both benchmarks have a time, so a filter that leaves one out drops the
        // line. 6 ms against 4 ms prints 1.50.
        if (engine != m_time.end() && raw != m_time.end() && raw->second > 0)
            std::printf("Engine / raw SDL_RenderGeometry (CPU time): %.2f\n", engine->second / raw->second);
    }

  private:
    std::map<std::string, double> m_time;
};

} // namespace

// Written out in place of BENCHMARK_MAIN because the run needs its own reporter, which takes over
// the console output. The benchmarks themselves are registered before main starts.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
