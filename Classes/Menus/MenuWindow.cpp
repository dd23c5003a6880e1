/*
 * Builds message windows out of a background sprite, a caption, a multi-line body and buttons.
 * create() makes the window with its two texts, and addOkButton() goes through addButton(), which
 * appends the plate first and the label second. Callers may lean on that order: SettingsMenu finds
 * a plate as the child just before the last one.
 */
#include "Menus/MenuWindow.h"

#include "General/LabelTTF.h"
#include "engine/Log.h"
#include "engine/TextLabel.h"

namespace {
constexpr eng::Color3 kRed{255, 0, 0};
constexpr eng::Color3 kBlack{0, 0, 0};
} // namespace

eng::RefPtr<TouchableSprite> MenuWindow::create(eng::Vec2 at, int priority, const Text& text) {
    auto window =
        TouchableSprite::createWithFile("connecting_window.png", 0, 0, 0, true, true, priority, true);
    window->setPosition(at);
    window->setOpacity(0);
    const eng::Size ws = window->getContentSize();

    auto caption = eng::TextLabel::create(text.caption, "imagine_font.ttf", text.captionSize);
    caption->setColor(kRed);
    // Heights count from the window's bottom edge: in a window 400 high, a captionBelowTop of 85
    // puts the caption's centre at 315.
    caption->setPosition(ws.width / 2, ws.height - text.captionBelowTop);
    caption->setOpacity(0);
    window->addChild(caption);

    auto body = LabelTTF::create(text.body, "avant_garde_book.ttf", text.bodySize, text.lineGap);
    body->setColor(kBlack);
    body->setPosition(ws.width / 2, ws.height / 2 + text.bodyAboveMiddle);
    body->setOpacity(0);
    window->addChild(body);
    return window;
}

TouchableSprite* MenuWindow::addOkButton(TouchableSprite* window, float y, int priority) {
    return addButton(window, "t_small_ok", kRed, {window->getContentSize().width / 2, y}, priority);
}

TouchableSprite* MenuWindow::addButton(TouchableSprite* window, const char* stem, eng::Color3 plateColour,
                                       eng::Vec2 at, int priority) {
    auto plate = eng::Sprite::create("small_button.png");
    plate->setColor(plateColour);
    plate->setPosition(at);
    plate->setOpacity(0);
    window->addChild(plate);

    auto label =
        TouchableSprite::createWithFile(eng::format("%s0.png", stem), 0, 0, 0, true, true, priority, true);
    label->setLitFileTexture(eng::format("%s1.png", stem));
    label->setIsButton(true);
    label->setPosition(at);
    label->setOpacity(0);
    window->addChild(label);
    // The window's child list keeps the label alive, so the pointer is good only while the label
    // stays attached.
    return label.get();
}
