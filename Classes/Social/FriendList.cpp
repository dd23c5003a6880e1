/*
 * Runs the friends ranking as a chain of network answers: a session leads to the user's details,
 * those to the high scores, and those to a sorted list whose photos are fetched one by one. The
 * layer is the data source of its table and the network's Facebook delegate from init until
 * onExit. The photo walk is driven by update, with m_photoIndex naming the row in hand and
 * m_photoReady telling that the next step may run. The static flag ready keeps a second download
 * from starting before the first has ended, so a path that ends a download must set it again.
 */
#include "Social/FriendList.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <numeric>

#include "GameApplication.h"
#include "General/AnimatedSprite.h"
#include "General/TouchableSprite.h"
#include "HostCalls.h"
#include "Menus/MainMenu.h"
#include "Menus/MusicFades.h"
#include "Menus/StatsMenu.h"
#include "Social/AwardScore.h"
#include "Social/FriendCell.h"
#include "TouchPriority.h"
#include "engine/Actions.h"
#include "engine/ColorLayer.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextLabel.h"
#include "engine/resources/Image.h"
#include "social/SocialCodes.h"
#include "social/SocialService.h"

using eng::Color3;
using eng::RefPtr;
using eng::Vec2;

// False from showHighScoreList until an error, an empty list or the last photo ends the download.
// Being static, it outlives the screen that cleared it.
bool FriendList::ready = true;

namespace {
social::SocialService& network() {
    return social::SocialService::shared();
}

// One block of the wall. The offset runs from the window's centre to the block's centre, and the
// button, if there is one, is laid at the same point.
struct PieceLayout {
    const char* image;
    Vec2 offset;
    Color3 colour;
    const char* button;    // nullptr: no button on top
    const char* litButton; // nullptr: no lit image
};

// The order must follow FriendList::Piece, because initSceneGraphic compares the row number with
// those values and stores the button under it. Rows 7 and 8 have no name there, but showFriendCode
// picks them by number. In a window of 1136 by 640 the Back piece, at {-320, -256}, lands at 248,
// 64.
constexpr PieceLayout kPieces[FriendList::kPieceCount] = {
    {"rank_box_grey.png", {-317, 256}, {115, 115, 115}, "zagolovok_rank_grey.png", nullptr},
    {"box_1x3w_s.png", {128, 256}, {148, 148, 148}, "t_invite.png", nullptr},
    {"box_1x1_s.png", {384, 256}, {8, 104, 192}, "extras_facebook.png", nullptr},
    {"box1x4h.png", {509, 64}, {196, 196, 196}, nullptr, nullptr},
    {"box1x4h.png", {-509, -64}, {196, 196, 196}, nullptr, nullptr},
    {"box_7x4.png", {0, 0}, {227, 227, 227}, "box_7x4_shadow.png", nullptr},
    {"box_1x2w.png", {-320, -256}, {255, 0, 0}, "rank_back0.png", "rank_back1.png"},
    {"box_1x2w.png", {-64, -256}, {209, 209, 209}, nullptr, nullptr},
    {"rank_box_grey.png", {316, -256}, {201, 201, 201}, nullptr, nullptr},
};

// As wide as a FriendCell. With rows 98 high, 378 shows three whole rows (294) and 84 of a fourth.
constexpr eng::Size kTableSize{890, 378};
constexpr Color3 kRed{255, 0, 0};
constexpr Color3 kBlack{0, 0, 0};
} // namespace

RefPtr<eng::Scene> FriendList::scene() {
    return eng::Scene::createWith<FriendList>();
}

RefPtr<FriendList> FriendList::create() {
    return eng::makeRef<FriendList>();
}

