// The result screen: the bar of five rating blocks, the marker with its
// moving value, the message, and the award medal with its share button.
#include <algorithm>
#include <cmath>

#include "General/AnimatedSprite.h"
#include "General/LabelTTF.h"
#include "General/TouchableSprite.h"
#include "History/LevelHistory.h"
#include "HostCalls.h"
#include "LevelFlow/Awards.h"
#include "LevelFlow/DropMenu.h"
#include "LevelTable.h"
#include "TouchPriority.h"
#include "engine/Actions.h"
#include "engine/BitmapLabel.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextLabel.h"

using namespace eng;

namespace {
constexpr Color3 kRed{255, 0, 0};
// One flip of a block.
constexpr float kFlip = 12 * 0.033f;
constexpr float kMarkerY = 267;
constexpr float kBlockY = 315;

// The flip is handed back as a bare pointer because the parent holds it from addChild on. Pattern
// takes the frame number, 0 to 11, so twelve frames of 0.033 s make one flip last exactly kFlip.
AnimatedSprite* makeFlip(Node* parent, const char* pattern, int loops, Vec2 at) {
    AnimatedSprite::FrameArray frames;
    auto& cache = SpriteFrameCache::instance();
    for (int i = 0; i < 12; ++i)
        frames.add(RefPtr<Ref>(cache.frame(format(pattern, i))));
    auto flip = AnimatedSprite::createWithFrames(frames, 0.033f);
    flip->setLoops(loops);
    // The last frame has to stay on screen after the flip, since that frame is the finished block.
    // Hiding it or going back to the first picture would undo the block.
    flip->setHideOnFinish(false);
    flip->setRestoreFirstSprite(false);
    flip->setPosition(at);
    parent->addChild(flip);
    return flip.get();
}

// A negative delay counts as zero, so times worked out backwards from a later moment can be passed
// in without a check.
RefPtr<Action> delayed(float delay, const RefPtr<Action>& action) {
    return Sequence::create({Delay::create(std::max(0.0f, delay)), action});
}
} // namespace

// --- building -----------------------------------------------------------------------------

