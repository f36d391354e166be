/*
 * Turns a list of input events, each with its frame number, into lines of text and back, and moves
 * that text to and from disk. ToText writes a header, the meta lines, the frame count, the events
 * and an end line; Parse walks the lines once, with flags for the parts already seen, and stops at
 * the first bad one. Load passes the file's bytes to Parse, and Save writes what ToText returns.
 * Parse fills a local tape, so a failure yields a message in `error` and no half-read tape.
 */
#include "engine/input/InputTapeFile.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <type_traits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/FileLayer.h"

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__
// The browser build's libc++ has no floating-point to_chars/from_chars: nine
// significant digits read back the same float, and strtof reads them.
std::string FloatText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.9g", static_cast<double>(value));
    return buffer;
}

template <class T> bool ReadNumber(const std::string& word, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        // strtof would skip leading white space, which from_chars in the other build refuses.
        // Words cuts at spaces and tabs only, so a word can still begin with another white-space
        // character.
        if (word.empty() || std::isspace(static_cast<unsigned char>(word[0]))) return false;
        char* end = nullptr;
        // strtof sets errno when a value is out of range but never clears it, so an older error
        // would otherwise be taken for this one.
        errno = 0;
        const float value = std::strtof(word.c_str(), &end);
        if (errno != 0 || end != word.c_str() + word.size()) return false;
        out = value;
        return true;
    } else {
        const char* end = word.data() + word.size();
        const auto [ptr, ec] = std::from_chars(word.data(), end, out);
        return ec == std::errc() && ptr == end;
    }
}
#else
std::string FloatText(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);  // shortest exact form
    // to_chars writes no terminating zero, so the string is cut at the returned end.
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

// The number must fill the whole word: in "12x" the reading stops at the x and the word is
// refused. Values too large for T are refused through `ec`.
template <class T> bool ReadNumber(const std::string& word, T& out) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}
#endif

// Lines are split at spaces and tabs only, the same separators the meta
// values are cut at, so a tape written back reads as the same tape.
constexpr const char* kSeparators = " \t";

// A run of separators counts as one, so no word is ever empty.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    for (std::size_t at = line.find_first_not_of(kSeparators); at != std::string::npos;) {
        const std::size_t end = line.find_first_of(kSeparators, at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? end : line.find_first_not_of(kSeparators, end);
    }
    return words;
}

// The line from its `count`-th word on, inner spaces kept (the line's end
// is already trimmed).
std::string RestAfterWords(const std::string& line, int count) {
    // Each round skips the separators and then one word. For "meta name a  b" and a count of 2,
    // `at` stops after "name", and the last skip leaves "a  b" with both inner spaces.
    std::size_t at = 0;
    for (int i = 0; i < count && at != std::string::npos; ++i) {
        at = line.find_first_not_of(kSeparators, at);
        if (at != std::string::npos) at = line.find_first_of(kSeparators, at);
    }
    if (at != std::string::npos) at = line.find_first_not_of(kSeparators, at);
    return at == std::string::npos ? std::string() : line.substr(at);
}

// Two digits for each byte, the high half first: "A" becomes "41". Typed spaces and line breaks
// thus stay inside one word of the event line. Reading the bytes as unsigned keeps the shift from
// giving a negative index for bytes above 127.
std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// The exact reverse of Hex, though capital digits are accepted as well. On failure `out` may hold
// the bytes read so far, so callers must look at the result first.
bool FromHex(const std::string& hex, std::string& out) {
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        const auto [ptr, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // A pair such as "4g" reads as 4 without an error, but stops after one digit; the pointer
        // test catches it.
        if (ec != std::errc() || ptr != hex.data() + i + 2) return false;
        out += static_cast<char>(value);
    }
    return true;
}

}  // namespace

// Returns the first match. Parse appends meta lines without looking for repeated keys, so in a
// tape that has a key twice the earlier value counts.
std::optional<std::string> InputTapeFile::Meta(const std::string& key) const {
    for (const auto& [k, v] : meta)
        if (k == key) return v;
    return std::nullopt;
}

