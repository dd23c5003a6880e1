/*
 * Builds one row of the friends ranking: place, photo, name and a count for each of three award
 * kinds on a striped background. create passes its arguments to init, which lays the parts out
 * from left to right and keeps pointers to those it has added as children. A friend's name goes
 * through fitName, which measures the real label and relies on letterStarts to cut between whole
 * UTF-8 letters.
 */
#include "Social/FriendCell.h"

#include "Social/AwardScore.h"
#include "engine/Log.h"

#include <string>
#include <vector>

namespace {
using eng::Color3;
using eng::Vec2;

constexpr float kRowY = 49;
constexpr float kPhotoSide = 68;
constexpr float kAwardX[3] = {548, 668, 788};
constexpr const char* kAwardImages[3] = {"rank_award_eye.png", "rank_award_star.png",
                                         "rank_award_lightning.png"};
constexpr Color3 kRed{255, 0, 0};
constexpr Color3 kLitRed{245, 0, 0};
constexpr Color3 kNoCount{137, 137, 137};
constexpr Color3 kBlack{0, 0, 0};
// A name ends short of the stripe's divider before the award columns (at 506).
constexpr float kNameX = 180;
constexpr float kNameRight = 494;
// No name of more letters than this fits the column: the rest is never laid out.
constexpr size_t kMostLetters = 80;

// Where each letter of a UTF-8 text starts, the first `most` of them, and the end.
std::vector<size_t> letterStarts(const std::string& text, size_t most) {
    // Bytes of the form 10xxxxxx continue a letter and are skipped. "aéb" has 4 bytes and gives 0,
    // 1, 3 and the end 4; with `most` at 2 it gives 0, 1 and the end 3, just after the é. An empty
    // text gives a single 0.
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size() && starts.size() < most; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    size_t end = text.size();
    if (starts.size() == most)
        for (end = starts.back() + 1; end < text.size(); ++end)
            if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80)
                break;
    starts.push_back(end);
    return starts;
}

// Shows the name, cut with "..." to the width where it would run over.
void fitName(eng::TextLabel& label, const std::string& name, float width) {
    const std::vector<size_t> starts = letterStarts(name, kMostLetters);
    // False when the name has more than kMostLetters letters; it then gets an ellipsis whatever
    // its width.
    const bool whole = starts.back() == name.size();
    label.setText(name.substr(0, starts.back()));
    if (whole && label.getContentSize().width <= width)
        return;
    // The most letters that fit with the ellipsis after them.
    size_t lo = 0, hi = starts.size() - 1;
    // Spaces before the cut are dropped, so "Anna Maria" cut after five letters reads "Anna..."
    // and not "Anna ...".
    auto cut = [&](size_t letters) {
        std::string text = name.substr(0, starts[letters]);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text + "...";
    };
    while (lo < hi) {
        // Rounding up makes lo = mid always advance; rounding down would loop forever once hi is
        // lo + 1. With five letters of which three fit, mid is 3 (fits), then 4 (too wide), and lo
        // ends at 3.
        const size_t mid = (lo + hi + 1) / 2;
        label.setText(cut(mid));
        if (label.getContentSize().width <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // The last width tried may have been a rejected one, so the text is set once more. If not even
    // one letter fits, this leaves just the dots.
    label.setText(cut(lo));
}
} // namespace

// Returns null when init fails, so the caller has to check.
eng::RefPtr<FriendCell> FriendCell::create(const social::SocialFriend& entry, int index, int count,
                                           const eng::RefPtr<eng::Texture>& photo, bool isPlayer) {
    eng::RefPtr<FriendCell> cell(new FriendCell());
    if (!cell->init(entry, index, count, photo, isPlayer))
        return nullptr;
    return cell;
}

bool FriendCell::init(const social::SocialFriend& entry, int index, int count,
                      const eng::RefPtr<eng::Texture>& photo, bool isPlayer) {
    if (!eng::TableCell::init())
        return false;
    setContentSize(kSize);

    auto stripe = eng::Sprite::create(index % 2 ? "plashka_grey_dark.png" : "plashka_grey_lite.png");
    stripe->setAnchorPoint({0, 0});
    stripe->setPosition(0, 0);
    addChild(stripe);

    auto picture = photo ? eng::Sprite::createWithTexture(photo) : eng::Sprite::create("fb_user_icon.jpg");
    picture->setAnchorPoint({0, 0.5f});
    picture->setPosition(100, kRowY);
    // Scales by width alone: a picture 136 wide gets 0.5, and its height follows in proportion.
    // The test avoids dividing by zero for an empty picture.
    if (float w = picture->getContentSize().width; w > 0)
        picture->setScale(kPhotoSide / w);
    addChild(picture);
    m_photo = picture.get();

    // Places run against the index: of 10 rows, index 0 shows #10 and index 9 shows #1, so the
    // entries are expected with the best last.
    auto rank = eng::TextLabel::create(eng::format("#%d", count - index), "imagine_font.ttf", 26);
    rank->setColor(kRed);
    rank->setPosition(50, kRowY);
    addChild(rank);
    m_rank = rank.get();

    auto name = isPlayer ? eng::TextLabel::create("ME", "imagine_font.ttf", 26)
                         : eng::TextLabel::create(entry.name, "avant_garde_book.ttf", 24);
    // A friend's name has 494 - 180 = 314 units; the fixed "ME" needs no fitting.
    if (!isPlayer)
        fitName(*name, entry.name, kNameRight - kNameX);
    name->setColor(isPlayer ? kLitRed : kBlack);
    name->setAnchorPoint({0, 0.5f});
    name->setPosition(kNameX, kRowY);
    addChild(name);
    m_name = name.get();

    for (int kind = 1; kind <= 3; ++kind) {
        const float x = kAwardX[kind - 1];
        // Kinds count from 1 and the arrays from 0, hence kind - 1 throughout. A count of 0 shows
        // the empty sign and a grey "x0", a higher one the medal and a red number.
        const int awards = AwardScore::count(entry.score, kind);

        auto none = eng::Sprite::create("rank_no_award.png");
        none->setPosition(x, kRowY);
        none->setVisible(awards == 0);
        addChild(none);
        m_noAward[kind - 1] = none.get();

        auto medal = eng::Sprite::create(kAwardImages[kind - 1]);
        medal->setPosition(x, kRowY);
        medal->setVisible(awards > 0);
        addChild(medal);
        m_award[kind - 1] = medal.get();

        auto label =
            eng::TextLabel::create(eng::format("x%d", awards), "imagine_font.ttf", 25, eng::TextAlign::Left);
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(x + 37, kRowY);
        label->setColor(awards > 0 ? kLitRed : kNoCount);
        addChild(label);
        m_count[kind - 1] = label.get();
    }
    return true;
}
