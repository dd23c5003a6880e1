// What a frame of each settled screen costs on the software renderer, as a
// ratio to the floor: one opaque full-screen texture copy of the same size
// on the same renderer. Each screen is reached as a player reaches it, then
// the same frame is drawn once per iteration. A static part is kept only
// where play keeps it (a few frames stepped and drawn first, on a screen of
// their own); drawing one frame again and again, anything would seem to
// stand still. The ratios are printed at the end. --window [frames] (under xvfb-run) times the screens drawn
// and presented in a window instead. --draw-static draws static layers every frame instead of keeping them.
// --coverage prints instead how often each screen's quads cover the output, split by kind; --shots DIR writes
// DIR/<screen>.png of the very frame each screen's benchmark timed (add --benchmark_min_time=0 for one frame
// of each).
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend/sdl/SdlRenderDevice.h"
#include "backend/sdl/TriangleClipper.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/resources/Image.h"
#include "support/BusyScreens.h"
#include "support/TempDir.h"

namespace {

// Times one frame of each busy screen on the software renderer and sets it against a plain
// full-screen copy. Each benchmark makes its own offscreen device of this size; the screens are
// drawn by the shared SceneManager through an eng::Renderer that is attached for the run and
// detached before it goes. main either takes one of two side paths, which draw each screen once
// and time nothing, or registers the benchmarks and runs them under RatioReporter, which gathers
// CPU times by name and divides them by BM_Floor's. For coverage, CoverageDevice sits between
// renderer and real device and measures the batches that pass through.
constexpr int kFrameW = 1136, kFrameH = 640;

// Passes everything on to the real device and adds up the pixels each kind
// of batch covers inside the output (and the clip).
class CoverageDevice : public eng::RenderDevice {
  public:
    explicit CoverageDevice(eng::RenderDevice& real) : m_real(real) {}
    int createTexture(int w, int h, const uint8_t* rgba) override {
        int id = m_real.createTexture(w, h, rgba);
        m_sizes[id] = {w, h};
        return id;
    }
    void destroyTexture(int id) override { m_real.destroyTexture(id); }
    int width() const override { return m_real.width(); }
    int height() const override { return m_real.height(); }
    void beginFrame(eng::Color4 clear) override {
        m_area.clear();
        m_batches.clear();
        m_area["clear"] += 1.0 * width() * height();
        m_real.beginFrame(clear);
    }
    void setClip(const eng::Rect* px) override {
        m_clip = px ? std::optional<eng::Rect>(*px) : std::nullopt;
        m_real.setClip(px);
    }
    void drawTriangles(int texture, eng::BlendFunc blend, const eng::Vertex* v, int vertexCount,
                       const int* idx, int indexCount) override {
        const eng::Rect r = visible();
        std::vector<eng::Vertex> cutV;
        std::vector<int> cutI;
        sdl::TriangleClipper::clip(v, idx, indexCount, r.minX(), r.minY(), r.maxX(), r.maxY(), cutV, cutI);
        double area = 0;
        for (size_t i = 0; i + 2 < cutI.size(); i += 3) {
            const eng::Vertex &a = cutV[cutI[i]], &b = cutV[cutI[i + 1]], &c = cutV[cutI[i + 2]];
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        }
        bool clear = true, opaque = true;
        for (int i = 0; i < vertexCount; ++i) {
            clear = clear && v[i].a == 0;
            opaque = opaque && v[i].a == 255;
        }
        std::string kind = texture ? "texture" : "solid";
        kind += clear ? " a=0" : opaque ? " a=255" : " translucent";
        if (blend == eng::BlendFunc::opaque())
            kind += " (no blend)";
        else if (!(blend == eng::BlendFunc::normal()))
            kind += " (other blend)";
        m_area[kind] += area;
        const auto start = std::chrono::steady_clock::now();
        m_real.drawTriangles(texture, blend, v, vertexCount, idx, indexCount);
        m_real.endFrame(); // offscreen: what SDL queued is drawn now
        char what[200];
        const auto size = m_sizes[texture];
        std::snprintf(what, sizeof what,
                      "%-24s %4dx%-4d %d quads, first (%.1f,%.1f)-(%.1f,%.1f) uv %.3f,%.3f-%.3f,%.3f %s",
                      kind.c_str(), size.first, size.second, indexCount / 6, v[2].x, v[2].y, v[1].x, v[1].y,
                      v[2].u, v[2].v, v[1].u, v[1].v, sameColours(v, vertexCount) ? "" : "gradient");
        m_batches.push_back(
            {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
             what});
    }
    void fillRect(const eng::Rect& px, eng::Color4 color, eng::BlendFunc blend) override {
        const eng::Size shown = px.intersection(visible()).size;
        m_area[color.a == 255 ? "fill opaque" : "fill translucent"] += shown.width * shown.height;
        const auto start = std::chrono::steady_clock::now();
        m_real.fillRect(px, color, blend);
        m_real.endFrame();
        char what[120];
        std::snprintf(what, sizeof what, "fill (%.0f,%.0f)-(%.0f,%.0f) alpha %d", px.minX(), px.minY(),
                      px.maxX(), px.maxY(), color.a);
        m_batches.push_back(
            {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
             what});
    }
    int keepFrame() override { return m_real.keepFrame(); }
    bool restoreFrame(int kept) override {
        const auto start = std::chrono::steady_clock::now();
        const bool put = m_real.restoreFrame(kept);
        if (put) {
            m_area["kept frame put back"] += 1.0 * width() * height();
            m_batches.push_back(
                {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
                 "kept frame put back"});
        }
        return put;
    }
    void endFrame() override { m_real.endFrame(); }
    bool capture(std::vector<uint8_t>& rgba, int& w, int& h) override { return m_real.capture(rgba, w, h); }

