/*
 * Runs the game inside the test process: the constructor puts the driver's own log sink, random
 * seed, record, audio device, host services and photo decoder into the engine's shared slots, then
 * starts the game, and the destructor takes them out again. Game time is moved on by frames(),
 * which the waiting helpers and press(), move() and release() end in. The finger methods only
 * queue a touch, so a frame has to follow. The find methods walk the running scene and return
 * plain pointers that the caller does not own. Since the slots are shared, one driver may live at
 * a time.
 */
#include "GameDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "GameApplication.h"
#include "OffscreenShot.h"
#include "TempDir.h"
#include "backend/net/FriendsServiceLink.h"
#include "engine/Audio.h"
#include "engine/BitmapLabel.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextLabel.h"
#include "engine/TextureCache.h"
#include "engine/resources/ResourcePath.h"
#include "engine/store/SqliteAttemptLog.h"
#include "engine/store/SqliteStore.h"
#include "host/HostConfig.h"
#include "host/HostEntry.h"

namespace test {

namespace fs = std::filesystem;

namespace {
// Depth first, a parent before its children and children in list order, which decides the node
// find() returns. pred must not add or remove children while the walk is in their list.
void collect(eng::Node* n, const std::function<bool(eng::Node*)>& pred, std::vector<eng::Node*>& out) {
    if (pred(n))
        out.push_back(n);
    for (auto& c : n->children())
        collect(c.get(), pred, out);
}
} // namespace

GameDriver::GameDriver() : GameDriver(Options{}) {}

GameDriver::GameDriver(Options options) : m_options(std::move(options)) {
    setUp();
}

void GameDriver::setUp() {
    auto& sm = eng::SceneManager::instance();
    sm.reset();
    eng::Log::setSink([this](const std::string& line) { m_log.push_back(line); });
    eng::Random::fixSeed(m_options.seed);

    if (m_options.dataDir.empty()) {
        m_dataDir = TempDir::fresh("test").string();
        m_ownsDataDir = true;
    } else {
        m_dataDir = m_options.dataDir;
    }
    {
        auto store = eng::SqliteStore::open(m_dataDir);
        // Finished attempts go into a table of the same file, written with the values.
        m_attempts = eng::SqliteAttemptLog::open(*store);
        m_store = std::move(store);
    }
    // The slots take raw pointers and the driver stays the owner, so the destructor clears them
    // before it frees the objects.
    eng::KeyValueStore::setShared(m_store.get());
    eng::AttemptLog::setShared(m_attempts.get());
    // As in a new process: both switches on, no music asked for yet.
    eng::Audio::resetSwitches();
    eng::Audio::setDevice(&m_audio);
    eng::Host::setServices(&m_host);
    eng::PhotoDecoder::setShared(&m_photos);

    auto& res = eng::ResourcePath::shared();
    res.setRoot(m_options.resourceRoot.empty() ? std::string(ZINTARA_RESOURCE_ROOT) : m_options.resourceRoot);
    res.setSearchDir("iphonehd");
    res.clearMissing();
    bool fail = m_options.failOnMissingResource;
    // ADD_FAILURE marks the test as failed but lets it run on, so one run can report several
    // missing resources.
    res.setMissingHandler([fail](const std::string& name, const std::string& kind) {
        if (fail)
            ADD_FAILURE() << "The game asked for a missing resource \"" << name << "\" (" << kind << ")";
    });

    host::setDataDir(m_dataDir);
    // The link is assigned inside the condition; when it comes back null, the shared social
    // service is left alone.
    if (!m_options.friendsServer.empty() &&
        (m_social = backend::connectFriendsService(m_dataDir, m_options.friendsServer)))
        social::SocialService::setShared(m_social.get());
    if (m_options.boot) {
        host::start(nullptr, m_options.width, m_options.height);
    } else {
        sm.setFrameSize(m_options.width, m_options.height);
        sm.setDesignResolution(static_cast<float>(m_options.width), static_cast<float>(m_options.height));
    }
}

GameDriver::~GameDriver() {
    // The host shuts down while the services are still installed. The shared slots for the link,
    // the record and the attempt log are emptied before those objects are freed, and the log sink
    // is removed late, so lines logged during teardown still land in m_log.
    host::shutdownForTests();
    if (m_social) {
        social::SocialService::setShared(nullptr);
        m_social.reset();
    }
    eng::SceneManager::instance().reset();
    eng::SpriteFrameCache::instance().clear();
    eng::TextureCache::instance().clear();
    eng::ResourcePath::shared().setMissingHandler(nullptr);
    eng::Audio::setDevice(nullptr);
    eng::Host::setServices(nullptr);
    eng::PhotoDecoder::setShared(nullptr);
    eng::KeyValueStore::setShared(nullptr);
    eng::AttemptLog::setShared(nullptr);
    m_store.reset();
    m_attempts.reset();
    eng::Log::setSink(nullptr);
    eng::Random::unfixSeed();
    // A directory passed in by the caller is never removed, and one made here stays on disk if the
    // test failed. The error code keeps a failed removal from throwing out of the destructor.
    if (m_ownsDataDir && !::testing::Test::HasFailure()) {
        std::error_code ec;
        fs::remove_all(m_dataDir, ec);
    }
}

void GameDriver::frames(int n) {
    for (int i = 0; i < n; ++i)
        eng::SceneManager::instance().step(kFrame);
}

void GameDriver::advance(double seconds) {
    // Rounds up to whole frames. The 1e-9 absorbs division error: 30.0000000001 frames gives 30,
    // not 31, while 30.5 gives 31.
    frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-9)));
}