void DropMenu::buildResults() {
    // Everything on the result screen hangs under this one node, so showing or hiding the group
    // switches the whole screen. It stays hidden until levelComplete.
    auto group = Node::create();
    group->setVisible(false);
    m_panel->addChild(group);
    m_resultGroup = group.get();

    auto separator = Sprite::create("separator.png");
    separator->setPosition(pc.x, 259);
    group->addChild(separator);
    m_resultSeparator = separator.get();

    auto message =
        LabelTTF::create("YOUR RESULT IS NORMAL\nTRY TO COMPLETE LEVEL BETTER", "imagine_font.ttf", 26, 10);
    message->setColor(Color3(120, 120, 120));
    message->setPosition(pc.x, 191);
    group->addChild(message);
    m_message = message.get();

    auto share = TextLabel::create("SHOW YOUR AWARD TO YOUR FRIENDS!", "imagine_font.ttf", 26);
    share->setColor(kRed);
    share->setPosition(pc.x, 123);
    group->addChild(share);
    m_shareText = share.get();

    auto caption = TextLabel::create("Time in seconds", "imagine_font.ttf", 24);
    caption->setColor(kRed);
    caption->setPosition(pc.x, 371);
    group->addChild(caption);
    m_caption = caption.get();

    // The level number is clamped before it becomes an index, so a number outside the table takes
    // the first or last entry. The award kinds count from 1, hence the minus one when the file
    // name is looked up.
    int kind = awardsList[static_cast<size_t>(std::clamp(levelNumber, 1, kLevelCount) - 1)];
    auto medal = Sprite::create(awardFileNames[kind - 1]);
    medal->setPosition(pc.x + 229, kBlockY);
    group->addChild(medal);
    m_medal = medal.get();

    auto ribbon = Sprite::create("award_ribbon.png");
    ribbon->setPosition(pc.x + 249, 275);
    group->addChild(ribbon);
    m_ribbon = ribbon.get();

    auto button = TouchableSprite::createWithFile("facebook_logo.png", 0, 550, 0, true, true,
                                                  TouchPriority::kWindow, true);
    // The hit area reaches 550 to the left, over the share text.
    button->setTouchAnchorPoint(Vec2(1, 0.5f));
    button->setIsButton(true);
    button->setEndedAction([this](Ref* s) { facebookPressed(s); }, nullptr);
    group->addChild(button);
    m_shareButton = button.get();

    for (int i = 0; i < 5; ++i) {
        // The blocks stand 72 apart and start 146 left of the panel's centre, so their centres are
        // at -146, -74, -2, 70 and 142. The x values are kept in blockX, which the marker's path
        // and its moving value are worked out from.
        Vec2 at(pc.x - 146 + 72 * static_cast<float>(i), kBlockY);
        blockX[i] = at.x;
        // Both colours are built for each place, one on top of the other. levelComplete then shows
        // one of the pair and hides the other.
        m_redFlips[i] = makeFlip(group.get(), "flip_red_%03d.png", 1, at);
        m_greyFlips[i] = makeFlip(group.get(), "flip_grey_%03d.png", 10000, at);
        auto number = TextLabel::create("", "imagine_font.ttf", 24);
        number->setOpacity(0);
        number->setPosition(at.x, 354);
        group->addChild(number);
        m_blockNumbers[i] = number.get();
    }
    // triangleRunStep divides by blockWidth, so a width of zero must not replace the value it
    // already has.
    if (m_redFlips[0]->getContentSize().width > 0)
        blockWidth = m_redFlips[0]->getContentSize().width;

    AnimatedSprite::FrameArray glowFrames;
    auto& cache = SpriteFrameCache::instance();
    for (int i = 0; i < 14; ++i)
        glowFrames.add(RefPtr<Ref>(cache.frame(format("aglow_%03d.png", i))));
    auto glow = AnimatedSprite::createWithFrames(glowFrames, 0.033f);
    glow->setLoops(-1);
    glow->setAnimationDelay(4.0f);
    glow->setRestoreFirstSprite(true);
    glow->setBlendFunc(BlendFunc::additive());
    // The glow is a child of the medal, so its place is given in the medal's own coordinates, and
    // it moves and scales along when the medal comes in.
    Size medalSize = medal->getContentSize();
    glow->setPosition(medalSize.width / 2, medalSize.height / 2);
    medal->addChild(glow);
    m_glow = glow.get();

    auto marker = Sprite::create("result_marker.png");
    marker->setPosition(pc.x, kMarkerY);
    group->addChild(marker);
    m_marker = marker.get();
    auto value = TextLabel::create("", "imagine_font.ttf", 24);
    value->setColor(kRed);
    // As a child of the marker the value travels with it, and only its text has to be updated on
    // the way.
    value->setPosition(marker->getContentSize().width / 2, -15);
    marker->addChild(value);
    m_markerValue = value.get();
}

// --- rating model ------------------------------------------------------------------------------

void DropMenu::recordAttempt(int stars, bool award) {
    eng::Attempt a;
    a.level = levelNumber;
    a.result = finishResult;
    // The kind and the direction come from the same helpers the screen uses, so the record agrees
    // with what the player saw.
    const ResultKind kind = resultKind();
    a.kind = kind == ResultKind::Mistakes ? "mistakes" : kind == ResultKind::Time ? "seconds" : "score";
    a.lowerIsBetter = lowerIsBetter();
    a.stars = stars;
    a.award = award;
    a.skipped = skipped;
    // Adding a half before the cast rounds to the nearest second: 59.6 becomes 60 and 59.4 becomes
    // 59.
    a.secondsPlayed = static_cast<int>(playedSeconds + 0.5);
    LevelHistory::recordFinished(a);
}

