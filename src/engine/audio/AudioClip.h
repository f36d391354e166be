#pragma once
// A sound decoded into memory (from a WAV or OGG file), ready to be played
// by any number of audio sources at once.

#include <filesystem>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    // Decodes `file` into the open audio device's format. Returns nullptr and
    // logs an error naming the file when it is missing or cannot be decoded,
    // or when no audio device is open.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
    // Reads a WAV `file` only for its name and length, without an audio
    // device: a clip that plays nothing (chunk() is nullptr). Returns nullptr
    // and logs an error when the file is missing or is not a WAV file.
    static std::shared_ptr<AudioClip> Measure(const std::filesystem::path& file);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The file's stem ("woosh" for "audio/woosh.wav").
    const std::string& name() const { return name_; }
    // Playing time of one pass, in seconds.
    float length() const { return length_; }
    Mix_Chunk* chunk() const { return chunk_; }  // nullptr for a measured clip

private:
    AudioClip(std::string name, Mix_Chunk* chunk, float length)
        : name_(std::move(name)), chunk_(chunk), length_(length) {}

    std::string name_;
    Mix_Chunk* chunk_;
    float length_;
};

}  // namespace engine