    const std::map<std::string, double>& area() const { return m_area; }
    // Each batch of the frame with the milliseconds it took, slowest first.
    std::vector<std::pair<double, std::string>> slowest() const {
        auto b = m_batches;
        std::sort(b.begin(), b.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
        return b;
    }

  private:
    // The output rectangle, narrowed by the clip if one is set. Both are in output pixels, the
    // same space as the vertices measured against it.
    eng::Rect visible() const {
        const eng::Rect out(0, 0, static_cast<float>(width()), static_cast<float>(height()));
        return m_clip ? out.intersection(*m_clip) : out;
    }

    eng::RenderDevice& m_real;
    std::optional<eng::Rect> m_clip;
    std::map<int, std::pair<int, int>> m_sizes;
    std::map<std::string, double> m_area;
    std::vector<std::pair<double, std::string>> m_batches;

    static bool sameColours(const eng::Vertex* v, int n) {
        for (int i = 1; i < n; ++i)
            if (v[i].r != v[0].r || v[i].g != v[0].g || v[i].b != v[0].b || v[i].a != v[0].a)
                return false;
        return true;
    }
};

// Both floors share this body, so the blend mode is the only difference between them.
void floorCopy(benchmark::State& state, SDL_BlendMode mode) {
    auto device = sdl::SdlRenderDevice::createOffscreen(kFrameW, kFrameH);
    if (!device) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    SDL_Renderer* r = device->renderer();
    std::vector<uint8_t> pixels(static_cast<size_t>(kFrameW) * kFrameH * 4);
    // Every fourth byte is alpha and fully opaque; the others vary, byte 40 for instance being 280
    // mod 256 = 24. With opaque pixels the blended copy gives the same picture as the plain one,
    // and only the work differs.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (i % 4 == 3) ? 255 : static_cast<uint8_t>(i * 7);
    SDL_Texture* tex =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kFrameW, kFrameH);
    SDL_UpdateTexture(tex, nullptr, pixels.data(), kFrameW * 4);
    SDL_SetTextureBlendMode(tex, mode);
    for (auto _ : state) {
        // Null rectangles mean the whole texture onto the whole output. Both are the same size, so
        // nothing is scaled.
        SDL_RenderCopy(r, tex, nullptr, nullptr);
        // SDL may queue render commands; the flush makes it carry out the copy inside the timed
        // iteration.
        SDL_RenderFlush(r);
    }
    SDL_DestroyTexture(tex);
}

// RatioReporter looks this benchmark up by its name, so renaming it means changing the reporter
// too.
void BM_Floor(benchmark::State& state) {
    floorCopy(state, SDL_BLENDMODE_NONE);
}
// The same copy with SDL's default for a texture with an alpha channel.
void BM_FloorBlended(benchmark::State& state) {
    floorCopy(state, SDL_BLENDMODE_BLEND);
}

// What the main menu's two full-screen overlays cost on their own, drawn by
// SDL's software renderer.
void overlay(benchmark::State& state, const char* file, SDL_BlendMode mode, int w, int h) {
    auto device = sdl::SdlRenderDevice::createOffscreen(kFrameW, kFrameH);
    SDL_Renderer* r = device->renderer();
    // Colour and alpha are both 100. Together with the alpha mod of 190 the effective alpha is
    // about 74 of 255, neither invisible nor opaque, so real blending has to be done.
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 100);
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(tex, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(tex, mode);
    SDL_SetTextureAlphaMod(tex, 190);
    // Drawn unscaled from the top left corner. At 1136 x 720 the lowest 80 rows fall outside the
    // output; 900 x 420 covers about 52% of it.
    SDL_Rect dst{0, 0, w, h};
    for (auto _ : state) {
        SDL_RenderCopy(r, tex, nullptr, &dst);
        SDL_RenderFlush(r);
    }
    (void)file;
    SDL_DestroyTexture(tex);
}
void BM_OverlayMultiply(benchmark::State& state) {
    overlay(state, "edge", SDL_BLENDMODE_MUL, 1136, 720);
}
void BM_OverlayAdd(benchmark::State& state) {
    overlay(state, "burn", SDL_BLENDMODE_ADD, 900, 420);
}
// The same two copies handed to the device, which blends them itself.
void overlayThroughDevice(benchmark::State& state, eng::BlendFunc blend, int w, int h) {
    auto device = sdl::SdlRenderDevice::createOffscreen(kFrameW, kFrameH);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 100);
    const int tex = device->createTexture(w, h, pixels.data());
    const float x1 = static_cast<float>(w), y1 = static_cast<float>(h);
    // Bottom left, bottom right, top left, top right, with y growing downwards. The vertex alpha
    // of 190 takes the place of the alpha mod in overlay(), so the two measurements can be
    // compared.
    const eng::Vertex v[4] = {{0, y1, 0, 1, 255, 255, 255, 190},
                              {x1, y1, 1, 1, 255, 255, 255, 190},
                              {0, 0, 0, 0, 255, 255, 255, 190},
                              {x1, 0, 1, 0, 255, 255, 255, 190}};
    // Two triangles that share the diagonal between corners 1 and 2.
    const int idx[6] = {0, 1, 2, 2, 1, 3};
    for (auto _ : state) {
        device->drawTriangles(tex, blend, v, 4, idx, 6);
        // There is no beginFrame in the loop, so no clear is included and each overlay lands on
        // the result of the one before.
        device->endFrame();
    }
}
void BM_OverlayMultiplyOwn(benchmark::State& state) {
    overlayThroughDevice(state, eng::BlendFunc::multiply(), 1136, 720);
}
void BM_OverlayAddOwn(benchmark::State& state) {
    overlayThroughDevice(state, eng::BlendFunc::alphaAdditive(), 900, 420);
}
// An empty frame: the clear and the end of the frame with no batch between them.
void BM_Clear(benchmark::State& state) {
    auto device = sdl::SdlRenderDevice::createOffscreen(kFrameW, kFrameH);
    for (auto _ : state) {
        device->beginFrame({0, 0, 0, 255});
        device->endFrame();
    }
}