// Mistakes win when both flags are set; a level with neither flag reports a score.
DropMenu::ResultKind DropMenu::resultKind() const {
    if (mistakeResult)
        return ResultKind::Mistakes;
    return timeResult ? ResultKind::Time : ResultKind::Score;
}

// A level without a clock also counts downwards, even when resultKind calls its result a score. So
// the direction must be asked here and not derived from the kind.
bool DropMenu::lowerIsBetter() const {
    return mistakeResult || timeResult || !clockActive;
}

const char* DropMenu::captionFormat() const {
    switch (resultKind()) {
    case ResultKind::Mistakes:
        return "MISTAKES: %d";
    case ResultKind::Time:
        return "TIME: %d sec.";
    case ResultKind::Score:
        break;
    }
    return "SCORE: %d";
}

// Works out the values at the left (far) and right (near) edge of each block. totalRatings has the
// best value first, so it is read backwards, and each block's near value is the next one's far
// value. With ratings 0, 2, 4, 6, 8, lower being better and a result of 5, the blocks run 9-8,
// 8-6, 6-4, 4-2 and 2-0.
void DropMenu::blockBounds(int R, int (&far)[5], int (&near)[5]) const {
    // When lower is better the bar starts one above the worst rating, or one above the result if
    // that is worse still. A result of 12 against a worst rating of 8 starts the bar at 13, so it
    // still falls inside the first block and earns one star. When higher is better the bar starts
    // at 0.
    const int S = lowerIsBetter() ? std::max(totalRatings[4] + 1, R + 1) : 0;
    for (int i = 0; i < 5; ++i) {
        far[i] = i == 0 ? S : totalRatings[5 - i];
        near[i] = totalRatings[4 - i];
    }
}

// Counts the blocks the result has at least entered, by the same test levelComplete uses to fill
// them; the two must be changed together. With bounds 9-8, 8-6, 6-4, 4-2, 2-0 and a result of 5,
// the first three blocks count, the third because 5 is below its far value 6.
int DropMenu::starCount(int R) const {
    int far[5], near[5];
    blockBounds(R, far, near);
    const bool lower = lowerIsBetter();
    int stars = 0;
    for (int i = 0; i < 5; ++i)
        if (lower ? (R <= near[i] || R < far[i]) : (far[i] < R))
            ++stars;
    return stars;
}

// Keeps the number under the marker and the one in the caption the same.
void DropMenu::showResultValue(int value) {
    m_markerValue->setText(format("%d", value));
    m_caption->setText(format(captionFormat(), value));
}

// Picks the text and also sets its height and font size through y and size. One to four stars
// depend on the count alone; beyond that the text depends on whether the result stopped inside the
// bar or went past it and won an award.
std::string DropMenu::resultMessage(int stars, bool markerStopped, bool award, float& y, float& size) const {
    size = 26;
    // There is no text for zero stars, which would fall through to the praise below, so the caller
    // asks only from one star up.
    if (stars == 1 || stars == 2) {
        y = 188;
        return "Your result is poor.\nSure you can do it much better!";
    }
    if (stars == 3 || stars == 4) {
        y = 173;
        return "Your result is normal.\nSure you can do it better!";
    }
    // The marker stopped in the last block, or the level was skipped, so there is no award to
    // mention and the shorter line gets a larger font.
    if (markerStopped || skipped || !award) {
        y = 173;
        size = 35;
        return "Outstanding! Great result!";
    }
    switch (levelNumber) {
    case 2:
        y = 218;
        return "Your attention level is very high!\nYou got award for it! Don\u2019t miss the chance\nto "
               "share your "
               "award!";
    case 6:
        y = 218;
        return "Awesome! Only 10% of players\ncan reach such high result!\nYou earned award!";
    case 10:
        y = 213;
        return "Your math skills are very high!\nNot so many people can count so fast as you!!!";
    case 15:
        y = 218;
        return "Incredible! Only 1% of players\nhave completed this level\nwithout mistakes!";
    default:
        break;
    }
    // Levels without a text of their own name their award from the table, with the same clamped
    // index as the medal.
    y = 213;
    int kind = awardsList[static_cast<size_t>(std::clamp(levelNumber, 1, kLevelCount) - 1)];
    return format("Your skills are awesome!\nYou earned award for %s", awardTexts[kind - 1]);
}