// The order matters: hideLoadingAction works on the window that initSceneGraphic builds, and the
// delegate is set before onEnter sends the first request.
bool FriendList::init() {
    if (!eng::Layer::init())
        return false;
    m_photoReady = false;
    m_photoIndex = 0;
    network().setFacebookDelegate(this);
    // The loading window's cube comes from the sheet, so it is loaded first.
    eng::SpriteFrameCache::instance().addSheet("extras_menu_atlas.plist");
    initSceneGraphic();
    // A screen left in the middle of a download leaves this false, since backToMainMenu doesn't
    // set it. Without the reset the new screen would refuse its own first download.
    ready = true;
    hideLoadingAction();
    return true;
}

// onExit has normally handed the delegate back already. The comparison keeps a late destruction
// from pushing out a delegate that somebody else has set since.
FriendList::~FriendList() {
    // Torn down without leaving the stage (a scene-manager reset): never
    // leave the network pointing at us.
    if (network().facebookDelegate() == this)
        network().setFacebookDelegate(GameApplication::instance());
}

void FriendList::initSceneGraphic() {
    m_win = eng::SceneManager::instance().windowSize();
    m_cx = m_win.width / 2;
    m_cy = m_win.height / 2;

    auto white = eng::ColorLayer::create({255, 255, 255, 255}, m_win.width, m_win.height);
    // The dark skin is the main menu's white background switched off.
    MainMenu* menu = MainMenu::sharedInstance();
    // A menu that has a background decides by whether that is visible. With no menu, or a menu
    // without a background, the host's setting decides instead.
    bool dark = menu && menu->background() ? !menu->background()->isVisible() : HostCalls::isBlackSkin();
    white->setVisible(!dark);
    addChild(white, -1);
    m_background = white.get();

    eng::Node* lastPiece = nullptr;
    for (int i = 0; i < kPieceCount; ++i) {
        const PieceLayout& piece = kPieces[i];
        Vec2 at(m_cx + piece.offset.x, m_cy + piece.offset.y);
        auto block = eng::Sprite::create(piece.image);
        block->setColor(piece.colour);
        block->setPosition(at);
        addChild(block);
        lastPiece = block.get();
        // Pieces without a button leave their m_buttons entry null, so button() can return null
        // and callers have to check.
        if (!piece.button)
            continue;
        auto button =
            TouchableSprite::createWithFile(piece.button, 0, 0, 0, true, true, TouchPriority::kWidget, true);
        button->setPosition(at);
        if (piece.litButton) {
            button->setLitFileTexture(piece.litButton);
            button->setAllowChangeTexture(true);
        }
        // The header and the table frame also get a TouchableSprite, but no action: they are
        // pictures laid over their blocks.
        if (i == kInviteWide || i == kInviteCube) {
            button->setIsButton(true);
            button->setEndedAction(this, &FriendList::inviteFBFriendPressed, button.get());
        } else if (i == kBack) {
            button->setIsButton(true);
            button->setEndedAction(this, &FriendList::backToMainMenu, button.get());
        }
        addChild(button);
        m_buttons[i] = button.get();
        lastPiece = button.get();
    }
    // The wall of pieces stands still while the list scrolls over it: the
    // frame up to it is kept rather than drawn again.
    if (lastPiece)
        lastPiece->setStaticLayer(true);

    auto table = eng::TableView::create(this, kTableSize);
    table->setDelegate(this);
    // Row 0 at the bottom, so the top row is the best friend.
    table->setFillOrder(eng::TableView::FillOrder::BottomUp);
    // The position is the table's lower left corner, so half the size is taken off: 445 to the
    // left of the centre and 189 below it.
    table->setPosition(m_cx - kTableSize.width / 2, m_cy - kTableSize.height / 2);
    addChild(table, 1);
    m_table = table.get();

    auto note = eng::TextLabel::create(kNoFriendsText, "avant_garde_book.ttf", 20);
    note->setColor(kBlack);
    // The table's top edge is 189 above the centre. Less 98 for the top row and a gap of 30, the
    // note sits 61 above the centre.
    note->setPosition(m_cx, m_cy + kTableSize.height / 2 - FriendCell::kSize.height - 30);
    note->setVisible(false);
    addChild(note, 1);
    m_noFriendsNote = note.get();

    auto separator = eng::Sprite::create("rank_separator.png");
    separator->setPosition(m_cx + 60, m_cy);
    addChild(separator, 1);
    m_separator = separator.get();

    // The main menu's lighting, so the ranking sits in the same room.
    auto shade = eng::Sprite::create("edge_dodge.png");
    shade->setPosition(m_cx, m_cy);
    shade->setOpacity(190);
    shade->setBlendFunc(eng::BlendFunc::multiply());
    addChild(shade, 4);
    auto glow = eng::Sprite::create("center_burn.png");
    // Half the height is taken off so that the picture's top edge stays 360 above the centre
    // whatever its height: one 200 high is centred at 260.
    glow->setPosition(m_cx, m_cy + 360 - glow->getContentSize().height / 2);
    glow->setBlendFunc(eng::BlendFunc::alphaAdditive());
    addChild(glow, 4);

    buildLoadingWindow();
}