// A known key keeps its place in the list, so the order of the meta lines in the text does not
// change; a new key goes last.
void InputTapeFile::SetMeta(const std::string& key, const std::string& value) {
    for (auto& [k, v] : meta)
        if (k == key) {
            v = value;
            return;
        }
    meta.emplace_back(key, value);
}

std::string InputTapeFile::ToText() const {
    std::string out = "input-tape " + std::to_string(kFormatVersion) + "\n";
    for (const auto& [k, v] : meta) out += "meta " + k + " " + v + "\n";
    out += "frames " + std::to_string(frames) + "\n";
    for (const TapeEvent& t : events) {
        out += std::to_string(t.frame);
        const InputEvent& e = t.event;
        // Pointer events leave the switch to share the position written below it; key and text
        // events finish their own line and continue with the next event.
        switch (e.type) {
            case InputEventType::PointerDown: out += " down "; break;
            case InputEventType::PointerMove: out += " move "; break;
            case InputEventType::PointerUp: out += " up "; break;
            case InputEventType::KeyDown: out += " key " + std::to_string(e.key) + "\n"; continue;
            case InputEventType::KeyUp: out += " keyup " + std::to_string(e.key) + "\n"; continue;
            case InputEventType::Text: out += " text " + Hex(e.Text()) + "\n"; continue;
        }
        out += FloatText(e.position.x) + " " + FloatText(e.position.y) + "\n";
    }
    out += "end\n";
    return out;
}

