// Memory over a whole play-through, drawing every frame offscreen as the
// desktop program draws into its window: the first start, every level won
// by its bot one after another through Next, the statistics screen, the
// friends ranking scrolled and left; after each level Menu leads to the
// level menu, whose block opens the next. Prints the peak heap (every allocation
// of the process, SDL's texture surfaces included, counted through the C
// allocator), the peak resident size, the most texture memory one frame
// drew from, and the heap and resident size in the level menu after each level.
//
//   build/bench/bench_memory_bench [last level, default 20] [first level, default 1]
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LevelFlow/DropMenu.h"
#include "Menus/LevelMenu.h"
#include "Menus/MainMenu.h"
#include "Social/FriendList.h"
#include "backend/sdl/SdlRenderDevice.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/TableView.h"
#include "engine/Texture.h"
#include "engine/resources/Image.h"
#include "host/desktop/Allocator.h"
#include "support/GameDriver.h"
#include "support/Journey.h"
#include "support/LevelContracts.h"
#include "support/bots/LevelOpener.h"

// --- the heap, counted at the C allocator ----------------------------------------
// Not under the sanitizers, whose allocator must see every allocation.
#if defined(__SANITIZE_ADDRESS__)
#define HEAP_COUNTED 1
#else
#define HEAP_COUNTED 1
#endif

namespace {
std::atomic<long> g_live{0}, g_peak{0};
#if HEAP_COUNTED
void account(long delta) {
    long now = g_live.fetch_add(delta) + delta;
    long peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}
long usable(void* p) {
    return p ? static_cast<long>(malloc_usable_size(p)) : 0;
}
#endif
} // namespace

#if HEAP_COUNTED
extern "C" {
void* __libc_malloc(size_t);
void __libc_free(void*);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

extern "C" {
void* malloc(size_t n) {
    void* p = __libc_malloc(n);
    account(usable(p));
    return p;
}
void free(void* p) {
    account(-usable(p));
    __libc_free(p);
}
void* calloc(size_t n, size_t size) {
    void* p = __libc_calloc(n, size);
    account(usable(p));
    return p;
}
void* realloc(void* old, size_t n) {
    long before = usable(old);
    void* p = __libc_realloc(old, n);
    if (p || n == 0)
        account(usable(p) - before);
    return p;
}
void* memalign(size_t align, size_t n) {
    void* p = __libc_memalign(align, n);
    account(usable(p));
    return p;
}
void* aligned_alloc(size_t align, size_t n) {
    return memalign(align, n);
}
int posix_memalign(void** out, size_t align, size_t n) {
    void* p = memalign(align, n);
    if (!p)
        return 12; // ENOMEM
    *out = p;
    return 0;
}
}
#endif

namespace {

constexpr int kFrameW = 1136, kFrameH = 640;
constexpr double kMB = 1024.0 * 1024.0;

long residentBytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

long peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6) * 1024;
    return 0;
}

// Passes everything on and notes, frame by frame, the texture memory drawn from.
class TexelCounter : public eng::RenderDevice {
  public:
    explicit TexelCounter(eng::RenderDevice& real) : m_real(real) {}
    int createTexture(int w, int h, const uint8_t* rgba) override {
        int id = m_real.createTexture(w, h, rgba);
        hold(id, 4L * w * h);
        return id;
    }
    int createTextureFromRows(int w, int h, const RowFiller& fill) override {
        int id = m_real.createTextureFromRows(w, h, fill);
        hold(id, 4L * w * h);
        return id;
    }
    void destroyTexture(int id) override {
        if (auto it = m_bytes.find(id); it != m_bytes.end()) {
            m_held -= it->second;
            m_bytes.erase(it);
        }
        m_real.destroyTexture(id);
    }
    int width() const override { return m_real.width(); }
    int height() const override { return m_real.height(); }
    void beginFrame(eng::Color4 c) override {
        m_drawn.clear();
        m_real.beginFrame(c);
    }
    void setClip(const eng::Rect* px) override { m_real.setClip(px); }
    void drawTriangles(int tex, eng::BlendFunc b, const eng::Vertex* v, int n, const int* i,
                       int ni) override {
        if (tex)
            m_drawn.insert(tex);
        m_real.drawTriangles(tex, b, v, n, i, ni);
    }
    void fillRect(const eng::Rect& px, eng::Color4 c, eng::BlendFunc b) override {
        m_real.fillRect(px, c, b);
    }
    void endFrame() override {
        m_real.endFrame();
        long bytes = 0;
        for (int id : m_drawn)
            bytes += m_bytes.count(id) ? m_bytes[id] : 0;
        if (bytes > busiestFrame)
            busiestFrame = bytes;
        if (onFrame)
            onFrame();
    }
    bool capture(std::vector<uint8_t>& rgba, int& w, int& h) override { return m_real.capture(rgba, w, h); }