// cond is checked before each frame and once more after the last, so a condition that already
// holds costs no frame and a maxSeconds of 0 still checks once.
bool GameDriver::runUntil(const std::function<bool()>& cond, double maxSeconds) {
    int limit = static_cast<int>(std::ceil(maxSeconds / kFrame));
    for (int i = 0; i < limit; ++i) {
        if (cond())
            return true;
        frames(1);
    }
    return cond();
}

double GameDriver::now() const {
    return eng::SceneManager::instance().time();
}

// With m_twin set, the touch is repeated at the same point under a second id, finger +
// kTwinFinger; caller ids must stay below kTwinFinger or the two could clash.
void GameDriver::fingerDown(eng::Vec2 p, int finger) {
    eng::SceneManager::instance().queueTouchBegan(finger, p);
    if (m_twin)
        eng::SceneManager::instance().queueTouchBegan(finger + kTwinFinger, p);
}
void GameDriver::fingerMove(eng::Vec2 p, int finger) {
    eng::SceneManager::instance().queueTouchMoved(finger, p);
    if (m_twin)
        eng::SceneManager::instance().queueTouchMoved(finger + kTwinFinger, p);
}
void GameDriver::fingerUp(eng::Vec2 p, int finger) {
    eng::SceneManager::instance().queueTouchEnded(finger, p);
    if (m_twin)
        eng::SceneManager::instance().queueTouchEnded(finger + kTwinFinger, p);
}

void GameDriver::press(eng::Vec2 p, int finger) {
    fingerDown(p, finger);
    frames(1);
}
void GameDriver::move(eng::Vec2 p, int finger) {
    fingerMove(p, finger);
    frames(1);
}
void GameDriver::release(eng::Vec2 p, int finger) {
    fingerUp(p, finger);
    frames(1);
}
void GameDriver::cancel(eng::Vec2 p, int finger) {
    eng::SceneManager::instance().queueTouchCancelled(finger, p);
    if (m_twin)
        eng::SceneManager::instance().queueTouchCancelled(finger + kTwinFinger, p);
    frames(1);
}

// A point's index is its finger id. The fingers all go down in one frame and come up in the next.
void GameDriver::tapTogether(const std::vector<eng::Vec2>& points) {
    for (size_t i = 0; i < points.size(); ++i)
        fingerDown(points[i], static_cast<int>(i));
    frames(1);
    for (size_t i = 0; i < points.size(); ++i)
        fingerUp(points[i], static_cast<int>(i));
    frames(1);
}