void FriendList::buildLoadingWindow() {
    auto window = eng::Sprite::create("connecting_window.png");
    window->setPosition(m_cx, m_cy);
    // Zero width is the closed state. The window stays a child all the time, and showLoadingAction
    // and hideLoadingAction open and close it by scale alone.
    window->setScaleX(0);
    addChild(window, 5, kLoadingWindowTag);
    m_loadingWindow = window.get();
    const eng::Size size = window->getContentSize();

    AnimatedSprite::FrameArray frames;
    auto& cache = eng::SpriteFrameCache::instance();
    for (int i = 0; i < 50; ++i)
        frames.add(RefPtr<eng::Ref>(cache.frame(eng::format("rCube_%03d.png", i))));
    auto cube = AnimatedSprite::createWithFrames(frames, 0.033f);
    cube->setLoops(-1);
    cube->setHideOnFinish(false);
    cube->setRestoreFirstSprite(true);
    cube->setScale(1.2f);
    cube->setPosition(size.width / 2, size.height * 0.47f);
    cube->startAnimation();
    window->addChild(cube);

    auto title = eng::TextLabel::create("CONNECTING TO FACEBOOK\nPLEASE WAIT...", "imagine_font.ttf", 34);
    title->setColor(kRed);
    title->setPosition(size.width / 2, size.height * 0.77f);
    window->addChild(title);

    auto note = eng::TextLabel::create("IT MAY TAKE UP TO 30 SECONDS", "avant_garde_book.ttf", 24);
    note->setColor(kBlack);
    note->setPosition(size.width / 2, size.height * 0.61f);
    window->addChild(note);
}

// Both ways lead to fbUserDetailCallback. With a live session the details are asked for at once;
// otherwise fbSessionCallback asks for them after the login, and also posts the player's score,
// which the first way does not do here.
void FriendList::onEnter() {
    eng::Layer::onEnter();
    if (network().isSessionActive())
        network().fetchUserDetails(false);
    else
        network().login(true);
}

// From here on the network's answers go to the application, so none of them reaches a list that is
// off the stage.
void FriendList::onExit() {
    network().setFacebookDelegate(GameApplication::instance());
    eng::Layer::onExit();
}

// --- the table ------------------------------------------------------------------------

eng::Size FriendList::cellSize(eng::TableView&) {
    return FriendCell::kSize;
}

int FriendList::cellCount(eng::TableView&) {
    return m_friends ? static_cast<int>(m_friends->size()) : 0;
}

// The range check matters because the photo walk starts with m_photoIndex equal to the number of
// friends, one past the last row. An empty m_userId matches nobody, so an entry with an empty id
// isn't taken for the player.
RefPtr<eng::TableCell> FriendList::cellAt(eng::TableView&, int index) {
    if (!m_friends || index < 0 || index >= static_cast<int>(m_friends->size()))
        return nullptr;
    const social::SocialFriend& entry = (*m_friends)[static_cast<size_t>(index)];
    bool isPlayer = !m_userId.empty() && entry.id == m_userId;
    // The count is passed for the rank, which is count minus index. Of five friends, index 0 gets
    // rank 5 and index 4, with the highest key, gets rank 1.
    return FriendCell::create(entry, index, static_cast<int>(m_friends->size()),
                              photoTexture(entry.photoPath), isPlayer);
}

