// Start-up, the launch scene, background and foreground, the host entry points.
#include <algorithm>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>
#include <unistd.h>

#include "GameApplication.h"
#include "HostCalls.h"
#include "LaunchScene.h"
#include "Menus/MainMenu.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/resources/Image.h"
#include "engine/resources/ResourcePath.h"
#include "engine/store/SqliteStore.h"
#include "host/HostConfig.h"
#include "host/HostEntry.h"
#include "social/OfflineSocial.h"
#include "social/SocialCodes.h"
#include "support/GameDriver.h"
#include "support/OffscreenShot.h"
#include "support/social/ScriptedSocial.h"

namespace {

// The launch image comes from the asset generator, whose own test checks
// that the game asks for nothing it lacks.
test::GameDriver::Options frame(int w = 1136, int h = 640) {
    // A picture that is lacking does not fail the driver with this setting, so a test can go on
    // and look for its name in the log instead.
    test::GameDriver::Options o;
    o.width = w;
    o.height = h;
    o.failOnMissingResource = false;
    return o;
}

eng::SceneManager& scenes() {
    return eng::SceneManager::instance();
}

// The process ends and starts again on the same record.
void secondRun() {
    // The shutdown has to come first: a start while the game is running takes over little more
    // than the environment pointer. The driver stays alive across both calls, so the second run
    // finds the first one's data directory.
    host::shutdownForTests();
    host::start(nullptr, 1136, 640);
}

// Finds the image through the first child of the running scene. It gives null as soon as another
// scene runs, so tests that follow the image into the cross-fade fetch the pointer beforehand.
eng::Node* launchImage() {
    auto* launch = dynamic_cast<LaunchScene*>(scenes().runningScene()->children().at(0).get());
    return launch ? launch->getChildByTag(LaunchScene::kImageTag) : nullptr;
}

// One frame size in pixels and the design size it must lead to.
struct FrameCase {
    int w, h;
    float designW, designH;
    // GoogleTest finds this by argument-dependent lookup and prints the frame as "800x480" in a
    // failure instead of raw bytes.
    friend void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }
};

class DesignResolutionTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(DesignResolutionTest, FollowsTheFrame) {
    const FrameCase c = GetParam();
    test::GameDriver game(frame(c.w, c.h));
    eng::Size design = scenes().designResolution();
    EXPECT_NEAR(design.width, c.designW, 0.01);
    EXPECT_NEAR(design.height, c.designH, 0.01);
    EXPECT_EQ(scenes().frameSize(), eng::Size(static_cast<float>(c.w), static_cast<float>(c.h)));
    // Screens centre on half the window.
    EXPECT_EQ(launchImage()->getPosition(), eng::Vec2(design.width / 2, design.height / 2));
}