// --draw-static: static layers drawn every frame, as before they were kept.
bool g_keepStatic = true;

// One settled screen on its own offscreen device: the frame the benchmark
// times is the frame written as its shot.
class ScreenFrame {
  public:
    explicit ScreenFrame(const std::string& name)
        : m_screen(name), m_device(sdl::SdlRenderDevice::createOffscreen(kFrameW, kFrameH)) {
        if (!m_screen.reached() || !m_device)
            return;
        m_renderer = std::make_unique<eng::Renderer>(*m_device);
        m_renderer->setKeepStaticLayers(g_keepStatic);
        eng::SceneManager::instance().setRenderer(m_renderer.get());
        draw(); // uploads the textures
    }
    ~ScreenFrame() {
        if (!m_renderer)
            return;
        eng::SceneManager::instance().setRenderer(nullptr);
        eng::Texture::forgetDevice(m_device.get());
    }
    ScreenFrame(const ScreenFrame&) = delete;
    ScreenFrame& operator=(const ScreenFrame&) = delete;

    std::string failure() const {
        return !m_screen.reached() ? m_screen.failure() : !m_device ? "no offscreen renderer" : "";
    }
    void draw() { eng::SceneManager::instance().draw(); }
    eng::Renderer& renderer() { return *m_renderer; }
    // Whether the static part is put back while the screen goes on as in
    // play (a few frames stepped, each drawn): the benchmark draws one frame
    // again and again, where anything would seem to stand still. The moment
    // timed is reached again after.
    bool keptInPlay() {
        if (!g_keepStatic)
            return false;
        const int before = m_renderer->framesRestored();
        for (int i = 0; i < 4; ++i) {
            m_screen.game().frames(1);
            draw();
        }
        return m_renderer->framesRestored() >= before + 2;
    }
    test::BusyScreen& screen() { return m_screen; }
    bool capture(std::vector<uint8_t>& rgba, int& w, int& h) { return m_device->capture(rgba, w, h); }
    bool write(const std::string& path) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        return capture(rgba, w, h) && eng::writePng(path, rgba.data(), w, h);
    }

  private:
    test::BusyScreen m_screen;
    std::unique_ptr<sdl::SdlRenderDevice> m_device;
    std::unique_ptr<eng::Renderer> m_renderer;
};