// Down and up are queued for the same frame, where tap() has a frame between them.
void GameDriver::quickTap(eng::Vec2 p, int finger) {
    fingerDown(p, finger);
    fingerUp(p, finger);
    frames(1);
}

void GameDriver::tap(eng::Vec2 p, int finger) {
    press(p, finger);
    release(p, finger);
}

// With 4 steps the finger moves to 1/4, 1/2, 3/4 and the end, then lifts there: 6 frames counting
// the press. With 0 steps it goes down at from and up at to.
void GameDriver::drag(eng::Vec2 from, eng::Vec2 to, int steps, int finger) {
    press(from, finger);
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        move(from + (to - from) * t, finger);
    }
    release(to, finger);
}

void GameDriver::tapNode(const eng::Node* node) {
    // A null node fails the test but returns from this method only; the caller runs on.
    ASSERT_NE(node, nullptr);
    tap(screenCentre(node));
}

void GameDriver::background() {
    if (m_options.boot)
        host::enterBackground();
    else
        GameApplication::enterBackground();
}

void GameDriver::foreground() {
    if (m_options.boot)
        host::enterForeground();
    else
        GameApplication::enterForeground();
}

void GameDriver::backKey() {
    host::backKey();
}

void GameDriver::restartCall() {
    host::start(nullptr, m_options.width, m_options.height);
}

eng::Scene* GameDriver::scene() const {
    return eng::SceneManager::instance().runningScene();
}
eng::Size GameDriver::windowSize() const {
    return eng::SceneManager::instance().windowSize();
}

std::vector<eng::Node*> GameDriver::findAll(const std::function<bool(eng::Node*)>& pred) const {
    std::vector<eng::Node*> out;
    if (eng::Scene* s = scene())
        collect(s, pred, out);
    return out;
}

eng::Node* GameDriver::find(const std::function<bool(eng::Node*)>& pred) const {
    auto all = findAll(pred);
    return all.empty() ? nullptr : all.front();
}

eng::Node* GameDriver::findByTag(int tag) const {
    return find([tag](eng::Node* n) { return n->getTag() == tag; });
}

std::string GameDriver::textOf(const eng::Node* node) {
    if (auto* t = dynamic_cast<const eng::TextLabel*>(node))
        return t->text();
    if (auto* b = dynamic_cast<const eng::BitmapLabel*>(node))
        return b->text();
    return {};
}

eng::Node* GameDriver::findText(const std::string& text) const {
    return find([&](eng::Node* n) { return textOf(n) == text; });
}

// Visibility up the tree and opacity are checked, position is not: a node outside the window can
// still count as shown.
bool GameDriver::isShown(const eng::Node* node) {
    if (!node || !node->isRunning())
        return false;
    for (const eng::Node* n = node; n; n = n->parent())
        if (!n->isVisible())
            return false;
    return node->displayedOpacity() > 0;
}

eng::Vec2 GameDriver::screenCentre(const eng::Node* node) {
    eng::Size s = node->getContentSize();
    return node->toWorldSpace({s.width / 2, s.height / 2});
}

eng::Rect GameDriver::screenRect(const eng::Node* node) {
    eng::Size s = node->getContentSize();
    return eng::transformRect(eng::Rect(0, 0, s.width, s.height), node->nodeToWorld());
}

bool GameDriver::screenshot(const std::string& pngPath, int widthPx, int heightPx) {
    return takeOffscreenShot(pngPath, widthPx, heightPx);
}

eng::KeyValueStore& GameDriver::record() {
    return *m_store;
}

bool GameDriver::logged(const std::string& fragment) const {
    return countLogged(fragment) > 0;
}

// Counts lines, not occurrences: a line holding the fragment twice adds 1.
int GameDriver::countLogged(const std::string& fragment) const {
    int n = 0;
    for (auto& l : m_log)
        if (l.find(fragment) != std::string::npos)
            ++n;
    return n;
}

} // namespace test
