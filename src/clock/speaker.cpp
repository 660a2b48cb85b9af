#include "clock/speaker.h"

#include "platform/media/audio.h"

#include <QFile>
#include <QTimer>

namespace timeclock {

namespace {

Speaker* chosen = nullptr;

} // namespace

QByteArray recordedClip(const QString& clip) {
    QFile f(":/sounds/" + clip + ".wav");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void SoundSpeaker::play(const QString& clip) {
    // Without sound nothing is heard and nothing is said about it.
    (void)platform::audio::playClip(recordings_(clip));
}

void SoundSpeaker::after(int ms, std::function<void()> then) {
    QTimer::singleShot(ms, std::move(then));
}

Speaker& speaker() {
    static SoundSpeaker sound;
    return chosen ? *chosen : sound;
}

void setSpeaker(Speaker* s) {
    chosen = s;
}

} // namespace timeclock
