#pragma once
// A recorded run's input, frame by frame, in a small text format that a
// person can read and diff:
//
//   input-tape 1                 format and its version
//   meta version 0.1.0           key/value lines the program chooses
//   meta seed 12345              (one word key, the rest of the line value)
//   frames 1830                  frames the run lasted
//   12 down 412.5 240            events: frame, kind, data; frames ascending
//   13 move 409.25 236.5         pointer positions in reference-screen pixels
//   40 up 380 210
//   95 key 27                    key codes (SDL keycodes), down and up
//   96 keyup 27
//   97 text 68c3a9               typed text, UTF-8 in hexadecimal
//   end                          the file is complete
//
// Positions are written with enough digits to read back the same float, so a
// replay sees exactly the recorded input.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Input.h"

namespace engine {

struct TapeEvent {
    int64_t frame = 0;
    InputEvent event{InputEventType::PointerMove};
};

struct InputTapeFile {
    static constexpr int kFormatVersion = 1;
    // Larger files are refused unread: an hour of play is far below this.
    static constexpr std::size_t kMaxBytes = 16 * 1024 * 1024;
    // An hour of play at 60 frames a second: a longer tape would replay for
    // ever in all but name, so it is refused.
    static constexpr int64_t kMaxFrames = 60 * 60 * 60;
    // A person's hand makes a few events a frame (a move, a press, a key);
    // more than this in one frame is not a recording.
    static constexpr std::size_t kMaxEventsPerFrame = 64;

    std::vector<std::pair<std::string, std::string>> meta;
    int64_t frames = 0;
    std::vector<TapeEvent> events;

    std::optional<std::string> Meta(const std::string& key) const;
    void SetMeta(const std::string& key, const std::string& value);

    std::string ToText() const;
    // Checks every line; on failure `error` says which line and why.
    static std::optional<InputTapeFile> Parse(const std::string& text, std::string& error);
    static std::optional<InputTapeFile> Load(const std::string& path, std::string& error);
    bool Save(const std::string& path, std::string& error) const;
};

}  // namespace engine
