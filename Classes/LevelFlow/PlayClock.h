#pragma once
// The seconds a level attempt was actually played: from the start of its
// first round to the result screen, the pauses left out. Fed the frame time,
// so time in the background (no frames) never counts either.
class PlayClock {
  public:
    // From nothing, running.
    void start() {
        m_seconds = 0;
        m_started = true;
        m_running = true;
    }
    void pause() { m_running = false; }
    // Only a started clock carries on.
    void resume() { m_running = m_started; }
    // The result screen: the clock stands until the next start.
    void stop() { m_started = m_running = false; }
    void advance(double dt) {
        if (m_running && dt > 0)
            m_seconds += dt;
    }
    bool started() const { return m_started; }
    bool running() const { return m_running; }
    double seconds() const { return m_seconds; }

  private:
    double m_seconds = 0;
    bool m_started = false;
    bool m_running = false;
};
