#pragma once
// Level 19 opened on a fresh record, with the bot's eyes and ears.
#include <set>

#include "LevelFixture.h"
#include "Levels/MatchShapeLevel.h"
#include "support/bots/MatchShapeBot.h"

namespace matchshape {

class MatchShapeTest : public levels::LevelFixture<test::MatchShapeBot, 19> {
  protected:
    // Looping plays of the level's music not stopped yet, and of those the
    // ones paused.
    std::set<unsigned> musicLoops(std::set<unsigned>* paused = nullptr) {
        std::set<unsigned> loops, held;
        for (const eng::SoundEvent& e : game.audio().events()) {
            if (e.what == "effect" && e.file == MatchShapeLevel::kMusic && e.loop)
                loops.insert(e.id);
            else if (e.what == "stopEffect")
                loops.erase(e.id), held.erase(e.id);
            else if (e.what == "pauseEffect" && loops.count(e.id))
                held.insert(e.id);
            else if (e.what == "resumeEffect")
                held.erase(e.id);
        }
        if (paused)
            *paused = held;
        return loops;
    }

    // The score the level shows.
    int scoreShown() const {
        const eng::Node* label = game.find([](eng::Node* n) {
            const std::string t = test::GameDriver::textOf(n);
            return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos &&
                   !test::inLevelFrame(n) && test::GameDriver::isShown(n);
        });
        return label ? std::stoi(test::GameDriver::textOf(label)) : -1;
    }

    // "Correct!" or "Wrong!" while it is seen.
    std::string resultShown() const {
        for (const char* text : {"Correct!", "Wrong!"})
            if (const eng::Node* n = game.findText(text); n && test::GameDriver::isShown(n))
                return text;
        return "";
    }
};

} // namespace matchshape