void FriendList::cellTouched(eng::TableView&, eng::TableCell& cell) {
    eng::log("Friend cell touched at index %d", cell.index());
}

// Results are kept by path for as long as the screen lives, failures included: a null entry means
// an unreadable file is tried and logged once, not each time its row is built. A file rewritten
// under the same path is therefore not read again.
RefPtr<eng::Texture> FriendList::photoTexture(const std::string& path) {
    if (path.empty())
        return nullptr;
    if (auto it = m_photos.find(path); it != m_photos.end())
        return it->second;
    // The network hands us a file anywhere on disk, not a resource name.
    RefPtr<eng::Texture> texture;
    // Anyone could have made the file: read a bounded amount, and only with
    // a decoder made for that.
    constexpr size_t kMaxPhotoBytes = size_t{16} << 20;
    // If the file can't be opened, the loop below ends at once and the decoder is handed no bytes.
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes;
    std::istreambuf_iterator<char> it(in), end;
    // Reads up to one byte more than the limit, which is how the check below tells a file of
    // exactly 16,777,216 bytes, still accepted, from a longer one. The rest of a longer file is
    // never read.
    for (; it != end && bytes.size() <= kMaxPhotoBytes; ++it)
        bytes.push_back(static_cast<unsigned char>(*it));
    std::string why;
    std::optional<eng::Image> image;
    if (bytes.size() > kMaxPhotoBytes)
        why = "larger than a photo may be";
    else
        image = eng::Image::decodeOutside(bytes, why);
    if (image)
        texture = eng::Texture::createFromPixels(image->width, image->height, std::move(image->pixels), path);
    else
        eng::log("Friend photo %s cannot be read (%s)", path.c_str(), why.c_str());
    m_photos[path] = texture;
    return texture;
}

// --- the flow ---------------------------------------------------------------------------

void FriendList::fbSessionCallback(int code, const std::string& message) {
    eng::log("Friends ranking: session %d: %s", code, message.c_str());
    // Any other code counts as a failed login. The chain stops there, and the player's own row
    // takes the place of the ranking.
    if (code == social::kSessionLoggedIn) {
        GameApplication::postScore(AwardScore::playerScore(), true);
        network().fetchUserDetails(false);
    } else {
        eng::Host::messageBox("Login failed", "Facebook login");
        showOwnRowAlone();
    }
}

void FriendList::showOwnRowAlone() {
    // Any id marks the one row as the player's: there is nobody else in it.
    m_userId = "me";
    // The entry carries the id just put in m_userId, so cellAt finds the player in it. No update
    // is scheduled, so no photo is asked for, and ready is left alone because no download began.
    m_friends = std::vector<social::SocialFriend>{{m_userId, "ME", AwardScore::playerScore(), ""}};
    m_table->reloadData();
    m_noFriendsNote->setVisible(true);
    // The column line would run through the note.
    m_separator->setVisible(false);
}

void FriendList::fbUserDetailCallback(int, const std::string&, const social::SocialUser* user) {
    // The loading window hasn't been opened by this step and ready hasn't been cleared, so there
    // is nothing to undo before returning.
    if (!user) {
        eng::Host::messageBox("Sorry, friends data not available.\nCheck internet connection.",
                              "Friends score");
        return;
    }
    // Stored before the list is asked for, because cellAt needs it to pick out the player's row.
    // An empty friend code means the two code buttons are not made.
    m_userId = user->id;
    if (std::string code = network().friendCode(); !code.empty())
        showFriendCode(code);
    showHighScoreList();
}

