#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include <SDL2/SDL_mixer.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/testing/Harness.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
namespace fs = std::filesystem;

// From the source tree, wherever the test program is run from.
const fs::path kOggTone = fs::path(ZB_TESTS_DIR) / "engine" / "audio" / "data" / "tone_250ms.ogg";

// Writes the lowest byte first, as WAV requires, whatever the byte order of the machine. For
// example 22050 is 0x5622, and in four bytes it goes out as 22 56 00 00.
void WriteLe(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A mono 16-bit PCM WAV of a quiet tone, `seconds` long.
fs::path WriteWav(const fs::path& folder, const std::string& name, float seconds, int rate = 22050) {
    const fs::path path = folder / (name + ".wav");
    // Rounded rather than cut off, since a product such as 0.3 * 22050 may land just below the
    // whole number in floating point and would then lose a frame.
    const uint32_t frames = static_cast<uint32_t>(std::lround(seconds * rate));
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8
    // for the data chunk's header, then 2 bytes per frame. Half a second at 22050 Hz has 11025
    // frames, so the field holds 22086.
    WriteLe(out, 36 + frames * 2, 4);
    out.write("WAVEfmt ", 8);
    WriteLe(out, 16, 4);
    WriteLe(out, 1, 2);  // PCM
    WriteLe(out, 1, 2);  // mono
    WriteLe(out, static_cast<uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame and bits per sample. With one channel of 16 bits a
    // frame is 2 bytes; these fields have to change together with the sample format.
    WriteLe(out, static_cast<uint32_t>(rate * 2), 4);
    WriteLe(out, 2, 2);
    WriteLe(out, 16, 2);
    out.write("data", 4);
    WriteLe(out, frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        const auto s = static_cast<int16_t>(2000.0 * std::sin(2.0 * 3.14159265 * 440.0 * i / rate));
        // The cast to unsigned keeps the two's complement bits, so negative samples are stored
        // correctly: -1 becomes FF FF.
        WriteLe(out, static_cast<uint16_t>(s), 2);
    }
    // The stream closes as the function returns, so the file is complete before a caller loads it.
    return path;
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes googletest skip the test body, so no test goes on to use a
        // null `source`.
        ASSERT_TRUE(h.rt().System<AudioSystem>().deviceOpen()) << "the dummy audio driver should always open";
        halfSecond = AudioClip::Load(WriteWav(h.dataFolder(), "half", 0.5f));
        fifthSecond = AudioClip::Load(WriteWav(h.dataFolder(), "fifth", 0.2f));
        ASSERT_TRUE(halfSecond && fifthSecond);
        source = &h.Create("Sfx").AddComponent<AudioSource>();
    }

    // Declared before the clips and therefore destroyed after them: the fixture lets go of its
    // clips while the runtime is still there. `source` belongs to the object in the harness and is
    // not freed here.
    engine::testing::Harness h;
    std::shared_ptr<AudioClip> halfSecond, fifthSecond;
    AudioSource* source = nullptr;
};

// The device opens at the first clip's own rate and channel count (in float); a clip
// made otherwise is converted as it loads and keeps its length.
TEST(AudioDevice, OpensAtTheFirstClipsOwnFormat) {
    // Uses a harness of its own, because the fixture loads clips during set-up and the device
    // would already have taken its format from those.
    engine::testing::Harness h;
    const fs::path low = WriteWav(h.dataFolder(), "low", 0.3f, 22050);
    const fs::path high = WriteWav(h.dataFolder(), "high", 0.4f, 44100);
    AudioSystem& audio = h.rt().System<AudioSystem>();
    const auto first = audio.LoadClip(low.string());
    ASSERT_TRUE(first);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    EXPECT_EQ(frequency, 22050);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(format, AUDIO_F32SYS);  // mixed in float, for the limiter
    EXPECT_NEAR(first->length(), 0.3f, 1e-3f);
    const auto second = audio.LoadClip(high.string());
    ASSERT_TRUE(second);
    // At 44100 Hz this clip has 17640 frames. The device runs at 22050 Hz, where 0.4 s is 8820
    // frames; a length worked out from unconverted data at the device's rate would come out as 0.8
    // s.
    EXPECT_NEAR(second->length(), 0.4f, 1e-3f);
}

TEST_F(AudioSourceTest, ClipsFromWavAndOggKnowTheirLength) {
    EXPECT_NEAR(halfSecond->length(), 0.5f, 1e-3f);
    EXPECT_EQ(halfSecond->name(), "half");
    const auto ogg = AudioClip::Load(kOggTone);
    ASSERT_TRUE(ogg);
    EXPECT_NEAR(ogg->length(), 0.25f, 2e-3f);
}

TEST_F(AudioSourceTest, MissingOrDamagedFilesGiveNoClipAndALogLine) {
    EXPECT_EQ(AudioClip::Load(h.dataFolder() / "nope.wav"), nullptr);
    EXPECT_TRUE(h.LogContains("nope.wav' not found"));
    const fs::path junk = h.dataFolder() / "junk.ogg";
    // The temporary stream is destroyed at the end of this statement, which puts the text on disk
    // before Load reads it.
    std::ofstream(junk) << "this is not a sound";
    EXPECT_EQ(AudioClip::Load(junk), nullptr);
    EXPECT_TRUE(h.LogContains("junk.ogg' could not be decoded"));
    EXPECT_EQ(h.rt().System<AudioSystem>().LoadClip("audio/missing.wav"), nullptr);
}

TEST_F(AudioSourceTest, PlayingFollowsTheClipLengthInUnscaledGameTime) {
    source->SetClip(halfSecond);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    h.rt().time().timeScale = 0.f;  // a paused game does not pause sound
    // The clip lasts 0.5 s, so it still sounds at 0.45 s and is over at 0.55 s. With the time
    // scale at 0, scaled time would stand still and the sound would never end.
    h.Seconds(0.45f);
    EXPECT_TRUE(source->isPlaying());
    h.Seconds(0.1f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->Voices().empty());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEachEndsAfterItsOwnLength) {
    source->SetVolume(0.8f);
    // What the sound manager does: an effect started while another sounds
    // is played 0.15 quieter.
    auto playSfx = [&](std::shared_ptr<AudioClip> clip, float volume) {
        // isPlaying is read before PlayOneShot runs, so a shot does not count itself as a sound
        // already playing.
        source->PlayOneShot(std::move(clip), source->isPlaying() ? volume - 0.15f : volume);
    };
    playSfx(halfSecond, 1.f);
    h.Seconds(0.2f);
    playSfx(halfSecond, 1.f);
    auto voices = source->Voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_FLOAT_EQ(voices[0].volume, 0.8f);
    // A voice's volume is the source's times the shot's: 0.8 * 0.85 = 0.68. What is heard may
    // differ slightly because the mixer has only 128 volume steps; 87 / 128 is about 0.6797, hence
    // the tolerance.
    EXPECT_FLOAT_EQ(voices[1].volume, 0.8f * 0.85f);
    EXPECT_NEAR(voices[1].heard, 0.8f * 0.85f, 1.f / 128.f);

    // At 0.55 s the first shot has passed its 0.5 s, while the second, started at 0.2 s, is 0.35 s
    // in. It ends at 0.7 s, before the check at 0.75 s.
    h.Seconds(0.35f);  // the first has ended, the second sounds on
    ASSERT_EQ(source->Voices().size(), 1u);
    EXPECT_TRUE(source->isPlaying());
    h.Seconds(0.2f);
    EXPECT_FALSE(source->isPlaying());
    playSfx(fifthSecond, 1.f);  // nothing sounds any more: full volume
    EXPECT_FLOAT_EQ(source->Voices().at(0).volume, 0.8f);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndMuteSilencesWithoutChangingIt) {
    // Covers both ends of the range, a small value that must not be dropped to 0, and NaN. NaN
    // compares false with both limits, so an ordinary clamp can let it through; here it has to
    // give silence.
    const struct { float asked, kept; } cases[] = {{1.7f, 1.f}, {-0.3f, 0.f}, {0.04f, 0.04f}, {std::nanf(""), 0.f}};
    for (const auto& c : cases) {
        source->SetVolume(c.asked);
        EXPECT_FLOAT_EQ(source->volume(), c.kept) << c.asked;
    }
    source->SetVolume(0.5f);
    source->SetClip(halfSecond);
    source->Play();
    source->PlayOneShot(fifthSecond, 3.f);  // scaled past 1: plays at full volume
    // 0.5 * 3 is 1.5, which is limited to 1 for the voice. The source's own volume stays at 0.5,
    // as the check after muting shows.
    EXPECT_FLOAT_EQ(source->Voices().at(1).volume, 1.f);
    source->SetMute(true);
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    for (const auto& v : source->Voices()) EXPECT_EQ(v.heard, 0.f) << v.clipName;
    EXPECT_TRUE(source->isPlaying());  // muted sound goes on silently
    source->SetMute(false);
    EXPECT_NEAR(source->Voices().at(0).heard, 0.5f, 1.f / 128.f);
}

TEST_F(AudioSourceTest, LoopSetAfterPlayKeepsTheClipGoingAndClearingItEndsThePass) {
    source->SetClip(fifthSecond);
    source->Play();
    source->SetLoop(true);  // the music channel's order: play, then loop
    h.Seconds(1.1f);        // 5.5 passes
    EXPECT_TRUE(source->isPlaying());
    source->SetLoop(false);  // the pass under way (0.1 s in) is finished
    // The pass is 0.1 s in when the loop is cleared. It reaches 0.17 s here and 0.23 s after the
    // next step, on either side of the clip's 0.2 s.
    h.Seconds(0.07f);
    EXPECT_TRUE(source->isPlaying());
    h.Seconds(0.06f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheClipAndStopEndsEverything) {
    source->SetClip(halfSecond);
    source->Play();
    h.Seconds(0.3f);
    source->Play();  // from the start again
    // 0.6 s have passed since the first Play, longer than the clip, so it can only still sound if
    // the second Play went back to the start. The single voice shows that Play replaced the
    // running clip instead of adding to it.
    h.Seconds(0.3f);
    EXPECT_TRUE(source->isPlaying());
    ASSERT_EQ(source->Voices().size(), 1u);
    // Gives Stop a one-shot to end besides the clip.
    source->PlayOneShot(halfSecond);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    source->gameObject().SetActive(false);  // a disabled source falls silent
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
