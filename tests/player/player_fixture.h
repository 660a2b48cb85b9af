/*
 * Builds a suite-wide temporary folder holding a four-second and a 0.3-second tone MP3, made once
 * before the first test and deleted after the last. Each test then starts with the sound layer
 * closed and SDL's dummy driver selected. TearDown puts back whatever driver variable the fixture
 * found when it was built. Tests start the program and then call open(), which clicks the toolbar
 * button and returns the player window the program now holds.
 */
#pragma once
// The real MainWindow with its player window, on SDL's dummy sound driver, and MP3 files
// made with sox and lame for the suite.
#include "platform/media/audio.h"
#include "player/player_window.h"
#include "support/app_fixture.h"
#include "support/sound_fixtures.h"

#include <QProcess>

namespace testing_support {

class PlayerFixture : public AppFixture {
  protected:
    static void SetUpTestSuite() {
        tones_ = new QTemporaryDir;
        longMp3_ = makeMp3("long", 4.0);
        shortMp3_ = makeMp3("short", 0.3);
    }
    static void TearDownTestSuite() {
        delete tones_;
        tones_ = nullptr;
    }
    static QString makeMp3(const QString& name, double seconds) {
        return testing_support::makeToneMp3(tones_->path(), name, seconds);
    }

    void SetUp() override {
        // Only the long file is checked. An empty path from makeToneMp3 fails every test here
        // before anything tries to play a missing file.
        ASSERT_FALSE(longMp3_.isEmpty()) << "sox and lame make the MP3 files";
        platform::audio::close();
        qputenv("SDL_AUDIODRIVER", "dummy");
    }
    void TearDown() override {
        platform::audio::close();
        if (hadDriver_)
            qputenv("SDL_AUDIODRIVER", driver_);
        else
            qunsetenv("SDL_AUDIODRIVER");
        AppFixture::TearDown();
    }

    // The toolbar button, as the user opens the player.
    player::PlayerWindow& open() {
        window->button("图形按钮_MP3播放器")->click();
        player::PlayerWindow* w = player::openPlayerWindow(program);
        EXPECT_NE(w, nullptr);
        return *w;
    }
    QStringList texts(const QListWidget* list) const {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    std::string settingsBytes() { return bytesOf(folder.path() + "/ConfigQdx.INI"); }

    static inline QTemporaryDir* tones_ = nullptr;
    static inline QString longMp3_, shortMp3_;

  private:
    // Read when each fixture object is built, before SetUp sets the dummy driver, so TearDown can
    // restore or unset the variable.
    bool hadDriver_ = qEnvironmentVariableIsSet("SDL_AUDIODRIVER");
    QByteArray driver_ = qgetenv("SDL_AUDIODRIVER");
};

} // namespace testing_support