void FriendList::showHighScoreList() {
    if (!ready) {
        eng::Host::messageBox("Downloading in progess. \nTry after sometime", "Downloading Hiscores");
        return;
    }
    // The flag and the window are set before the request goes out. If the answer came inside the
    // call itself, its own closing steps would still run last.
    ready = false;
    showLoadingAction();
    unscheduleUpdate();
    network().getHighScores();
}

void FriendList::fbHighScoresCallback(int code, const std::string& message,
                                      const std::vector<social::SocialFriend>* friends) {
    eng::log("Friends ranking: high scores %d (%zu friends)", code, friends ? friends->size() : 0);
    // Here and in the empty case below, the list already on screen is kept, because m_friends is
    // replaced only in setFriendsData.
    if (code != social::kHighScoresFetched) {
        eng::Host::messageBox(message, "High Score - Error");
        hideLoadingAction();
        ready = true;
        return;
    }
    if (!friends || friends->empty()) {
        hideLoadingAction();
        ready = true;
        eng::Host::messageBox("None of your friend is playing", "High Score");
        return;
    }
    setFriendsData(*friends);
}

// Takes a copy to sort, then starts the photo walk. The argument must not refer to m_friends,
// which is emptied before the copy is made.
void FriendList::setFriendsData(const std::vector<social::SocialFriend>& list) {
    m_friends.reset();
    std::vector<social::SocialFriend> sorted = list;
    std::vector<int> keys;
    keys.reserve(sorted.size());
    for (const social::SocialFriend& entry : sorted)
        keys.push_back(AwardScore::sortKey(entry.score));
    sortFriendsArray(keys, sorted);
    m_friends = std::move(sorted);
    // fbHighScoresCallback has already turned empty lists away, but this method is public and can
    // be called directly.
    if (m_friends->empty()) {
        ready = true;
        hideLoadingAction();
        return;
    }
    // Starts one past the last row, and m_photoReady is set although no photo has come, so the
    // first update gets the walk going. With three friends it asks for rows 2, 1 and 0; once row 0
    // has been refreshed, downloadNextPhoto ends the download.
    m_photoIndex = static_cast<int>(m_friends->size());
    m_table->reloadData();
    m_photoReady = true;
    scheduleUpdate();
}

// Sorts row numbers by key and then moves keys and entries into that order. Keys {30, 10, 30, 20}
// give the order {1, 3, 0, 2}, so the first 30 stays ahead of the second. If the lengths differ,
// what lies beyond the shorter one is left in place.
void FriendList::sortFriendsArray(std::vector<int>& keys, std::vector<social::SocialFriend>& list) {
    // Stable, so equal keys stay in the order the network listed them; in
    // n log n, so a list of 100,000 friends takes no longer than a frame.
    const size_t count = std::min(keys.size(), list.size());
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<int> sortedKeys(count);
    std::vector<social::SocialFriend> sortedList(count);
    for (size_t i = 0; i < count; ++i) {
        sortedKeys[i] = keys[order[i]];
        // Each row number occurs once in order, so no entry is moved from twice.
        sortedList[i] = std::move(list[order[i]]);
    }
    std::move(sortedKeys.begin(), sortedKeys.end(), keys.begin());
    std::move(sortedList.begin(), sortedList.end(), list.begin());
}

// Does one step per photo that has arrived; in the frames between it returns at once.
void FriendList::update(float) {
    if (!m_photoReady)
        return;
    m_table->updateCellAt(m_photoIndex);
    // Cleared before the next request, not after it: an answer given inside getProfilePicture sets
    // the flag again, and clearing it afterwards would stall the walk.
    m_photoReady = false;
    downloadNextPhoto();
}

