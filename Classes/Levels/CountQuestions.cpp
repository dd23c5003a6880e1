/*
 * Asks for two counts in turn and judges them digit by digit. ask() stores both counts; expected()
 * yields the red one until rightAnswer sets it to -1, then the green one, so these two fields
 * alone tell which question is open. A key release goes through numberFadeOut, which ends in
 * rightAnswer, wrongAnswer or a wait for a second digit that clearNumber closes. Call create()
 * once, then hide() at the start of a round and ask() when its counts are known.
 */
#include "Levels/CountQuestions.h"

#include <utility>

#include "General/TouchableSprite.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/BitmapLabel.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

using namespace eng;

namespace {
constexpr Color3 kWhite{255, 255, 255};
constexpr Color3 kBlack{0, 0, 0};
constexpr double kFade = 0.5;

RefPtr<Action> fadeInAfter(double delay) {
    return Sequence::create({Delay::create(delay), FadeIn::create(kFade)});
}
RefPtr<Action> fadeOutAfter(double delay) {
    return Sequence::create({Delay::create(delay), FadeOut::create(kFade)});
}
} // namespace

void CountQuestions::create(Node* layer, Vec2 screenCenter, Setup setup) {
    // The parameter is moved from here, so the rest of the method must read m_setup.
    m_setup = std::move(setup);
    m_layer = layer;
    const float cx = screenCenter.x;
    const float cy = screenCenter.y;

    auto panel = Sprite::create(kPanelImage);
    panel->setPosition(Vec2(cx, cy + kPanelRise));
    panel->setOpacity(0);
    panel->setColor(m_setup.colours.first);
    layer->addChild(panel);
    // The plain pointers kept here and below stay valid because the parent nodes hold the children
    // after the local references end.
    m_panel = panel.get();

    const Size panelSize = m_panel->getContentSize();
    auto answer = BitmapLabel::create("?", "Font_63pt_white.fnt");
    answer->setPosition(Vec2(panelSize.width * 0.5f, panelSize.height * 0.5f));
    answer->setOpacity(0);
    m_panel->addChild(answer);
    m_answerLabel = answer.get();

    // Its lower edge 102 below the panel's.
    auto question = BitmapLabel::create(m_setup.redQuestion, "Font_30pt.fnt");
    const float labelHeight = question->getContentSize().height;
    // For a panel 314 high the lower edge comes to cy + 53 - 157 - 102 = cy - 206, and half the
    // label's height lifts its centre from there.
    question->setPosition(Vec2(cx, cy + kPanelRise - panelSize.height * 0.5f - 102 + labelHeight * 0.5f));
    question->setOpacity(0);
    question->setColor(kBlack);
    layer->addChild(question);
    m_questionLabel = question.get();

    m_keypad.create(
        layer, screenCenter, kKeyEdgeOffset, [this](TouchableSprite* key) { numberPressed(key); },
        [this](TouchableSprite* key) { numberFadeOut(key); });
    m_keypad.hide();
}

void CountQuestions::hide() {
    // Grey keys and no number, whatever the round before left half typed.
    m_keypad.clearNumber();
    m_keypad.hide();
    for (Node* n : {static_cast<Node*>(m_panel), static_cast<Node*>(m_answerLabel),
                    static_cast<Node*>(m_questionLabel)}) {
        // Stopped before the opacity is set: a fade still running would change it again, and the
        // panel's sequence could go on to setGreenBox in the new round.
        n->stopAllActions();
        n->setOpacity(0);
    }
    // A hold left over from the round before must find nothing to judge.
    redAnswer = -1;
    greenAnswer = -1;
}

// Both counts must be 0 or more, since -1 marks a count as not asked. The panel's colour is set
// again because the round before may have left it grey or in the second colour.
void CountQuestions::ask(int red, int green) {
    const Timing& t = m_setup.timing;
    m_panel->setColor(m_setup.colours.first);
    m_panel->runAction(fadeInAfter(t.panel));
    m_layer->runAction(Sequence::create({Delay::create(t.sound), PlayEffect::create("clik1.mp3")}));
    m_questionLabel->setText(m_setup.redQuestion);
    m_questionLabel->runAction(fadeInAfter(t.question));
    m_answerLabel->setText("?");
    m_answerLabel->runAction(fadeInAfter(t.answer));
    m_keypad.resetNumber();
    m_keypad.show(t.keys, kFade);

    redAnswer = red;
    greenAnswer = green;
    log("red = %d, green = %d", redAnswer, greenAnswer);
}

// --- typing ----------------------------------------------------------------------------

