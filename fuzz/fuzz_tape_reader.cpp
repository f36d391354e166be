// Feeds arbitrary bytes to the reader of recorded input tapes. It must never
// crash; a tape it accepts stays within the limits of a real recording (an
// hour of frames, a hand's worth of events a frame), and written out again it
// reads back as the same tape.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/input/InputTapeFile.h"

namespace {

[[noreturn]] void Fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<engine::InputTapeFile> tape = engine::InputTapeFile::Parse(text, error);
    if (!tape) {
        if (error.empty()) Fail("refused without a message");
        return 0;
    }
    if (tape->frames < 0 || tape->frames > engine::InputTapeFile::kMaxFrames) Fail("accepted a frame count past the limit");
    std::map<int64_t, size_t> perFrame;
    for (const engine::TapeEvent& t : tape->events) {
        if (t.frame < 1 || t.frame > tape->frames) Fail("accepted an event outside the recorded frames");
        if (++perFrame[t.frame] > engine::InputTapeFile::kMaxEventsPerFrame) Fail("accepted too many events a frame");
    }
    const std::optional<engine::InputTapeFile> again = engine::InputTapeFile::Parse(tape->ToText(), error);
    if (!again) Fail("its own text does not read back");
    if (again->ToText() != tape->ToText()) Fail("reads back as another tape");
    return 0;
}