// --- the result screen ------------------------------------------------------------------------------

void DropMenu::levelComplete(float t0) {
    log("Level Complete.");
    // The last level has no next one, so its third slot gets -1 in place of a button.
    setSlots(kMenuButton, kRestartButton, levelNumber < kLevelCount ? kNextButton : -1);
    m_glow->stopAllActions();
    m_glow->stopAnimation();
    // Both touch targets are set before the panel comes down: the triangle is switched off and the
    // tap catcher is on with no action of its own.
    m_triangle->setStatus(false);
    m_tapCatcher->setEndedAction({}, nullptr);
    m_tapCatcher->setStatus(true);
    levelDone = true;
    roundOver = true;
    roundStarted = false;

    m_title->setFontSize(60);
    m_title->setText("LEVEL COMPLETE!");
    m_title->setPosition(pc.x, 418);
    m_instructionLabel->setVisible(false);
    m_resultGroup->setVisible(true);
    dropDepth = 475;

    const int R = finishResult;
    currentResult = R;
    const bool lower = lowerIsBetter();
    // The bounds are kept in members because triangleRunStep needs them on each tick, long after
    // this method has returned.
    blockBounds(R, farBound, nearBound);
    // The marker starts at the left edge of the first block, so the value shown first is that
    // edge's value.
    showResultValue(farBound[0]);

    // T is the moment the first block starts to flip, and the other times here are counted from
    // it. onRoundComplete passes t - kPanelTime - 0.5, which makes T equal t + 1.5, or 1.5 s after
    // the panel is told to show.
    const float T = t0 + 1.5f + kPanelTime + 0.5f;
    const float d = kFlip;
    const float w = blockWidth;

    // Everything starts from where the screen builds it up.
    for (Node* n :
         {static_cast<Node*>(m_resultSeparator), static_cast<Node*>(m_marker),
          static_cast<Node*>(m_markerValue), static_cast<Node*>(m_caption), static_cast<Node*>(m_shareText),
          static_cast<Node*>(m_message), static_cast<Node*>(m_medal), static_cast<Node*>(m_ribbon)})
        n->stopAllActions();
    // Medal, ribbon, share text and share button start out transparent, and within this screen's
    // sequence only triangleEndRun2 brings them in. A replay without an award must not keep them
    // from the time before.
    m_medal->setOpacity(0);
    m_ribbon->setOpacity(0);
    m_shareButton->stopAllActions();
    m_shareButton->setOpacity(0);
    m_glow->setVisible(false);

    // Starts beyond the right side by half its own width and slides in, arriving at T - 0.25.
    m_resultSeparator->setPosition(2 * pc.x + m_resultSeparator->getContentSize().width / 2, 259);
    m_resultSeparator->runAction(delayed(T - 0.5f, MoveTo::create(0.25, Vec2(pc.x, 259))));
    float block0Left = blockX[0] - w / 2;
    // Comes in from the left in step with the separator and reaches the first block at T - 0.25,
    // which is when its value and the caption appear. It then rests a quarter of a second before
    // the run.
    m_marker->setPosition(-m_marker->getContentSize().width, kMarkerY);
    m_marker->runAction(delayed(T - 0.5f, MoveTo::create(0.25, Vec2(block0Left, kMarkerY))));
    m_markerValue->setVisible(false);
    m_markerValue->runAction(delayed(T - 0.25f, Show::create()));
    m_caption->setOpacity(0);
    m_caption->runAction(delayed(T - 0.25f, FadeIn::create(0.25)));
    m_shareText->setOpacity(0);
    m_shareText->setPosition(pc.x, 123);
    m_message->setOpacity(0);

    int stars = 0;
    bool markerStopped = false;
    float messageAt = T + 4 * d;
    for (int i = 0; i < 5; ++i) {
        const int F = farBound[i];
        const int N = nearBound[i];
        const float fi = static_cast<float>(i);

        // Must stay the same test as in starCount. It also fills a block the result has only
        // partly crossed.
        const bool filled = lower ? (R <= N || R < F) : (F < R);
        if (filled)
            ++stars;
        AnimatedSprite* flip = filled ? m_redFlips[i] : m_greyFlips[i];
        AnimatedSprite* other = filled ? m_greyFlips[i] : m_redFlips[i];
        // Both flips of the pair are stopped first, because an earlier result may have used the
        // other colour and left it running.
        for (AnimatedSprite* s : {flip, other}) {
            s->stopAllActions();
            s->setAnimated(false);
        }
        other->setVisible(false);
        flip->setVisible(true);
        flip->resetFrames();
        // Each block starts as the one before it ends. One flip takes about 0.396 s, so the fourth
        // block starts about 1.19 s after T.
        flip->startAnimationAfterDelay(T + d * fi);
        // The sound comes a quarter of a second before the flip ends. The lambda takes its own
        // copy of the name, since it runs long after this loop has finished.
        std::string sound = filled ? "Complete_box1.mp3" : "empty.mp3";
        flip->runAction(delayed(T + d * (fi + 1) - 0.25f,
                                CallBack::create([sound] { DropMenu::playEffectAfterDelay(sound); })));

        TextLabel* number = m_blockNumbers[i];
        number->stopAllActions();
        number->setText(format("%d", N));
        number->setOpacity(0);
        number->setPosition(blockX[i], 354);
        // The number drops to 300 in 3d/8 and bounces up to the block's height in d/8. Together
        // that is d/2, the same length as the fade.
        number->runAction(
            delayed(T + d * (fi + 1),
                    Spawn::create({FadeIn::create(d / 2),
                                   Sequence::create({MoveTo::create(3 * d / 8, Vec2(blockX[i], 300)),
                                                     MoveTo::create(d / 8, Vec2(blockX[i], kBlockY))})})));

        // Finds the one block the result falls in. When lower is better a value on a shared edge
        // belongs to the block it ends: with blocks 8-6 and 6-4 a result of 6 stops at the right
        // edge of the first, which matches the stars, as the second stays grey.
        if (!markerStopped && (lower ? (N <= R && R < F) : (R <= N))) {
            markerStopped = true;
            float right = blockX[i] + w / 2;
            // Places the marker inside the block in proportion to the result. For a block from 6
            // to 4 and a result of 5, the distance from the right edge is 1 * w / 2, which is the
            // middle. Equal bounds would divide by zero, so such a block stops at its right edge.
            float endX =
                N == F ? right : right - std::fabs(static_cast<float>(N - R) * w / static_cast<float>(N - F));
            // The run takes one flip per block, so the marker stops as the last block it reaches
            // finishes flipping. triangleEndRun must be the final step, because it stops all of
            // the marker's actions, this sequence among them.
            m_marker->runAction(
                delayed(T, Sequence::create({CallBack::create([this] { triangleRun(); }),
                                             MoveTo::create((fi + 1) * d, Vec2(endX, kMarkerY)),
                                             CallBack::create([this] { triangleEndRun(); })})));
            // The message fades in as the block that holds the result starts to flip.
            messageAt = T + d * fi;
        }
    }

    saveStarsAndUnlock(stars);

    bool award = false;
    float block4Right = blockX[4] + w / 2;
    // No block held the result, so it is better than the top rating. A skipped level gets the full
    // run along the bar but no award.
    if (!markerStopped) {
        if (skipped) {
            m_marker->runAction(
                delayed(T, Sequence::create({CallBack::create([this] { triangleRun(); }),
                                             MoveTo::create(5 * d, Vec2(block4Right, kMarkerY)),
                                             CallBack::create([this] { triangleEndRun(); })})));
        } else {
            award = true;
            setAward(levelNumber,
                     awardsList[static_cast<size_t>(std::clamp(levelNumber, 1, kLevelCount) - 1)]);
            // The marker overshoots the bar by half a block, calls in the medal at that point and
            // then falls back to the right edge.
            m_marker->runAction(
                delayed(T, Sequence::create({CallBack::create([this] { triangleRun(); }),
                                             MoveTo::create(5 * d, Vec2(blockX[4] + w, kMarkerY)),
                                             CallBack::create([this] { triangleEndRun2(); }),
                                             MoveTo::create(0.15, Vec2(block4Right, kMarkerY)),
                                             CallBack::create([this] { triangleEndRun(); })})));
        }
        messageAt = T + 4 * d;
    }

    // Has to come after the branch above, which decides whether there is an award.
    recordAttempt(stars, award);

    if (stars > 0) {
        float y = 0, size = 26;
        std::string text = resultMessage(stars, markerStopped, award, y, size);
        m_message->setFontSize(size);
        m_message->setString(text);
        m_message->setOpacity(0);
        m_message->setPosition(pc.x, y);
    }
    m_message->runAction(delayed(messageAt, FadeIn::create(0.25)));
    // Needs the final text and position of the message, because the button is kept clear of its
    // lines.
    placeShareButton();

    clearSave();
}

