// The window program on an X server of its own with no window manager, so
// full screen is asked for and never granted: F11, F11 again, Esc and a
// resize from outside each leave the frame the game draws at the window's
// real size, never a guessed one cropped by the window.
#if ZINTARA_X11
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string_view>
#include <thread>

#include "DrivenProgram.h"
#include "ProgramRun.h"
#include "engine/resources/Image.h"

namespace {

using namespace std::chrono_literals;

std::pair<int, int> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto img = eng::Image::decode(bytes);
    return img ? std::pair(img->width, img->height) : std::pair(0, 0);
}

// An X server on a display number nobody uses, for as long as it lives.
class XServer {
  public:
    XServer() {
        for (int n = 87; n < 120 && m_pid <= 0; ++n) {
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
                std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            m_name = ":" + std::to_string(n);
            m_pid = fork();
            if (m_pid == 0) {
                execlp("Xvfb", "Xvfb", m_name.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                       static_cast<char*>(nullptr));
                _exit(127);
            }
            for (int i = 0; i < 100 && !m_display; ++i) {
                std::this_thread::sleep_for(50ms);
                m_display = XOpenDisplay(m_name.c_str());
            }
        }
    }
    ~XServer() {
        if (m_display)
            XCloseDisplay(m_display);
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Display* display() const { return m_display; }
    const std::string& name() const { return m_name; }

    // The first window whose title starts so.
    Window find(const char* title, Window from = 0) const {
        if (!from)
            from = DefaultRootWindow(m_display);
        char* name = nullptr;
        if (XFetchName(m_display, from, &name) && name) {
            const bool found = std::string_view(name).starts_with(title);
            XFree(name);
            if (found)
                return from;
        }
        Window root, parent, *kids = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, from, &root, &parent, &kids, &count))
            return 0;
        Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i)
            found = find(title, kids[i]);
        if (kids)
            XFree(kids);
        return found;
    }
    void press(Window w, KeySym key) const {
        for (int type : {KeyPress, KeyRelease}) {
            XKeyEvent e{};
            e.type = type;
            e.display = m_display;
            e.window = w;
            e.root = DefaultRootWindow(m_display);
            e.keycode = XKeysymToKeycode(m_display, key);
            e.same_screen = True;
            XSendEvent(m_display, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                       reinterpret_cast<XEvent*>(&e));
        }
        XFlush(m_display);
    }
    std::pair<int, int> size(Window w) const {
        XWindowAttributes a{};
        XGetWindowAttributes(m_display, w, &a);
        return {a.width, a.height};
    }

  private:
    std::string m_name;
    pid_t m_pid = -1;
    Display* m_display = nullptr;
};

TEST(FullScreen, TheFrameAlwaysFollowsTheWindowsRealSize) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    XServer x;
    ASSERT_TRUE(x.display()) << "no X server could be started";
    desktoptest::ScratchDir dir;
    // The program gets this display; the tests after this one get theirs back.
    const char* before = std::getenv("DISPLAY");
    const std::optional<std::string> display = before ? std::optional<std::string>(before) : std::nullopt;
    setenv("DISPLAY", x.name().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The display's own libraries keep what they allocate until the end (as
    // every window run of the sanitizer build is told).
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::optional<std::string> sanitizerBefore =
        sanitizer ? std::optional<std::string>(sanitizer) : std::nullopt;
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    desktoptest::DrivenProgram game(
        {"--resources", ZINTARA_RESOURCE_ROOT, "--data-dir", dir.file("data"), "--log", dir.file("log.txt")});
    unsetenv("SDL_AUDIODRIVER");
    if (sanitizerBefore)
        setenv("ASAN_OPTIONS", sanitizerBefore->c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
    if (display)
        setenv("DISPLAY", display->c_str(), 1);
    else
        unsetenv("DISPLAY");
    ASSERT_EQ(game.answer("wait 1"), "ok");
    const Window window = x.find("Zintara");
    ASSERT_NE(window, 0u) << "the program's window is not there";

    int shot = 0;
    auto frameAfter = [&](const std::function<void()>& act) {
        act();
        // The window manager's time to answer passes (there is none).
        EXPECT_EQ(game.answer("wait 1.5"), "ok");
        const std::string file = dir.file("shot" + std::to_string(++shot) + ".png");
        EXPECT_EQ(game.answer("screenshot " + file), "ok");
        return pngSize(file);
    };
    const std::pair<int, int> windowed = x.size(window);
    EXPECT_EQ(windowed, std::pair(1136, 640));
    EXPECT_EQ(frameAfter([&] { x.press(window, XK_F11); }), x.size(window)) << "after F11";
    EXPECT_EQ(frameAfter([&] { x.press(window, XK_F11); }), x.size(window)) << "after F11 again";
    EXPECT_EQ(frameAfter([&] { x.press(window, XK_Escape); }), x.size(window)) << "after Esc";
    EXPECT_EQ(frameAfter([&] {
                  XResizeWindow(x.display(), window, 900, 500);
                  XFlush(x.display());
              }),
              std::pair(900, 500))
        << "after a resize";
    EXPECT_EQ(game.answer("quit"), "ok");
    EXPECT_EQ(game.exitStatus(), 0);
    std::ifstream log(dir.file("log.txt"));
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Full screen is not available here"), std::string::npos) << text;
}

} // namespace
#endif
