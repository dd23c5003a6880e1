#pragma once
// The game's music: the menu loop that starts from silence, and its fades in
// and out. The fade steps run on the scene manager's persistent node, so a
// fade started in one scene goes on in the next (a level, the friends
// ranking) and stands still only while the game is in the background.
//
//   MusicFades::playLevelMusic();   // menu_loop.mp3 from silence, fading in
//   MusicFades::fadeOutMusic();     // down to silence, then the music stops
class MusicFades {
  public:
    MusicFades() = delete;

    static constexpr const char* kMenuMusic = "menu_loop.mp3";

    // The menu music from silence, fading in.
    static void playLevelMusic();
    // Up by 0.01 each step until full; replaces a fade under way.
    static void fadeInMusic();
    // Down by 0.01 each step to silence, then the music stops; replaces a fade under way.
    static void fadeOutMusic();
};