void DropMenu::placeShareButton() {
    // Right of its text and a little above it, as always; where a long line
    // of the message would run under it, right of that line instead.
    const Size share = m_shareText->getContentSize();
    const Size button = m_shareButton->getContentSize();
    // The button's centre goes its own width less 10 to the right of the text. With a width of 60
    // that is 50, which leaves a space of 20 between the text and the button's left edge.
    Vec2 place(m_shareText->getPosition().x + share.width / 2 + button.width - 10,
               m_shareText->getPosition().y + share.height / 2 + 5);
    // The same space as beside the share text: 20 for a button 60 wide.
    const float gap = button.width / 2 - 10;
    for (auto& line : m_message->children()) {
        // The line boxes are in the message's own space, while the button is placed in the
        // group's, so they are converted before the comparison.
        const Rect r = transformRect(line->boundingBox(), m_message->nodeToParent());
        // Empty lines and lines wholly above or below the button cannot touch it.
        if (r.size.width == 0 || r.maxY() < place.y - button.height / 2 ||
            r.minY() > place.y + button.height / 2)
            continue;
        // Taking the larger value means the button only ever moves right, past the longest of the
        // lines beside it.
        place.x = std::max(place.x, r.maxX() + gap + button.width / 2);
    }
    // Kept for triangleEndRun2, which starts the button off the side and slides it to this place.
    m_shareButtonPlace = place;
    m_shareButton->setPosition(place);
}