// The expected width is 640 * w / h, held between 960 and 1136. 800x480 gives 1066.67 and stays;
// 854x480 gives 1138.67 and is cut to 1136 with the height still 640. 1024x768 gives 853.33, so
// the width becomes 960 and the height grows to 960 * 768 / 1024 = 720.
INSTANTIATE_TEST_SUITE_P(FrameSizes, DesignResolutionTest,
                         ::testing::Values(FrameCase{480, 320, 960, 640}, FrameCase{800, 480, 1066.67f, 640},
                                           FrameCase{854, 480, 1136, 640},
                                           FrameCase{1024, 600, 1092.27f, 640},
                                           FrameCase{1280, 720, 1136, 640}, FrameCase{1280, 800, 1024, 640},
                                           FrameCase{1920, 1080, 1136, 640}, FrameCase{1024, 768, 960, 720},
                                           FrameCase{2048, 1536, 960, 720}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // wants each name once, which is why the sizes are joined by an "x".
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST(Startup, LaunchSetsUpTheEngineAndShowsTheHiddenLaunchImage) {
    test::GameDriver game(frame());
    EXPECT_DOUBLE_EQ(scenes().frameInterval(), 1.0 / 60);
    EXPECT_EQ(eng::ResourcePath::shared().searchDir(), "iphonehd");
    eng::Node* image = launchImage();
    ASSERT_NE(image, nullptr);
    // Zero is where the fade-in begins; nothing has been advanced yet.
    EXPECT_EQ(image->getOpacity(), 0);
    EXPECT_EQ(image->zOrder(), 1);
    auto* sprite = dynamic_cast<eng::Sprite*>(image);
    ASSERT_NE(sprite, nullptr);
    // The options let the picture be absent. The sprite then has no texture, and the log has to
    // name the file that was asked for.
    if (sprite->texture())
        EXPECT_EQ(sprite->texture()->name(), "DefaultImage.png");
    else
        EXPECT_TRUE(game.logged("DefaultImage.png"));
}

// The start reads only the launch image's size; its pixels are made when it
// is first drawn, and then it is the picture itself.
TEST(Startup, TheLaunchImageIsDecodedWhenFirstDrawn) {
    test::GameDriver game(frame());
    auto* sprite = dynamic_cast<eng::Sprite*>(launchImage());
    ASSERT_TRUE(sprite && sprite->texture());
    const eng::Texture& texture = *sprite->texture();
    std::unique_ptr<eng::ImageRows> file = eng::ImageRows::open("DefaultImage.png");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(texture.width(), file->width());
    EXPECT_EQ(texture.height(), file->height());
    // The size is known while the pixel buffer is still empty, which shows that the decoding has
    // not happened. This must be read before the first drawing below.
    EXPECT_TRUE(texture.pixels().empty());

    game.advance(1.0); // faded in: fully opaque, the main menu not yet over it
    ASSERT_EQ(launchImage()->getOpacity(), 255);
    test::OffscreenFrame shot;
    ASSERT_TRUE(test::drawOffscreen(shot, false));
    std::vector<unsigned char> picture(static_cast<size_t>(file->width()) * file->height() * 4);
    ASSERT_TRUE(file->read(picture.data(), file->height()));
    // Centred on the 640 rows of the frame: its middle rows, pixel for pixel.
    const size_t top = static_cast<size_t>(file->height() - shot.height) / 2;
    // The row length below comes from the shot and is used to step through both buffers, so the
    // widths have to agree before any row is compared.
    ASSERT_EQ(shot.width, file->width());
    const size_t row = static_cast<size_t>(shot.width) * 4;
    // A sample is enough: for 640 rows the step of 37 compares 18 of them, from row 0 to row 629.
    for (int y = 0; y < shot.height; y += 37)
        ASSERT_TRUE(std::equal(shot.rgba.begin() + y * row, shot.rgba.begin() + (y + 1) * row,
                               picture.begin() + (top + y) * row))
            << "row " << y;
}

TEST(Startup, LaunchImageFadesInThenTheMainMenuCrossFadesOverIt) {
    test::GameDriver game(frame());
    // Held: the launch scene is released once the main menu has taken over.
    eng::RefPtr<eng::Scene> launchScene(scenes().runningScene());
    eng::Node* image = launchImage();
    game.advance(0.5);
    // Half of the one-second fade: 255 * 0.5 is 127.5, with room for rounding and the frame step.
    EXPECT_NEAR(image->getOpacity(), 127, 2);
    EXPECT_FALSE(host::nativeInMainMenu());
    game.advance(0.5);
    EXPECT_EQ(image->getOpacity(), 255);
    EXPECT_TRUE(scenes().depthTest());
    // The fade ends with the launch scene still running; the change of scene comes one frame
    // later. From then on the main menu is the running scene, yet the host is told it is not in
    // the menu while the cross-fade lasts.
    game.frames(1);
    EXPECT_EQ(scenes().runningScene(), MainMenu::scene());
    EXPECT_TRUE(scenes().inTransition());
    EXPECT_FALSE(host::nativeInMainMenu());

    ASSERT_TRUE(game.runUntil([] { return !scenes().inTransition(); }, 1.0));
    // 1 s of fade-in and 0.5 s of cross-fade.
    EXPECT_NEAR(game.now(), 1.5, 1.5 / 60);
    // The main menu counts as showing once its wall has come in.
    EXPECT_TRUE(game.runUntil([] { return host::nativeInMainMenu(); }, 2.0));
    // The launch layer let go of its image when it left the stage.
    ASSERT_EQ(launchScene->children().size(), 1u);
    // The layer itself is still held by its scene, but its children are gone, so the image pointer
    // is not read after the change of scene.
    EXPECT_TRUE(launchScene->children()[0]->children().empty());
    EXPECT_NE(MainMenu::sharedInstance(), nullptr);
}

TEST(Startup, BackgroundHoldsTheLaunchFade) {
    test::GameDriver game(frame());
    eng::Node* image = launchImage();
    game.advance(0.5);
    // Kept as an exact value: in the background not even one step of the fade may run, so no
    // tolerance is given below.
    const uint8_t held = image->getOpacity();

    game.background();
    EXPECT_TRUE(game.audio().musicPaused());
    EXPECT_TRUE(game.audio().effectsPaused());
    // Far longer than the half second the fade still needs; if time went on counting, the image
    // would be opaque and the cross-fade begun.
    game.advance(5);
    EXPECT_EQ(image->getOpacity(), held);
    EXPECT_FALSE(scenes().inTransition());

    game.foreground();
    EXPECT_FALSE(game.audio().musicPaused());
    EXPECT_FALSE(game.audio().effectsPaused());
    // The fade goes on from where it was held, 0.5 s before and 0.5 s after, and the five seconds
    // in between do not count.
    game.advance(0.5);
    EXPECT_EQ(image->getOpacity(), 255);
    EXPECT_FALSE(host::nativeInMainMenu());
    // The cross-fade's half second plus the one frame that starts it.
    game.advance(0.5 + 1.0 / 60);
    EXPECT_FALSE(scenes().inTransition());
    EXPECT_TRUE(game.runUntil([] { return host::nativeInMainMenu(); }, 2.0));
}

TEST(Startup, SecondStartCallChangesNothingButTheEnvironment) {
    test::GameDriver game(frame(1024, 768));
    GameApplication* app = GameApplication::instance();
    game.advance(0.2);
    eng::Scene* running = scenes().runningScene();
    int env = 0;

    // If this size were taken, the design would become 1066.67x640; the checks below want the
    // first start's 960x720 from 1024x768.
    host::start(&env, 800, 480);
    EXPECT_EQ(host::mEnv, &env);
    EXPECT_EQ(GameApplication::instance(), app);
    EXPECT_EQ(scenes().frameSize(), eng::Size(1024, 768));
    EXPECT_EQ(scenes().designResolution(), eng::Size(960, 720));
    EXPECT_EQ(scenes().runningScene(), running);
    // The first start's grant is not repeated.
    EXPECT_EQ(HostCalls::cheatsCount(), 1);
    EXPECT_TRUE(game.runUntil([] { return host::nativeInMainMenu(); }, 3.5));
}

TEST(Startup, FirstRunGrantsOneCheatAndASecondRunKeepsIt) {
    test::GameDriver game(frame());
    // The default of -1 tells a missing entry from a stored count, so the test cannot pass on a
    // record that was never written.
    EXPECT_EQ(eng::SqliteStore::open(game.dataDir())->getInt("cheatsState", -1), 1);
    secondRun();
    EXPECT_EQ(eng::SqliteStore::open(game.dataDir())->getInt("cheatsState", -1), 1);
}

TEST(Startup, AStoredCheatCountIsNeverToppedUp) {
    // Zero is the telling case: a player who has used up the cheats must not be taken for one who
    // starts for the first time.
    for (int stored : {0, 4}) {
        test::GameDriver game(frame());
        // Written after the first start has made its own grant, so the second run meets exactly
        // this value.
        game.record().setInt("cheatsState", stored);
        secondRun();
        EXPECT_EQ(game.record().getInt("cheatsState", -99), stored);
    }
}

TEST(Startup, LaunchSeedsTheEngineGenerator) {
    // With a fixed seed the launch's clock seeding replays the same numbers.
    test::GameDriver game(frame());
    // The first number drawn after a start. Without seeding anew, the second run would carry on in
    // the sequence instead of beginning it again.
    long first = eng::lrand48();
    secondRun();
    EXPECT_EQ(eng::lrand48(), first);
}

TEST(Startup, ApplicationReceivesTheSocialAnswers) {
    social::ScriptedSocial fb;
    // Installed before the driver is made, so that the start finds a service and does not put the
    // offline one in its place.
    social::SocialService::setShared(&fb);
    // A pending action is set on purpose, so that reading none below shows it was cleared.
    willFBAction = kFBActionShareAward;
    {
        // The inner scope ends the game while the scripted service still exists, so the delegate
        // can be seen to be withdrawn.
        test::GameDriver game(frame());
        EXPECT_EQ(fb.facebookDelegate(), GameApplication::instance());
        EXPECT_EQ(fb.twitterDelegate(), GameApplication::instance());
        EXPECT_EQ(willFBAction, kFBActionNone);
        fb.answerSession(social::kSessionLoggedIn, "ok");
        EXPECT_TRUE(game.logged("Facebook session 8"));
    }
    EXPECT_EQ(fb.facebookDelegate(), nullptr);
    // The service is a local of this test; the shared pointer must not outlast it.
    social::SocialService::setShared(nullptr);
}

TEST(Startup, WithoutASocialServiceTheStartInstallsTheOfflineOne) {
    {
        test::GameDriver game(frame());
        ASSERT_TRUE(social::SocialService::hasShared());
        auto* offline = dynamic_cast<social::OfflineSocial*>(&social::SocialService::shared());
        ASSERT_NE(offline, nullptr);
        EXPECT_EQ(offline->profilePath(),
                  (std::filesystem::path(game.dataDir()) / "social/profile.json").string());
    }
    // The offline service goes with the game that installed it, so the next start finds the place
    // empty again.
    EXPECT_FALSE(social::SocialService::hasShared());
}

TEST(Startup, HostEntryPoints) {
    // Both calls are made before a driver exists: the host may ask before the game has started.
    EXPECT_DOUBLE_EQ(host::libraryLoad(nullptr), 1.4);
    EXPECT_FALSE(host::nativeInMainMenu());
    test::GameDriver game(frame());
    HostCalls::OpenURL("https://apps.zintara.example/app/zintara");
    EXPECT_EQ(game.host().links(), std::vector<std::string>{"https://apps.zintara.example/app/zintara"});
    game.backKey(); // not in the main menu yet: nothing happens
    EXPECT_FALSE(scenes().hasEnded());
    // Closing stops the running scene but leaves it in place, so it can still be asked whether it
    // runs.
    host::nativeCloseApp();
    EXPECT_TRUE(scenes().hasEnded());
    EXPECT_FALSE(scenes().runningScene()->isRunning());
}

} // namespace
