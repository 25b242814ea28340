#include "ui/common/sound_player.h"

#include "common/file_lookup.h"
#include "ui/common/qt_text.h"

#include <QAudioDevice>
#include <QEventLoop>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace pelor {

sound_player::sound_player(std::filesystem::path home, QObject* parent)
    : QObject(parent), home_(std::move(home)) {}

sound_player::~sound_player() = default;

void sound_player::stop() {
    if (effect_) effect_->stop();
}

void sound_player::play(const std::string& name, mode m) {
    stop();
    const auto file = find_nocase(home_, name);
    if (!file) return;
    // Without an audio output there is nothing to play (and nothing to wait for).
    if (QMediaDevices::audioOutputs().isEmpty()) return;
    if (effect_) effect_->deleteLater();
    effect_ = new QSoundEffect(this);
    effect_->setSource(QUrl::fromLocalFile(qpath(*file)));
    effect_->setLoopCount(m == mode::loop ? QSoundEffect::Infinite : 1);
    if (m != mode::wait) {
        effect_->play();
        return;
    }
    // Wait for the end, but never for ever: a broken device must not hang the program.
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(effect_, &QSoundEffect::playingChanged, &loop, [this, &loop] {
        if (!effect_->isPlaying()) loop.quit();
    });
    connect(effect_, &QSoundEffect::statusChanged, &loop, [this, &loop] {
        if (effect_->status() == QSoundEffect::Error) loop.quit();
    });
    effect_->play();
    guard.start(5000);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace pelor