// --- the marker ---------------------------------------------------------------------------------------

void DropMenu::triangleRun() {
    // Runs on the marker itself, beside the move, so that stopping the marker's actions in
    // triangleEndRun ends the ticking too.
    m_marker->runAction(RepeatForever::create(
        Sequence::create({CallBack::create([this] { triangleRunStep(); }), Delay::create(0.033)})));
}

// Reads the value off the marker's current position, so the number follows the movement without a
// timer of its own. Outside the blocks, as during the overshoot, the last value stays.
void DropMenu::triangleRunStep() {
    float x = m_marker->getPosition().x;
    for (int i = 0; i < 5; ++i) {
        float left = blockX[i] - blockWidth / 2;
        float right = left + blockWidth;
        if (x < left || x > right)
            continue;
        // Goes evenly from the far to the near value and cuts off the fraction. A quarter of the
        // way through a block from 20 to 10 gives 17.5, shown as 17.
        int value =
            static_cast<int>(static_cast<float>(farBound[i]) +
                             (x - left) / blockWidth * static_cast<float>(nearBound[i] - farBound[i]));
        showResultValue(value);
        return;
    }
}

// The last tick may have shown a value cut short, so the exact result is written once the ticking
// has stopped.
void DropMenu::triangleEndRun() {
    m_marker->stopAllActions();
    showResultValue(finishResult);
}