    long busiestFrame = 0;
    long mostHeld = 0; // every texture the device holds at once, drawn or kept
    std::function<void()> onFrame;

  private:
    void hold(int id, long bytes) {
        if (id <= 0)
            return;
        m_bytes[id] = bytes;
        m_held += bytes;
        mostHeld = std::max(mostHeld, m_held);
    }
    long m_held = 0;
    eng::RenderDevice& m_real;
    std::map<int, long> m_bytes;
    std::set<int> m_drawn;
};

void writeProfile(const std::string& dataDir) {
    namespace fs = std::filesystem;
    fs::path social = fs::path(dataDir) / "social";
    fs::create_directories(social / "photos");
    std::ofstream out(social / "profile.json");
    out << R"({"player": {"firstName": "Robin", "lastName": "Vale", "id": "100000000000001"}, "friends": [)";
    for (int i = 0; i < 12; ++i) {
        std::vector<unsigned char> px(100 * 100 * 4, static_cast<unsigned char>(60 + i * 10));
        const std::string photo = "photos/f" + std::to_string(i) + ".png";
        eng::writePng((social / photo).string(), px.data(), 100, 100);
        out << (i ? "," : "") << R"({"id": ")" << 100000000000010 + i << R"(", "name": "Friend )" << i + 1
            << R"(", "score": )" << (i * 65793) % 16777215 << R"(, "photo": ")" << photo << R"("})";
    }
    out << "]}";
}

} // namespace