void FriendList::downloadNextPhoto() {
    // Below 1 means row 0 has had its turn. This is the normal end of a download, where ready is
    // set again and the window closes.
    if (m_photoIndex < 1 || !m_friends) {
        unscheduleUpdate();
        ready = true;
        hideLoadingAction();
        return;
    }
    // Lowered before the request, because the answer brings a path and no id: fbUserPhotoCallback
    // files it under the current m_photoIndex. For the same reason only one request may be under
    // way at a time.
    --m_photoIndex;
    network().getProfilePicture((*m_friends)[static_cast<size_t>(m_photoIndex)].id, kPhotoSize, kPhotoSize,
                                false);
}

void FriendList::fbUserPhotoCallback(const std::string& path) {
    if (m_friends && m_photoIndex >= 0 && m_photoIndex < static_cast<int>(m_friends->size()))
        (*m_friends)[static_cast<size_t>(m_photoIndex)].photoPath = path;
    m_photoReady = true;
}

// Waits half a second, then swings past full size and back, 1.1 seconds in all.
void FriendList::showLoadingAction() {
    // A close still waiting from the last download must not cut this one short.
    m_loadingWindow->stopAllActions();
    m_loadingWindow->runAction(
        eng::Sequence::create({eng::Delay::create(0.5), eng::ScaleTo::create(0.2, 1.1f),
                               eng::ScaleTo::create(0.2, 0.8f), eng::ScaleTo::create(0.2, 1.0f)}));
}

void FriendList::hideLoadingAction() {
    // Drops an opening still in progress. If the answer comes within the first half second, the
    // window never shows; otherwise it stays at the size it had reached for four seconds and then
    // shrinks.
    m_loadingWindow->stopAllActions();
    m_loadingWindow->runAction(
        eng::Sequence::create({eng::Delay::create(4.0), eng::ScaleTo::create(0.3, 0.0f)}));
}

void FriendList::fbSendRequestCallback(int code, const std::string&,
                                       const std::vector<std::string>& recipients) {
    if (code == social::kInviteRequestError) {
        eng::Host::messageBox("Check internet connection.", "Invite Friends Error");
        return;
    }
    if (code != social::kInviteRequestSent)
        return;
    int invited = HostCalls::countInvitedFriends();
    // Counts of 0 to 2 go on to the reward; from 3 on nothing is given and no message appears.
    if (invited > 2)
        return;
    std::string joined;
    for (const std::string& id : recipients)
        joined += id;
    int fresh = HostCalls::checkInvitedFriends(joined, invited);
    // Cheats are added only for 1 to 3. Any other result returns before addCheatsGetTotal, so the
    // total changes only when the message is shown too.
    if (fresh < 1 || fresh > 3)
        return;
    long total = HostCalls::addCheatsGetTotal(fresh);
    eng::Host::messageBox(eng::format("YOU GET %d CHEAT\nYOU HAVE %ld CHEATS", fresh, total),
                          "CONGRATULATIONS!");
}

// --- friend codes ---------------------------------------------------------------------------

void FriendList::showFriendCode(const std::string& code) {
    // The user's details can arrive more than once, for instance when the layer enters the stage
    // again. Without this check a second pair of buttons would be laid over the first.
    if (m_codeButton)
        return;
    // The two empty boxes under the table: the code on the right, adding on the left.
    auto makeButton = [this](const PieceLayout& piece, const std::string& text, int size,
                             void (FriendList::*pressed)(eng::Ref*)) {
        // Uses the piece's own picture, tint and place, so the button covers the plain block
        // exactly.
        auto button =
            TouchableSprite::createWithFile(piece.image, 0, 0, 0, true, true, TouchPriority::kWidget, true);
        button->setColor(piece.colour);
        button->setPosition(m_cx + piece.offset.x, m_cy + piece.offset.y);
        button->setIsButton(true);
        button->setEndedAction(this, pressed, button.get());
        auto label = eng::TextLabel::create(text, "imagine_font.ttf", size);
        label->setColor(kRed);
        eng::Size box = button->getContentSize();
        label->setPosition(box.width / 2, box.height / 2);
        button->addChild(label);
        addChild(button, 1);
        // The layer holds the button as a child, which keeps the plain pointer good after the
        // local reference is gone.
        return button.get();
    };
    m_codeButton = makeButton(kPieces[8], "YOUR CODE\n" + code, 26, &FriendList::copyCodePressed);
    m_addFriendButton = makeButton(kPieces[7], "ADD A\nFRIEND", 26, &FriendList::addFriendPressed);
}

