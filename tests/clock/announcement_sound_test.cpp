// An announcement through the real sound output, written to a file by SDL's "disk" driver
// and read back.
//
// The driver does not write at an even pace: on a busy machine a wait of 250 ms came out
// anywhere from 7 to 13 mixing buffers (160 to 300 ms) of the file, and the file as a whole a
// few per cent short of the time that passed. So each clip is checked against where the
// output stood when the clip was started (the file's length at that moment, read by a speaker
// that wraps the real one): the clip must sound from there, on the next buffer's edge at the
// latest. The waits between the starts are checked in real time.
#include "clock/announcement.h"

#include "platform/media/audio.h"
#include "support/sound_fixtures.h"
#include <QTest>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace audio = platform::audio;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using testing_support::levelClip;

namespace {

constexpr double framesPerMs = audio::sampleRate / 1000.0;
constexpr int bytesPerFrame = 2 * audio::outputChannels;
constexpr int soundingLevel = 200; // above the mixer's rounding noise

// The real speaker, noting for each clip started where the output file stood and when.
class ProbingSpeaker : public timeclock::SoundSpeaker {
  public:
    struct Started {
        QString clip;
        int outputFrame;
        Clock::time_point at;
    };
    std::vector<Started> started;

    ProbingSpeaker(QString outputFile, Recordings recordings)
        : SoundSpeaker(std::move(recordings)), outputFile_(std::move(outputFile)) {}

    void play(const QString& clip) override {
        const auto frames = static_cast<int>(QFileInfo(outputFile_).size() / bytesPerFrame);
        started.push_back({clip, frames, Clock::now()});
        SoundSpeaker::play(clip);
    }

  private:
    QString outputFile_;
};

const QStringList kClips = {"opening", "digit0", "digit1", "digit2", "digit3", "digit4", "digit5",
                            "digit6",  "digit7", "digit8", "digit9", "ten",    "hour",   "minute"};

// Each clip gets a level of its own, so the recording tells which one sounded.
qint16 levelOf(const QString& clip) {
    return static_cast<qint16>(1000 + 1500 * kClips.indexOf(clip));
}

QString clipAtLevel(int level) {
    for (const QString& clip : kClips)
        if (std::abs(level - levelOf(clip)) <= levelOf(clip) * 3 / 100) return clip;
    return QString("level %1").arg(level);
}

struct Sounded {
    QString clip;
    int firstFrame;
};

// The runs of sound in the recording, each with the clip its level belongs to.
std::vector<Sounded> soundsIn(const std::vector<qint16>& rec) {
    std::vector<Sounded> runs;
    std::size_t i = 0;
    while (i < rec.size()) {
        if (std::abs(rec[i]) <= soundingLevel) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < rec.size() && std::abs(rec[i]) > soundingLevel)
            ++i;
        // The middle of the run, away from the resampler's edges.
        runs.push_back({clipAtLevel(rec[(start + i) / 2]), static_cast<int>(start)});
    }
    return runs;
}

// The left channel as the mixer makes it from a 16 kHz mono clip: resampled to the output's
// rate (linearly; close enough to the mixer's own resampling to be recognised).
std::vector<float> resampledClip(const QByteArray& wav) {
    const int samples = static_cast<int>(qFromLittleEndian<quint32>(wav.constData() + 40)) / 2;
    auto at = [&](int i) {
        return static_cast<float>(qFromLittleEndian<qint16>(wav.constData() + 44 + 2 * i));
    };
    std::vector<float> out;
    for (double t = 0; t < samples - 1; t += 16000.0 / audio::sampleRate) {
        const int i = static_cast<int>(t);
        const float f = static_cast<float>(t - i);
        out.push_back(at(i) * (1 - f) + at(i + 1) * f);
    }
    return out;
}

struct Match {
    int frame = -1;
    double likeness = 0; // normalised correlation, 1: the same shape
};