// The result beat the top rating: the medal comes in.
void DropMenu::triangleEndRun2() {
    showResultValue(finishResult);

    // The medal starts at double size, shrinks slightly too far to 0.9 and settles at 1.0, about
    // 0.55 s after this call.
    m_medal->stopAllActions();
    m_medal->setPosition(pc.x + 229, kBlockY);
    m_medal->setScale(2);
    m_medal->setOpacity(0);
    m_medal->runAction(Sequence::create({Delay::create(0.15),
                                         Spawn::create({ScaleTo::create(0.25, 0.9f), FadeIn::create(0.25)}),
                                         ScaleTo::create(0.15, 1.0f)}));
    // Runs on the menu with the medal's own delay of 0.15 s, so the sound starts as the medal
    // begins to appear.
    runAction(Sequence::create(
        {Delay::create(0.15), CallBack::create([] { DropMenu::playEffectAfterDelay("award.mp3"); })}));
    // One second leaves the medal time to settle before it starts to shine.
    m_glow->startAnimationAfterDelay(1.0f);

    m_ribbon->stopAllActions();
    // The ribbon lands on the medal with the same timing and only then slides out to its own place
    // beside it.
    m_ribbon->setPosition(pc.x + 229, kBlockY);
    m_ribbon->setScale(2);
    m_ribbon->setOpacity(0);
    m_ribbon->runAction(Sequence::create(
        {Delay::create(0.15), Spawn::create({ScaleTo::create(0.25, 0.9f), FadeIn::create(0.25)}),
         ScaleTo::create(0.15, 1.0f), MoveTo::create(0.25, Vec2(pc.x + 249, 275))}));

    m_shareText->stopAllActions();
    m_shareText->setPosition(pc.x, 123);
    // The text is fully there at 1.05 s and is knocked 50 to the left at 1.35 s, the moment the
    // button runs into it. Changing one of these delays means changing the button's and the
    // sound's as well.
    m_shareText->runAction(
        Sequence::create({Delay::create(0.8), FadeIn::create(0.25), Delay::create(0.3),
                          MoveBy::create(0.1, Vec2(-50, 0)), MoveBy::create(0.1, Vec2(50, 0))}));

    m_shareButton->stopAllActions();
    m_shareButton->setPosition(2 * pc.x + m_shareButton->getContentSize().width / 2, m_shareButtonPlace.y);
    m_shareButton->setOpacity(255);
    // Leaves at 1.05 s and takes 0.3 s, so it arrives at 1.35 s, 50 too far left, and then springs
    // back to its place.
    m_shareButton->runAction(
        Sequence::create({Delay::create(1.05), MoveTo::create(0.3, m_shareButtonPlace - Vec2(50, 0)),
                          MoveTo::create(0.1, m_shareButtonPlace)}));
    runAction(Sequence::create(
        {Delay::create(1.35), CallBack::create([] { DropMenu::playEffectAfterDelay("facebook.mp3"); })}));
}

// --- awards ----------------------------------------------------------------------------------------------

void DropMenu::setAward(int level, int kind) {
    // Set before the check below, so winning an award again still makes it the current one,
    // although it is not counted a second time.
    curAward = kind;
    // Counted once per level, however often it is won again.
    if (!HostCalls::setAwardForLevel(level))
        return;
    HostCalls::addAward(kind);
    showStatsBadge();
    HostCalls::setStatsBadgePresent(true);
}

void DropMenu::facebookPressed(Ref*) {
    log("Facebook logo pressed.");
    playEffectAfterDelay("game_menu_tap.mp3");
    shareAward();
}
