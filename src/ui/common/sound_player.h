#pragma once
// Wave files of the program home, played three ways: waiting for the end, returning at
// once, or looping until another sound is played. A missing file or a machine without
// sound plays nothing and says nothing.

#include <QObject>
#include <filesystem>
#include <memory>

class QSoundEffect;

namespace pelor {

class sound_player : public QObject {
    Q_OBJECT
  public:
    enum class mode { wait, async, loop };
    explicit sound_player(std::filesystem::path home, QObject* parent = nullptr);
    ~sound_player() override;

    // Plays `name` (for example "fin.wav") from the home; any sound playing stops first.
    void play(const std::string& name, mode m);
    void stop();

  private:
    std::filesystem::path home_;
    QSoundEffect* effect_ = nullptr;
};

} // namespace pelor
