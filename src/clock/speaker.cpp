#include "clock/speaker.h"

#include "platform/media/audio.h"

#include <QFile>
#include <chrono>
#include <thread>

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

void SoundSpeaker::wait(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

Speaker& speaker() {
    static SoundSpeaker sound;
    return chosen ? *chosen : sound;
}

void setSpeaker(Speaker* s) {
    chosen = s;
}

} // namespace timeclock