// Where the first 200 ms of a clip best match the recording, starting between from and to.
Match findClip(const std::vector<qint16>& rec, const std::vector<float>& clip, int from, int to) {
    const std::size_t n = std::min<std::size_t>(clip.size(), static_cast<std::size_t>(200 * framesPerMs));
    double clipEnergy = 0;
    for (std::size_t j = 0; j < n; ++j)
        clipEnergy += double(clip[j]) * clip[j];
    Match best;
    for (int at = std::max(0, from); at <= to && at + n <= rec.size(); ++at) {
        double dot = 0, energy = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const double r = rec[static_cast<std::size_t>(at) + j];
            dot += r * clip[j];
            energy += r * r;
        }
        const double likeness = energy > 0 ? dot / std::sqrt(energy * clipEnergy) : 0;
        if (likeness > best.likeness) best = {at, likeness};
    }
    return best;
}

const QStringList kSaidAt1345 = {"opening", "digit1", "ten",    "digit3", "hour",
                                 "digit4",  "ten",    "digit5", "minute"};

class AnnouncementOnDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        audio::Result opened = disk_.open();
        ASSERT_TRUE(opened.ok) << opened.error;
        ASSERT_EQ(audio::driverName(), "disk");
    }

    // Announces 13:45 and lets the last clip finish; returns the clips started.
    std::vector<ProbingSpeaker::Started> announce1345(ProbingSpeaker::Recordings recordings) {
        ProbingSpeaker speaker(disk_.file(), std::move(recordings));
        bool done = false;
        timeclock::announceTime(speaker, QTime(13, 45), [&] { done = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000)) << "the announcement ends";
        std::this_thread::sleep_for(1500ms);
        return speaker.started;
    }

    std::vector<qint16> recording() { return disk_.recording(); }

    // The clips were started in the announcement's order, each after its wait in real time.
    static void expectStartedInOrderAfterTheWaits(const std::vector<ProbingSpeaker::Started>& started) {
        ASSERT_EQ(started.size(), static_cast<std::size_t>(kSaidAt1345.size()));
        for (std::size_t i = 0; i < started.size(); ++i) {
            EXPECT_EQ(started[i].clip.toStdString(), kSaidAt1345[static_cast<int>(i)].toStdString());
            if (i == 0) continue;
            const auto waited = started[i].at - started[i - 1].at;
            EXPECT_GE(waited, i == 1 ? 800ms : 250ms) << started[i].clip.toStdString();
        }
    }

  private:
    testing_support::DiskOutput disk_;
};

} // namespace

TEST_F(AnnouncementOnDisk, ThirteenFortyFiveSoundsEachClipWhereItWasStarted) {
    // Clips of 60 ms, far shorter than the waits, leave silence between them even where the
    // driver fell behind.
    const auto started = announce1345([](const QString& clip) { return levelClip(levelOf(clip), 60); });
    const auto sounds = soundsIn(recording());
    expectStartedInOrderAfterTheWaits(started);

    QStringList heard;
    for (const auto& s : sounds)
        heard << s.clip;
    ASSERT_EQ(heard.join(' '), kSaidAt1345.join(' '));
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(sounds[i].firstFrame, started[i].outputFrame);
        EXPECT_LE(sounds[i].firstFrame, started[i].outputFrame + 2 * audio::bufferFrames);
    }
}

TEST_F(AnnouncementOnDisk, ThirteenFortyFiveWithTheProgramsRecordings) {
    const auto started = announce1345(timeclock::recordedClip);
    const auto rec = recording();
    expectStartedInOrderAfterTheWaits(started);
    ASSERT_EQ(started.size(), static_cast<std::size_t>(kSaidAt1345.size()));

    // The clips overlap: each is recognised by its shape, looked for a little before and after
    // where the output stood when it was started.
    for (const auto& s : started) {
        SCOPED_TRACE(s.clip.toStdString());
        const Match m =
            findClip(rec, resampledClip(timeclock::recordedClip(s.clip)),
                     s.outputFrame - 2 * audio::bufferFrames, s.outputFrame + 4 * audio::bufferFrames);
        EXPECT_GT(m.likeness, 0.5);
        EXPECT_GE(m.frame, s.outputFrame - 64) << "the clip's first sound may be a few frames in";
        EXPECT_LE(m.frame, s.outputFrame + 2 * audio::bufferFrames);
    }
}