std::string g_shotsDir;

// Whether play keeps the screen's static part, asked of a screen of its own:
// the frame timed is the moment itself.
bool keptInPlay(const std::string& name) {
    ScreenFrame probe(name);
    return probe.failure().empty() && probe.keptInPlay();
}

void BM_Screen(benchmark::State& state, const std::string& name) {
    const bool keep = keptInPlay(name);
    ScreenFrame frame(name);
    if (const std::string why = frame.failure(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    // Not kept in play: timed drawn whole, as play draws it.
    frame.renderer().setKeepStaticLayers(keep);
    state.counters["kept in play"] = keep;
    for (auto _ : state)
        frame.draw();
    state.counters["draw calls"] = frame.renderer().drawCalls();
    state.counters["quads"] = frame.renderer().quadsDrawn();
    // The frame drawn as the loop draws it, twice more, so that a static part
    // kept by the second frame is put back by the third, as the loop does.
    frame.draw();
    frame.draw();
    state.counters["restored"] = frame.renderer().framesRestored() > 0;
    if (!g_shotsDir.empty() && !frame.write(g_shotsDir + "/" + name + ".png"))
        state.SkipWithError(("cannot write the shot of " + name).c_str());
}

// A screenshot of the main menu: the frame drawn, read back and written as
// PNG, by the platform's writer (libpng, fast) or by stb's.
void BM_Screenshot(benchmark::State& state, bool stb) {
    ScreenFrame frame("main_menu");
    if (const std::string why = frame.failure(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    const std::string path = test::TempDir::fresh("shot-bench") / "main_menu.png";
    eng::PhotoDecoder* platform = eng::PhotoDecoder::shared();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    for (auto _ : state) {
        frame.draw();
        if (!frame.capture(rgba, w, h) ||
            !(stb ? platform->eng::PhotoDecoder::writePng(path, rgba.data(), w, h)
                  : eng::writePng(path, rgba.data(), w, h))) {
            state.SkipWithError("cannot write the screenshot");
            break;
        }
    }
    state.counters["KiB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024;
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

void printCoverage() {
    for (const std::string& name : test::BusyScreen::names()) {
        test::BusyScreen screen(name);
        if (!screen.reached()) {
            std::printf("%s: %s\n", name.c_str(), screen.failure().c_str());
            continue;
        }
        auto real = sdl::SdlRenderDevice::createOffscreen(kFrameW, kFrameH);
        CoverageDevice device(*real);
        eng::Renderer renderer(device);
        auto& scenes = eng::SceneManager::instance();
        scenes.setRenderer(&renderer);
        // The third frame, as the benchmark's loop draws it: a static part
        // kept by the second is put back.
        for (int i = 0; i < 3; ++i)
            scenes.draw();
        scenes.setRenderer(nullptr);
        const double screenArea = 1.0 * kFrameW * kFrameH;
        double total = 0;
        for (auto& [kind, a] : device.area())
            total += a;
        std::printf("%s: %.2f screens, %d quads, %d draw calls\n", name.c_str(), total / screenArea,
                    renderer.quadsDrawn(), renderer.drawCalls());
        for (auto& [kind, a] : device.area())
            std::printf("    %-32s %.2f\n", kind.c_str(), a / screenArea);
        const auto slowest = device.slowest();
        for (size_t i = 0; i < slowest.size() && i < 6; ++i)
            std::printf("    %6.2f ms  %s\n", slowest[i].first, slowest[i].second.c_str());
        eng::Texture::forgetDevice(&device);
    }
}

// --- in a window ----------------------------------------------------------------

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t); // every thread: the rasteriser's too
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct WindowCost {
    double wallMs, cpuMs;
};

// `frames` frames of draw() (which presents), after five to warm up: the wall
// time from frame start to present, and the CPU time of the whole process.
WindowCost timeFrames(int frames, const std::function<void()>& draw) {
    for (int i = 0; i < 5; ++i)
        draw();
    double wall = 0;
    const double cpu0 = cpuMs();
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        draw();
        wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    return {wall / frames, (cpuMs() - cpu0) / frames};
}

// --window [frames]: each screen drawn into a real window as the desktop
// program draws it (its renderer, presented every frame), against a window
// copying one opaque picture of its size.
int runWindow(int frames) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s (run under xvfb-run)\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("frame bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kFrameW, kFrameH, 0);
    auto device = window ? sdl::SdlRenderDevice::createForWindow(window) : nullptr;
    if (!device) {
        std::fprintf(stderr, "no window renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(device->renderer(), &info);
    std::printf("renderer %s, %d frames each; CPU of the whole process per frame\n", info.name, frames);
    std::vector<uint8_t> pixels(static_cast<size_t>(kFrameW) * kFrameH * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (i % 4 == 3) ? 255 : static_cast<uint8_t>(i * 7);
    SDL_Texture* tex = SDL_CreateTexture(device->renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         kFrameW, kFrameH);
    SDL_UpdateTexture(tex, nullptr, pixels.data(), kFrameW * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    const WindowCost floor = timeFrames(frames, [&] {
        SDL_RenderCopy(device->renderer(), tex, nullptr, nullptr);
        SDL_RenderPresent(device->renderer());
    });
    SDL_DestroyTexture(tex);
    std::printf("  %-16s %6.2f ms to present %6.2f ms CPU\n", "floor", floor.wallMs, floor.cpuMs);
    for (const std::string& name : test::BusyScreen::names()) {
        const bool keep = keptInPlay(name);
        test::BusyScreen screen(name);
        if (!screen.reached()) {
            std::printf("  %-16s %s\n", name.c_str(), screen.failure().c_str());
            continue;
        }
        eng::Renderer renderer(*device);
        renderer.setKeepStaticLayers(keep); // as play keeps it
        auto& scenes = eng::SceneManager::instance();
        scenes.setRenderer(&renderer);
        const WindowCost c = timeFrames(frames, [&] { scenes.draw(); });
        scenes.setRenderer(nullptr);
        eng::Texture::forgetDevice(device.get());
        std::printf(
            "  %-16s %6.2f ms to present %6.2f ms CPU  %5.2fx the floor's CPU, %3d of %d put back%s\n",
            name.c_str(), c.wallMs, c.cpuMs, c.cpuMs / floor.cpuMs, renderer.framesRestored(), frames + 5,
            c.cpuMs > 2 * floor.cpuMs ? "  over 2" : "");
    }
    device.reset();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred &&
                (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")) {
                m_time[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto floor = m_time.find("BM_Floor");
        if (floor == m_time.end() || floor->second <= 0)
            return;
        std::printf("Per frame, as a multiple of the floor (CPU time; goal for a screen: at most 3):\n");
        int over = 0, screens = 0;
        for (const std::string& name : m_order) {
            if (name == "BM_Floor" || !m_time.count(name))
                continue;
            const double ratio = m_time[name] / floor->second;
            const bool screen = m_screens.count(name) > 0;
            screens += screen;
            over += screen && ratio > 3;
            std::printf("  %-28s %6.2f%s\n", name.c_str(), ratio, screen && ratio > 3 ? "  over 3" : "");
        }
        std::printf("%d of %d screens within 3x the floor\n", screens - over, screens);
    }
    // In the order registered, which the ratios are printed in.
    void add(const std::string& name, bool screen) {
        m_order.push_back(name);
        if (screen)
            m_screens.insert(name);
    }

  private:
    std::map<std::string, double> m_time;
    std::vector<std::string> m_order;
    std::set<std::string> m_screens;
};

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], "--coverage") == 0) {
            printCoverage();
            return 0;
        } else if (std::strcmp(argv[i], "--window") == 0) {
            return runWindow(i + 1 < argc ? std::max(1, std::atoi(argv[i + 1])) : 120);
        } else if (std::strcmp(argv[i], "--draw-static") == 0) {
            g_keepStatic = false;
        } else if (std::strcmp(argv[i], "--shots") == 0 && i + 1 < argc) {
            g_shotsDir = argv[++i];
        } else {
            args.push_back(argv[i]);
        }
    argc = static_cast<int>(args.size());
    benchmark::Initialize(&argc, args.data());
    if (benchmark::ReportUnrecognizedArguments(argc, args.data()))
        return 1;
    RatioReporter reporter;
    benchmark::RegisterBenchmark("BM_Floor", BM_Floor)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FloorBlended", BM_FloorBlended)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Clear", BM_Clear)->Unit(benchmark::kMillisecond);
    for (const char* name : {"BM_FloorBlended", "BM_Clear"})
        reporter.add(name, false);
    for (const std::string& name : test::BusyScreen::names()) {
        benchmark::RegisterBenchmark(("BM_" + name).c_str(), BM_Screen, name)->Unit(benchmark::kMillisecond);
        reporter.add("BM_" + name, true);
    }
    for (const char* name : {"BM_Screenshot", "BM_ScreenshotStb", "BM_OverlayMultiply", "BM_OverlayAdd",
                             "BM_OverlayMultiplyOwn", "BM_OverlayAddOwn"})
        reporter.add(name, false);
    benchmark::RegisterBenchmark("BM_Screenshot", BM_Screenshot, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ScreenshotStb", BM_Screenshot, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OverlayMultiply", BM_OverlayMultiply)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OverlayAdd", BM_OverlayAdd)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OverlayMultiplyOwn", BM_OverlayMultiplyOwn)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OverlayAddOwn", BM_OverlayAddOwn)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