void FriendList::copyCodePressed(eng::Ref*) {
    std::string code = network().friendCode();
    eng::log("Friends ranking: code %s copied", code.c_str());
    eng::Host::setClipboardText(code);
    eng::Host::messageBox("Your code " + code +
                              " is copied.\nSend it to a friend: once you have added each other,\n"
                              "you see each other's awards here.",
                          "Your friend code");
}

// Cuts the copied text into words of letters and digits, skipping dashes, and keeps a word of
// exactly eight. From "code k7qf-2m9x!" the word CODE is dropped at the space, and K7QF2M9X is
// kept at the exclamation mark. If several words fit, the last one wins.
void FriendList::addFriendPressed(eng::Ref*) {
    // A code is eight letters and digits, a dash in the middle; a friend may
    // have sent it inside a sentence. Nothing but the code is sent anywhere.
    std::string copied = eng::Host::clipboardText().substr(0, 200);
    std::string code, word;
    // Runs one step past the end, where a space stands in for the next character, so that a code
    // at the very end of the text is closed and kept as well.
    for (size_t i = 0; i <= copied.size(); ++i) {
        // The cast is needed because std::isalnum and std::toupper are undefined for negative
        // values, which a plain char can hold for bytes outside ASCII.
        unsigned char ch = i < copied.size() ? static_cast<unsigned char>(copied[i]) : ' ';
        if (std::isalnum(ch)) {
            word += static_cast<char>(std::toupper(ch));
        } else if (ch != '-') {
            if (word.size() == 8)
                code = word;
            word.clear();
        }
    }
    eng::log("Friends ranking: add a friend pressed");
    if (code.size() != 8) {
        eng::Host::messageBox("Copy a friend's code, such as K7QF-2M9X,\nthen tap ADD A FRIEND.",
                              "Add a friend");
        return;
    }
    // The dash was dropped while reading, so it is put back in the middle: K7QF2M9X is sent as
    // K7QF-2M9X.
    network().addFriend(code.substr(0, 4) + "-" + code.substr(4));
}

void FriendList::friendAddedCallback(int code, const std::string& message) {
    if (code == social::kFriendMutual) {
        eng::Host::messageBox("You are friends now.", "Add a friend");
        // Fetches the ranking again so the new friend can appear. While a download is still
        // running this is refused with a message box.
        showHighScoreList();
    } else if (code == social::kFriendAsked) {
        eng::Host::messageBox("Friend added. You see each other's awards\nonce they add your code " +
                                  network().friendCode() + " too.",
                              "Add a friend");
    } else {
        eng::Host::messageBox(message, "Add a friend");
    }
}

// --- buttons -------------------------------------------------------------------------------

void FriendList::inviteFBFriendPressed(eng::Ref*) {
    eng::log("Friends ranking: invite friends pressed");
    GameApplication::inviteFriends();
}

// Takes the same way out as a tap on Back, and does nothing while that button can't be pressed.
void FriendList::backKeyPressed() {
    TouchableSprite* back = m_buttons[kBack];
    if (back && back->isPressable())
        backToMainMenu(back);
}

void FriendList::backToMainMenu(eng::Ref*) {
    eng::log("Friends ranking: back pressed");
    // Stops the photo walk first, so no further picture is asked for while the scene is being
    // replaced.
    unscheduleUpdate();
    StatsMenu::animateBlocksIn();
    eng::SceneManager::instance().replaceScene(MainMenu::scene());
    MainMenu::playToLevelMusic();
    MusicFades::playLevelMusic();
}
