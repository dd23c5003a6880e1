#pragma once
// The two questions that end a round of the colour-counting levels. A big
// panel above the centre asks how many red things the player has seen and,
// after a right answer, how many green ones; the player types each count on
// the numeric keypad, which is shown only while a question waits. Both right
// complete the round; a wrong digit, or the first digit of a two-digit count
// left alone too long, is a mistake.
//
//   questions.create(this, screenCenter,
//                    {.redQuestion = "How many red boxes have you seen?", ...,
//                     .mistake = [this](float d) { reportMistake(d); },
//                     .complete = [this](float d) { reportComplete(d); }});
//   questions.hide();            // a round begins
//   questions.ask(red, green);   // the last box has gone
#include <functional>
#include <string>
#include <vector>

#include "Levels/AnswerColours.h"
#include "Levels/NumericKeypad.h"
#include "engine/Types.h"

namespace eng {
class BitmapLabel;
class Node;
class Sprite;
} // namespace eng
class TouchableSprite;

class CountQuestions {
  public:
    // Seconds after ask() at which each part starts to fade in (over 0.5 s).
    struct Timing {
        double panel;
        double sound;
        double question;
        double answer;
        double keys;
    };
    struct Setup {
        std::string redQuestion;
        std::string greenQuestion;
        Timing timing;
        // While the green question waits the keys light up green: in the
        // shades the red ones use, or in one fixed green.
        bool shadedGreenKeys = false;
        // The panel's and the keys' two colours (the questions name them).
        AnswerColours colours = AnswerColours::standard();
        std::function<void(float delay)> mistake;
        std::function<void(float delay)> complete;
    };

    static constexpr const char* kPanelImage = "whitebox_314x314_s.png";
    static constexpr float kPanelRise = 53;
    static constexpr float kKeyEdgeOffset = 57;
    static constexpr eng::Color3 kRed{255, 0, 0};
    static constexpr eng::Color3 kGreen{0, 200, 0};
    static constexpr eng::Color3 kWrongGrey{100, 100, 100};
    // First digit of a count, waiting for the second.
    static constexpr double kSecondDigitWait = 1.5;

    // The panel with its answer, the question under it and the hidden keys,
    // added to `layer` in that order.
    void create(eng::Node* layer, eng::Vec2 screenCenter, Setup setup);

    const AnswerColours& colours() const { return m_setup.colours; }
    // The question panel (level 12 flashes it too).
    eng::Sprite* panel() const { return m_panel; }
    // A round begins: panel, texts and keys clear, nothing asked, no number.
    void hide();
    // Asks for the red count, then for the green one.
    void ask(int red, int green);
    // Waiting for an answer (the count it waits for is not yet typed).
    bool asking() const { return expected() >= 0; }

    // --- the keys ------------------------------------------------------------------
    void numberPressed(TouchableSprite* key);
    void numberFadeOut(TouchableSprite* key);
    // A key's hold has ended: a lone first digit that is not the count is a
    // mistake; the number starts over.
    void clearNumber();

    // --- the steps between the questions ---------------------------------------------
    void setGreenBox();
    void resultOk();
    void playGreenEffect();

  private:
    int expected() const { return redAnswer != -1 ? redAnswer : greenAnswer; }
    bool greenAsked() const { return redAnswer == -1; }
    eng::Color3 keyColour(int digits) const;
    void rightAnswer();
    void wrongAnswer();

    Setup m_setup;
    eng::Node* m_layer = nullptr;
    eng::Sprite* m_panel = nullptr;
    eng::BitmapLabel* m_answerLabel = nullptr;
    eng::BitmapLabel* m_questionLabel = nullptr;
    NumericKeypad m_keypad;
    // -1 once answered (or after a mistake), and while nothing is asked.
    int redAnswer = -1;
    int greenAnswer = -1;
};