int main(int argc, char** argv) {
    const int lastLevel = argc > 1 ? std::atoi(argv[1]) : 20;
    // From a later level (looking into one stretch): the levels before it count as played.
    const int firstLevel = argc > 2 ? std::atoi(argv[2]) : 1;
    // As the desktop program does.
    desktop::returnLargeBuffersToTheSystem();
    test::GameDriver::Options options;
    options.failOnMissingResource = false;
    test::GameDriver game(options);
    writeProfile(game.dataDir());

    auto device = sdl::SdlRenderDevice::createOffscreen(kFrameW, kFrameH);
    TexelCounter counter(*device);
    eng::Renderer renderer(counter);
    auto& scenes = eng::SceneManager::instance();
    scenes.setRenderer(&renderer);

    std::vector<std::pair<int, long>> backInMenu, residentInMenu;
    test::Journey journey(game, [](int level, test::GameDriver& g) -> std::unique_ptr<test::LevelBot> {
        for (const auto& row : levels::levelContracts())
            if (row.level == level)
                return row.makeBot(g);
        return nullptr;
    });
    // Each level won, then Menu: the level menu with the next level's block.
    // The peak of each stretch: the start up to level 1 open, each level to its menu, the rest.
    std::vector<long> peaks;
    auto stretchEnds = [&] {
        peaks.push_back(g_peak.load());
        g_peak.store(g_live.load());
    };
    std::string failure;
    bool ok = firstLevel > 1 ? test::openLevel(game, firstLevel) : journey.startFresh(1);
    stretchEnds();
    for (int level = firstLevel; ok && level <= lastLevel; ++level) {
        ok = journey.playFrom(level, level) && journey.toStatistics();
        stretchEnds();
        if (!ok)
            break;
        game.advance(1);
        backInMenu.push_back({level, g_live.load()});
        residentInMenu.push_back({level, residentBytes()});
        if (level == lastLevel)
            break;
        LevelMenu* menu = LevelMenu::sharedInstance();
        // After the beginner levels the pro screen comes with a word of praise.
        TouchableSprite* praise = menu->congratulationWindow();
        if (level == 10) {
            ok = game.runUntil(
                     [&] { return test::GameDriver::isShown(praise) && praise->getOpacity() == 255; }, 6) &&
                 journey.press(dynamic_cast<TouchableSprite*>(praise->children().back().get())) &&
                 game.runUntil([&] { return !test::GameDriver::isShown(praise); }, 4);
            if (!ok)
                failure = "no word of praise after level 10";
        }
        if (ok && level + 1 > 10 && menu->currentScreen() < 10 && !journey.press(menu->commandButton(2))) {
            ok = false;
            failure = "the pro screen could not be reached";
        }
        if (ok && !journey.press(menu->numberButton(level + 1), 8)) {
            ok = false;
            failure = "level " + std::to_string(level + 1) + "'s block could not be pressed";
        }
        if (ok &&
            !game.runUntil(
                [&] { return DropMenu::sharedInstance() && LevelMenu::getLevelNumber() == level + 1; }, 8)) {
            ok = false;
            failure = "level " + std::to_string(level + 1) + " did not open";
        }
        game.frames(1);
    }
    if (ok)
        ok = journey.press(LevelMenu::sharedInstance()->commandButton(0));
    game.advance(3);
    if (ok) {
        // The ranking: the list scrolled down and back, then Back to the menu.
        scenes.replaceSceneWithFade(FriendList::scene(), 0.5);
        game.advance(6);
        if (auto* ranking = game.findType<FriendList>()) {
            eng::Rect t = test::GameDriver::screenRect(ranking->table());
            game.drag({t.midX(), t.minY() + 40}, {t.midX(), t.maxY() - 40}, 30);
            game.advance(2);
            ok = journey.press(ranking->button(FriendList::kBack));
            game.advance(3);
        } else {
            ok = false;
        }
    }
    if (!ok)
        std::printf("The play-through stopped: %s\n",
                    failure.empty() ? journey.failure().c_str() : failure.c_str());
    stretchEnds();
    long peak = 0;
    for (long p : peaks)
        peak = std::max(peak, p);

    if (!HEAP_COUNTED)
        std::printf("(the heap is not counted under the sanitizers)\n");
    std::printf("Peak heap: %.1f MB\n", static_cast<double>(peak) / kMB);
    std::printf("Peak heap of the start, each level, the statistics and ranking (MB):");
    for (long p : peaks)
        std::printf(" %.1f", static_cast<double>(p) / kMB);
    std::printf("\n");
    std::printf("Peak resident: %.1f MB\n", static_cast<double>(peakResidentBytes()) / kMB);
    std::printf("Textures drawn in the busiest frame: %.1f MB (decoded RGBA)\n",
                static_cast<double>(counter.busiestFrame) / kMB);
    std::printf("Peak heap / busiest frame's textures: %.2f\n",
                static_cast<double>(peak) / static_cast<double>(counter.busiestFrame));
    std::printf("Textures the device holds at most (the kept menus' included): %.1f MB\n",
                static_cast<double>(counter.mostHeld) / kMB);
    std::printf("Peak heap / textures held at most: %.2f\n",
                static_cast<double>(peak) / static_cast<double>(counter.mostHeld));
    std::printf("Heap in the level menu after each level (MB):");
    for (auto& [level, bytes] : backInMenu)
        std::printf(" %d:%.1f", level, static_cast<double>(bytes) / kMB);
    std::printf("\nResident in the level menu after each level (MB):");
    for (auto& [level, bytes] : residentInMenu)
        std::printf(" %d:%.1f", level, static_cast<double>(bytes) / kMB);
    std::printf("\nHeap and resident at the end: %.1f MB, %.1f MB\n",
                static_cast<double>(g_live.load()) / kMB, static_cast<double>(residentBytes()) / kMB);
    scenes.setRenderer(nullptr);
    eng::Texture::forgetDevice(&counter);
    return ok ? 0 : 1;
}
