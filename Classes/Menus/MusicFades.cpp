/*
 * Changes the music volume in small timed steps. Each fade function stops the pending step, moves
 * the volume by 0.01 and queues itself again through nextStep, until it reaches the end of the
 * range. The volume is read back from the audio device every time, so a fade in can take over from
 * a half-finished fade out at its current level.
 */
#include "Menus/MusicFades.h"

#include <algorithm>

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/SceneManager.h"

namespace {
// One fade at a time: a new one replaces the step of the old.
constexpr int kFadeTag = 30;

void nextStep(double seconds, void (*step)()) {
    eng::Node* carrier = eng::SceneManager::instance().persistentNode();
    auto action = eng::Sequence::create({eng::Delay::create(seconds), eng::CallBack::create(step)});
    action->setTag(kFadeTag);
    carrier->runAction(action);
}

// Loops because one stopActionByTag call may leave further actions with the same tag.
void stopFade() {
    eng::Node* carrier = eng::SceneManager::instance().persistentNode();
    while (carrier->getActionByTag(kFadeTag))
        carrier->stopActionByTag(kFadeTag);
}
} // namespace

void MusicFades::playLevelMusic() {
    auto& audio = eng::Audio::device();
    audio.setMusicVolume(0);
    fadeInMusic();
    audio.playMusic(kMenuMusic, true);
}

void MusicFades::fadeInMusic() {
    auto& audio = eng::Audio::device();
    stopFade();
    const float v = audio.musicVolume();
    if (v >= 1)
        return;
    audio.setMusicVolume(std::min(1.0f, v + 0.01f));
    nextStep(0.01, &MusicFades::fadeInMusic);
}

void MusicFades::fadeOutMusic() {
    auto& audio = eng::Audio::device();
    stopFade();
    const float v = audio.musicVolume();
    if (v <= 0) {
        audio.setMusicVolume(0);
        audio.stopMusic();
        return;
    }
    audio.setMusicVolume(std::max(0.0f, v - 0.01f));
    nextStep(0.005, &MusicFades::fadeOutMusic);
}
