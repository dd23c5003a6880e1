/*
 * Gives a test a clean engine and a way to see what it draws. SetUp has to run before a derived
 * fixture writes its files, since it makes the directory they go to; TearDown resets the same
 * singletons and puts the resource path back. drawTree sends a node tree through the real renderer
 * into the recording device, whose batches the test then reads, while runScene and steps drive
 * whole scenes by a fixed time step.
 */
#pragma once
// Shared set-up for the visual node tests: a throw-away resource root that
// the engine's shared resource path points at, captured log lines, empty
// caches, and a render device that records what it is asked to draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/BitmapLabel.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RenderDevice.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/resources/Image.h"
#include "engine/resources/ResourcePath.h"
#include "support/TempDir.h"

namespace visualtest {

// Keeps every batch; positions stay as the renderer computed them.
class RecordingDevice : public eng::RenderDevice {
  public:
    struct Batch {
        int texture;
        eng::BlendFunc blend;
        std::vector<eng::Vertex> vertices;
        bool clipped;
        // Means something only when clipped is true; otherwise it is whatever rectangle was set
        // last.
        eng::Rect clip;
    };
    struct Tex {
        int width, height;
        std::vector<uint8_t> rgba;
    };

    // Ids start at 1 and are not handed out again after destroyTexture, so the size of textures is
    // the number alive. The pixels are copied, width x height x 4 bytes, which is 32 for a 4x2
    // picture.
    int createTexture(int width, int height, const uint8_t* rgba) override {
        textures[++m_next] = Tex{width, height, std::vector<uint8_t>(rgba, rgba + width * height * 4)};
        return m_next;
    }
    void destroyTexture(int id) override { textures.erase(id); }
    int width() const override { return 640; }
    int height() const override { return 480; }
    // Textures stay across frames; only the record of drawing starts over.
    void beginFrame(eng::Color4) override {
        batches.clear();
        fills.clear();
    }
    void setClip(const eng::Rect* px) override {
        m_clipped = px != nullptr;
        if (px)
            m_clip = *px;
    }
    // The indices are dropped: a quad is kept as its 4 corners, not as 6 indexed points, and
    // quads() counts on that when it divides by 4.
    void drawTriangles(int texture, eng::BlendFunc blend, const eng::Vertex* v, int n, const int*,
                       int) override {
        batches.push_back({texture, blend, std::vector<eng::Vertex>(v, v + n), m_clipped, m_clip});
    }
    // Fills are kept apart too, and drawn as the two triangles they stand for.
    void fillRect(const eng::Rect& px, eng::Color4 color, eng::BlendFunc blend) override {
        fills.push_back({px, color, blend});
        eng::RenderDevice::fillRect(px, color, blend);
    }
    void endFrame() override {}
    bool capture(std::vector<uint8_t>&, int&, int&) override { return false; }

    // All vertices of the frame in drawing order (4 per quad: bl, br, tl, tr).
    std::vector<eng::Vertex> vertices() const {
        std::vector<eng::Vertex> all;
        for (auto& b : batches)
            all.insert(all.end(), b.vertices.begin(), b.vertices.end());
        return all;
    }
    size_t quads() const { return vertices().size() / 4; }

    struct Fill {
        eng::Rect rect;
        eng::Color4 color;
        eng::BlendFunc blend;
    };

    std::vector<Batch> batches;
    std::vector<Fill> fills;
    std::map<int, Tex> textures;

  private:
    int m_next = 0;
    bool m_clipped = false;
    eng::Rect m_clip;
};

class VisualTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_root = test::TempDir::fresh("visual");
        std::filesystem::create_directories(m_root / "iphonehd");
        auto& res = eng::ResourcePath::shared();
        // Saved before being replaced, as the path is shared by the whole process and TearDown has
        // to put it back.
        m_oldRoot = res.root();
        m_oldDir = res.searchDir();
        res.setRoot(m_root.string());
        res.setSearchDir("iphonehd");
        res.clearMissing();
        // The sink holds this, so TearDown must remove it before the fixture is gone.
        eng::Log::setSink([this](const std::string& line) { logLines.push_back(line); });
        eng::SceneManager::instance().reset();
        eng::SceneManager::instance().setDesignResolution(640, 480);
        eng::TextureCache::instance().clear();
        eng::SpriteFrameCache::instance().clear();
        renderer.setViewTransform(eng::Affine()); // world units straight through
    }
    void TearDown() override {
        eng::SceneManager::instance().reset();
        eng::TextureCache::instance().clear();
        eng::SpriteFrameCache::instance().clear();
        auto& res = eng::ResourcePath::shared();
        res.clearMissing();
        res.setRoot(m_oldRoot);
        res.setSearchDir(m_oldDir);
        eng::Log::setSink({});
        // Taking an error code keeps a failed removal from throwing.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    std::string path(const std::string& name) const { return (m_root / "iphonehd" / name).string(); }
    // The temporary stream closes at the end of the statement, so the whole text has reached the
    // file before the engine reads it.
    void writeText(const std::string& name, const std::string& text) { std::ofstream(path(name)) << text; }
    // A solid image.
    void writeImage(const std::string& name, int w, int h, eng::Color4 c = {255, 255, 255, 255}) {
        std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = c.r;
            px[i + 1] = c.g;
            px[i + 2] = c.b;
            px[i + 3] = c.a;
        }
        ASSERT_TRUE(eng::writePng(path(name), px.data(), w, h));
    }
    bool copyIn(const std::string& from, const std::string& name) {
        std::error_code ec;
        // A missing source gives false instead of an exception, which lets a test skip itself.
        return std::filesystem::copy_file(from, path(name), std::filesystem::copy_options::overwrite_existing,
                                          ec);
    }

    // Draws a node tree on its own (not through a scene) and returns the device.
    RecordingDevice& drawTree(eng::Node& n) {
        // This clears the last frame's record. The reference returned is to the same device each
        // time, so copy what you need before drawing again.
        renderer.beginFrame({0, 0, 0, 255});
        n.visit(renderer, eng::Affine(), 255);
        renderer.endFrame();
        return device;
    }

    // A running scene, stepped at 60 frames per second.
    eng::RefPtr<eng::Scene> runScene() {
        auto scene = eng::Scene::create();
        eng::SceneManager::instance().runScene(scene);
        // A step of zero time lets the manager take the scene up without using any animation time.
        eng::SceneManager::instance().step(0);
        return scene;
    }
    void steps(int frames) {
        for (int i = 0; i < frames; ++i)
            eng::SceneManager::instance().step(1.0 / 60.0);
    }

    // Must be declared before renderer, which is built from it, as members are initialised in the
    // order they are declared.
    RecordingDevice device;
    eng::Renderer renderer{device};
    std::vector<std::string> logLines;

  private:
    std::filesystem::path m_root;
    std::string m_oldRoot, m_oldDir;
};

} // namespace visualtest
