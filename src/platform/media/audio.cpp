#include "platform/media/audio.h"

#include "platform/system/files.h"

#include <QFile>
#include <cstdio>
#include <functional>
#include <string_view>
#include <unistd.h>
#include <unordered_map>

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>

namespace platform::audio {

namespace {

constexpr int initialMixChannels = 16;
constexpr int moreMixChannels = 16;

// Lets the clip cache be searched with the caller's bytes, without copying them.
struct BytesHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>{}(bytes); }
};

struct Output {
    bool open = false;
    // Keyed by the WAV's bytes, so a clip read again from the resources is found again.
    std::unordered_map<std::string, Mix_Chunk*, BytesHash, std::equal_to<>> clips;
    Mix_Music* music = nullptr;
};

Output& output() {
    static Output o;
    return o;
}

std::string sdlError(std::string_view what) {
    return std::string(what) + ": " + SDL_GetError();
}

// Opens SDL's audio subsystem and the mixer on whatever driver SDL picks now.
Result openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return {false, sdlError("SDL audio")};
    if (Mix_OpenAudioDevice(sampleRate, AUDIO_S16SYS, outputChannels, bufferFrames, nullptr, 0) != 0) {
        Result failed{false, sdlError("mixer")};
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return failed;
    }
    return {true, {}};
}

void freeMusic() {
    Mix_HaltMusic();
    if (output().music) Mix_FreeMusic(output().music);
    output().music = nullptr;
}

} // namespace

Result open() {
    Output& o = output();
    if (o.open) return {true, {}};
    // The program is no SDL application: SDL must not take over Ctrl+C.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Result opened = openDevice();
    if (!opened.ok) {
        // No sound device: play into nothing so that callers never need to care.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        Result silent = openDevice();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!silent.ok) return {false, opened.error + "; " + silent.error};
    }
    Mix_Init(MIX_INIT_MP3);
    Mix_AllocateChannels(initialMixChannels);
    o.open = true;
    return {true, {}};
}

void close() {
    Output& o = output();
    if (!o.open) return;
    freeMusic();
    Mix_HaltChannel(-1);
    for (auto& [bytes, chunk] : o.clips)
        Mix_FreeChunk(chunk);
    o.clips.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    o.open = false;
}

std::string driverName() {
    if (!output().open) return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

Result playClip(const QByteArray& wav) {
    Result opened = open();
    if (!opened.ok) return opened;
    Output& o = output();
    const std::string_view bytes(wav.constData(), static_cast<std::size_t>(wav.size()));
    auto found = o.clips.find(bytes);
    if (found == o.clips.end()) {
        // The chunk holds its own decoded copy; the bytes may go away after this.
        Mix_Chunk* chunk =
            Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!chunk) return {false, sdlError("clip")};
        found = o.clips.emplace(std::string(bytes), chunk).first;
    }
    if (Mix_PlayChannel(-1, found->second, 0) >= 0) return {true, {}};
    // Every channel is busy: add channels rather than cut a clip short.
    Mix_AllocateChannels(Mix_AllocateChannels(-1) + moreMixChannels);
    if (Mix_PlayChannel(-1, found->second, 0) >= 0) return {true, {}};
    return {false, sdlError("clip")};
}

Result playMusic(const QString& path) {
    Result opened = open();
    if (!opened.ok) return opened;
    freeMusic();
    if (path.isEmpty()) return {false, "no music file given"};
    // The file is opened here, not by the mixer, so that only a regular file is ever read:
    // the mixer's own open would wait for ever on a named pipe.
    const int fd = files::openRegularForReading(path);
    if (fd < 0) return {false, "not a regular file or unreadable"};
    FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return {false, "music: cannot open"};
    }
    SDL_RWops* source = SDL_RWFromFP(file, SDL_TRUE);
    if (!source) {
        std::fclose(file);
        return {false, sdlError("music")};
    }
    // As the mixer does for a path: the name's extension names the format when it is one.
    const Mix_MusicType type = path.endsWith(".mp3", Qt::CaseInsensitive) ? MUS_MP3 : MUS_NONE;
    Mix_Music* music = Mix_LoadMUSType_RW(source, type, 1);
    if (!music) return {false, sdlError("music")};
    output().music = music;
    if (Mix_PlayMusic(music, 0) != 0) {
        Result failed{false, sdlError("music")};
        freeMusic();
        return failed;
    }
    return {true, {}};
}

void pauseMusic() {
    if (output().open) Mix_PauseMusic();
}

void resumeMusic() {
    if (output().open) Mix_ResumeMusic();
}

void stopMusic() {
    if (output().open) freeMusic();
}

MusicState musicState() {
    if (!output().open || !Mix_PlayingMusic()) return stopped;
    // The mixer counts a paused track as playing.
    return Mix_PausedMusic() ? paused : playing;
}

} // namespace platform::audio
