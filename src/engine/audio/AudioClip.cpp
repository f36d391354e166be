#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        Log::Error("sound '" + file.string() + "' not loaded: no audio device is open");
        return nullptr;
    }
    std::error_code ec;
    std::filesystem::path source = file;
    if (!std::filesystem::is_regular_file(source, ec)) {
        // A clip may ship compressed (the browser build's download): an Ogg
        // Vorbis file of the same name stands for a missing one.
        source.replace_extension(".ogg");
        if (!std::filesystem::is_regular_file(source, ec)) {
            Log::Error("sound '" + file.string() + "' not found");
            return nullptr;
        }
    }
    // Mix_LoadWAV_RW reads WAV, OGG and the other formats SDL_mixer decodes,
    // converting them to the device's sample format.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(source.string().c_str(), "rb"), 1);
    if (!chunk) {
        Log::Error("sound '" + file.string() + "' could not be decoded: " + Mix_GetError());
        return nullptr;
    }
    const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    const float length = bytesPerFrame > 0 && frequency > 0
                             ? static_cast<float>(static_cast<double>(chunk->alen) / bytesPerFrame / frequency)
                             : 0.f;
    return std::shared_ptr<AudioClip>(new AudioClip(file.stem().string(), chunk, length));
}

std::shared_ptr<AudioClip> AudioClip::Measure(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Error("sound '" + file.string() + "' not found");
        return nullptr;
    }
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &spec, &samples, &bytes)) {
        Log::Error("sound '" + file.string() + "' could not be read: " + SDL_GetError());
        return nullptr;
    }
    // Only the byte count and the format are needed from here on, so the samples are released at
    // once. The length uses the file's own format, as nothing was converted.
    SDL_FreeWAV(samples);
    const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    const float length = bytesPerFrame > 0 && spec.freq > 0
                             ? static_cast<float>(static_cast<double>(bytes) / bytesPerFrame / spec.freq)
                             : 0.f;
    return std::shared_ptr<AudioClip>(new AudioClip(file.stem().string(), nullptr, length));
}

// Mix_FreeChunk halts every channel still playing the chunk before freeing it.
AudioClip::~AudioClip() {
    // A measured clip has no chunk to free.
    if (chunk_) Mix_FreeChunk(chunk_);
}

}  // namespace engine