Color3 CountQuestions::keyColour(int digits) const {
    const uint8_t shade = NumericKeypad::shade(digits);
    if (!greenAsked())
        return Color3(shade, 0, 0);
    return m_setup.shadedGreenKeys ? m_setup.colours.secondShade(shade) : m_setup.colours.second;
}

void CountQuestions::numberPressed(TouchableSprite* key) {
    // The digit is not typed until the key is released, hence the + 1: the first key lights in
    // shade(1) both here and in numberFadeOut.
    m_keypad.pressKey(key, keyColour(m_keypad.typedDigits() + 1));
}

void CountQuestions::numberFadeOut(TouchableSprite* key) {
    const int digit = m_keypad.digitOf(key);
    if (digit < 0 || !asking())
        return;
    log("Number %d pressed.", digit);
    m_keypad.typeDigit(digit);
    const int typed = m_keypad.typedValue();
    // Taken before judging, because rightAnswer and wrongAnswer reset the number and change which
    // question keyColour sees.
    const Color3 lit = keyColour(m_keypad.typedDigits());

    double hold = 0.2;
    // If 12 is expected, a typed 1 is its leading digit and holds for 1.5 s; a 2 then makes 12 and
    // is right, while a 3 makes 13 and is wrong. The full match comes first, so a count of 7 is
    // right at once.
    if (typed == expected())
        rightAnswer();
    else if (typed == NumericKeypad::leadingDigit(expected()))
        hold = kSecondDigitWait;
    else
        wrongAnswer();

    m_answerLabel->setText(format("%d", typed));
    m_keypad.holdKey(key, lit, hold, [this] { clearNumber(); });
}

// Runs at the end of each key's hold. greenAnswer stays set through both questions and is -1 once
// the round is decided, so a late hold cannot report a second mistake.
void CountQuestions::clearNumber() {
    // The second digit never came.
    if (greenAnswer != -1 && m_keypad.typedDigits() == 1 && m_keypad.typedValue() != expected())
        wrongAnswer();
    m_keypad.clearNumber();
}

void CountQuestions::rightAnswer() {
    m_keypad.resetNumber();
    // Once redAnswer is -1 the green count is already the expected one, though its question comes
    // about 1.7 s later; the lock keeps keys from being judged against it until setGreenBox.
    m_keypad.lock();
    Audio::device().playEffect("beep1.mp3", false);
    if (!greenAsked()) {
        redAnswer = -1;
        m_panel->runAction(
            Sequence::create({TintTo::create(0.2, kWhite), TintTo::create(0, m_setup.colours.first),
                              CallBack::create([this] { resultOk(); }), Delay::create(1.0),
                              FadeOut::create(kFade), CallBack::create([this] { setGreenBox(); })}));
    } else {
        greenAnswer = -1;
        if (m_setup.complete)
            m_setup.complete(1.5f);
        m_panel->runAction(
            Sequence::create({TintTo::create(0.2, kWhite), TintTo::create(0, m_setup.colours.second),
                              CallBack::create([this] { resultOk(); })}));
    }
    // It may still be fading in.
    m_questionLabel->stopAllActions();
    m_questionLabel->runAction(FadeOut::create(kFade));
}

// Ends the round at either question. When numberFadeOut called it, the typed number is written
// afterwards, so the grey panel shows the wrong answer while it waits to fade.
void CountQuestions::wrongAnswer() {
    m_keypad.resetNumber();
    m_keypad.lock();
    m_panel->setColor(kWrongGrey);
    m_panel->runAction(fadeOutAfter(1.0));
    m_answerLabel->runAction(fadeOutAfter(1.0));
    m_questionLabel->runAction(fadeOutAfter(1.0));
    redAnswer = -1;
    greenAnswer = -1;
    if (m_setup.mistake)
        m_setup.mistake(1.0f);
    Audio::device().playEffect("error.mp3", false);
}

// --- between the questions -------------------------------------------------------------

void CountQuestions::setGreenBox() {
    m_panel->runAction(
        Sequence::create({FadeIn::create(kFade), CallBack::create([this] { playGreenEffect(); })}));
    // The panel has just faded out, so its change of colour is not seen.
    m_panel->setColor(m_setup.colours.second);
    m_answerLabel->setText("?");
    m_questionLabel->setText(m_setup.greenQuestion);
    m_questionLabel->runAction(FadeIn::create(kFade));
    m_keypad.resetNumber();
    m_keypad.unlock();
}

void CountQuestions::resultOk() {
    m_answerLabel->setText("OK");
}

void CountQuestions::playGreenEffect() {
    Audio::device().playEffect("clik1.mp3", false);
}