std::optional<InputTapeFile> InputTapeFile::Parse(const std::string& text, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = "the file is larger than " + std::to_string(kMaxBytes) + " bytes";
        return std::nullopt;
    }
    InputTapeFile tape;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    bool haveHeader = false, haveFrames = false, ended = false;
    std::size_t eventsInFrame = 0;  // events so far in the frame of the last event
    // Lines are counted from 1, with blank and comment lines included, so the number matches what
    // a text editor shows. The returned nullopt converts to Parse's own result type.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        // Spaces, tabs and carriage returns at the end say nothing (a tape
        // saved with Windows line ends reads the same).
        line.erase(line.find_last_not_of(" \t\r") + 1);
        // Stands before the skipping of blank and comment lines, so even those are refused after
        // the end line. The line break that closes the end line starts no further line.
        if (ended) return fail("text after the end line");
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        if (!haveHeader) {
            int version = 0;
            // The header must be the first line that is neither blank nor a comment.
            if (w.size() != 2 || w[0] != "input-tape" || !ReadNumber(w[1], version)) return fail("not an input tape");
            if (version != kFormatVersion) return fail("tape format " + w[1] + " is not supported");
            haveHeader = true;
            continue;
        }
        if (w[0] == "meta") {
            if (haveFrames) return fail("meta line after the frame count");
            if (w.size() < 3) return fail("meta line without a value");
            // Taken from the line rather than from the words, so that runs of spaces inside the
            // value survive.
            tape.meta.emplace_back(w[1], RestAfterWords(line, 2));
            continue;
        }
        if (w[0] == "frames") {
            if (haveFrames || w.size() != 2 || !ReadNumber(w[1], tape.frames) || tape.frames < 0)
                return fail("bad frame count");
            if (tape.frames > kMaxFrames)
                return fail("the tape declares " + w[1] + " frames, more than the " + std::to_string(kMaxFrames) +
                            " of an hour of play");
            haveFrames = true;
            continue;
        }
        if (w[0] == "end") {
            if (w.size() != 1) return fail("bad end line");
            ended = true;
            continue;
        }
        if (!haveFrames) return fail("event before the frame count");
        TapeEvent t;
        if (w.size() < 3 || !ReadNumber(w[0], t.frame)) return fail("bad event line");
        // Frames count from 1, so a tape of 100 frames takes events in 1 to 100 and refuses 0 and
        // 101.
        if (t.frame < 1 || t.frame > tape.frames) return fail("event outside the recorded frames");
        // Several events may share a frame, but the number may never fall. This is also why the
        // count below needs to look at just the last event.
        if (!tape.events.empty() && t.frame < tape.events.back().frame) return fail("events out of order");
        // Events in frames 3, 3 and 5 give the counts 1, 2 and 1.
        eventsInFrame = !tape.events.empty() && t.frame == tape.events.back().frame ? eventsInFrame + 1 : 1;
        if (eventsInFrame > kMaxEventsPerFrame)
            return fail("more than " + std::to_string(kMaxEventsPerFrame) + " events in frame " + w[0]);
        const std::string& kind = w[1];
        if (kind == "down" || kind == "move" || kind == "up") {
            float x = 0, y = 0;
            // Both number readers accept words such as "inf" and "nan", so finiteness is tested
            // separately.
            if (w.size() != 4 || !ReadNumber(w[2], x) || !ReadNumber(w[3], y) || !std::isfinite(x) || !std::isfinite(y))
                return fail("bad pointer position");
            t.event.type = kind == "down" ? InputEventType::PointerDown
                                          : (kind == "move" ? InputEventType::PointerMove : InputEventType::PointerUp);
            t.event.position = {x, y};
        } else if (kind == "key" || kind == "keyup") {
            if (w.size() != 3 || !ReadNumber(w[2], t.event.key)) return fail("bad key code");
            t.event.type = kind == "key" ? InputEventType::KeyDown : InputEventType::KeyUp;
        } else if (kind == "text") {
            std::string bytes;
            // The decoded size is checked here because the copy below goes into an array of fixed
            // size.
            if (w.size() != 3 || !FromHex(w[2], bytes) || bytes.size() > sizeof(t.event.text)) return fail("bad text");
            t.event.type = InputEventType::Text;
            std::copy(bytes.begin(), bytes.end(), t.event.text);
            // The text is stored without a terminating zero; this length tells where it ends.
            t.event.textLength = static_cast<uint8_t>(bytes.size());
        } else {
            return fail("unknown event '" + kind + "'");
        }
        tape.events.push_back(t);
    }
    // Reached without a header when the text is empty or holds nothing but blank and comment
    // lines.
    if (!haveHeader) {
        error = "not an input tape";
        return std::nullopt;
    }
    // ToText writes the end line last, so a tape that lost its tail is told apart from a short
    // one.
    if (!ended) {
        error = "the file is cut short (no end line)";
        return std::nullopt;
    }
    return tape;
}

// The read has the same size limit as Parse, so an oversized file is refused with a message naming
// its path. Other read problems keep the message of the file layer.
std::optional<InputTapeFile> InputTapeFile::Load(const std::string& path, std::string& error) {
    const FileRead read = DiskFiles().Read(path, kMaxBytes);
    if (!read.bytes) {
        error = read.problem == FileProblem::TooLarge ? "'" + path + "' is larger than " + std::to_string(kMaxBytes) +
                                                            " bytes"
                                                      : read.message;
        return std::nullopt;
    }
    return Parse(std::string(read.bytes->begin(), read.bytes->end()), error);
}

// Writes beside the target and then renames, so a failed write leaves an existing tape as it was.
bool InputTapeFile::Save(const std::string& path, std::string& error) const {
    const std::string temporary = path + ".tmp";
    {
        // Binary mode keeps the line ends as written on systems that would translate them. The
        // enclosing block closes the stream before the rename, which Windows may refuse for an
        // open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << ToText();
        // Flushing first brings out errors of writes still in the buffer, so that the test below
        // sees them.
        out.flush();
        if (!out) {
            error = "cannot write '" + temporary + "'";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // The message is built before the clean-up, which overwrites `ec` with its own result.
        error = "cannot replace '" + path + "': " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine
