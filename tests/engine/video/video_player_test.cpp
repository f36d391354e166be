// The video player: decoding off the main thread, the clock of play, loops,
// the pictures it shows (in a screenshot too), and bad sources.

#include <gtest/gtest.h>

#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/graphics/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoEncoder.h"
#include "engine/video/VideoPlayer.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::Color32;
using engine::video::VideoPlayer;
namespace fs = std::filesystem;

// ColourOf() must fit in a byte: frame 9 has red 20 + 207 = 227 and blue 230 - 207 = 23, but from
// frame 11 on both would leave the range.
constexpr int kFrames = 10;
constexpr int kRate = 10;  // ten frames of 0.1 s: a one-second video

// Frame i is one flat colour: red rises with i, blue falls.
Color32 ColourOf(int i) { return {static_cast<uint8_t>(20 + 23 * i), 90, static_cast<uint8_t>(230 - 23 * i), 255}; }

// The name is fixed, so a second call with the same folder writes to the same path. The checks are
// EXPECTs because a function that returns a value cannot use ASSERT.
fs::path WriteVideo(const fs::path& folder, int width = 64, int height = 48) {
    const fs::path path = folder / "ten.mp4";
    engine::video::VideoEncoder encoder(path, width, height, kRate);
    EXPECT_TRUE(encoder.ok()) << encoder.error();
    for (int i = 0; i < kFrames; ++i) encoder.Add(engine::Image(width, height, ColourOf(i)));
    // The file is complete only after Finish(), so it comes before the path is handed to a player.
    EXPECT_TRUE(encoder.Finish()) << encoder.error();
    return path;
}

// Encoding changes colours slightly, so each channel may be off by less than 24; alpha is not
// compared.
bool Near(Color32 a, Color32 b) {
    return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24;
}

// Steps frames until the player ends (at most `limit` frames); the frames stepped.
int FramesUntilEnd(engine::testing::Harness& h, const VideoPlayer& player, int limit = 600) {
    // The limit keeps a player that never ends from hanging the test. Callers check `ends`
    // afterwards, since the loop stops in either case.
    int frames = 0;
    while (!player.hasEnded() && frames < limit) {
        h.Frames(1);
        ++frames;
    }
    return frames;
}

class VideoPlayerTest : public ::testing::Test {
protected:
    // The RawImage goes on the same object before the player, to show its pictures. An empty
    // source is fine here, as tests may set it before Play().
    VideoPlayer& Player(const fs::path& source) {
        engine::GameObject& screen = s.Element("Video", {0, 0, 320, 240}).gameObject();
        screen.AddComponent<engine::ui::RawImage>();
        VideoPlayer& player = screen.AddComponent<VideoPlayer>();
        player.source = source.string();
        player.ended = [this] { ++ends; };
        return player;
    }

    zbtest::UiTestScene s{{.display = true}};
    int ends = 0;
};

// One frame is 1/60 s, so after n frames the clock should read n / 60. The loop covers frames 1 to
// 54, and the rest of the second is stepped until the end.
TEST_F(VideoPlayerTest, PlaysEachPictureAtItsTimeAndEndsOnceAtItsLength) {
    VideoPlayer& player = Player(WriteVideo(s.h.dataFolder()));
    player.Play();
    s.h.Frames(1);
    EXPECT_NEAR(player.length(), 1.0, 0.01);
    for (int frame = 1; frame <= 54; ++frame) {
        const double t = frame / 60.0;
        ASSERT_TRUE(player.frame());
        EXPECT_NEAR(player.time(), t, 1e-6);
        // The small addition keeps rounding from dropping a frame when t * kRate falls just below
        // a whole number, as it can at 6 / 60 s.
        const int due = static_cast<int>(t * kRate + 1e-9);
        EXPECT_TRUE(Near(player.frame()->GetPixel(10, 10), ColourOf(due))) << "at " << t << " s, frame " << due;
        s.h.Frames(1);
    }
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(ends, 0);
    const int more = FramesUntilEnd(s.h, player);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player.isPlaying());
    // One frame was stepped before the loop and 54 in it, which makes 55; one second is 60 frames.
    EXPECT_NEAR(55 + more, 60, 1) << "ends when its last picture's time is over";
    EXPECT_DOUBLE_EQ(player.time(), player.length());
    EXPECT_EQ(player.framesShown(), kFrames);
    // Another half second, to show that the end is not reported again.
    s.h.Frames(30);
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, ALoopingVideoStartsOverAndNeverEnds) {
    VideoPlayer& player = Player(WriteVideo(s.h.dataFolder()));
    player.loop = true;
    player.Play();
    s.h.Frames(153);  // 2.55 s: the sixth picture of the third pass
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(player.isPlaying());
    // Two full passes of ten pictures and six of the third: 10 + 10 + 6.
    EXPECT_EQ(player.framesShown(), 26);
    EXPECT_NEAR(player.time(), 0.55, 0.001);
    EXPECT_TRUE(Near(player.frame()->GetPixel(5, 5), ColourOf(5)));
    player.Stop();
    EXPECT_FALSE(player.isPlaying());
    s.h.Frames(5);
    EXPECT_EQ(ends, 0) << "stopping is not an end";
}

TEST_F(VideoPlayerTest, TheShownPictureIsInTheDrawnFrame) {
    VideoPlayer& player = Player(WriteVideo(s.h.dataFolder()));
    player.Play();
    s.h.Frames(40);  // 0.66 s: frame 6
    // The middle of the 320x240 element, with y turned into a row counted from the top: 719 - 120
    // = 599.
    const auto pixel = s.h.PixelAt(160, 719 - 120);
    EXPECT_TRUE(Near({pixel.r, pixel.g, pixel.b, 255}, ColourOf(6)))
        << int(pixel.r) << "," << int(pixel.g) << "," << int(pixel.b);
}

TEST_F(VideoPlayerTest, LargePicturesAreScaledDownAndHugeSourcesRefused) {
    const fs::path wide = WriteVideo(s.h.dataFolder(), 200, 100);
    VideoPlayer& player = Player(wide);
    player.limits.maxOutputWidth = 100;
    player.limits.maxOutputHeight = 100;
    player.Play();
    s.h.Frames(1);
    ASSERT_TRUE(player.frame());
    EXPECT_EQ(player.frame()->Width(), 100);
    // Both sides shrink by the same factor, 100 / 200, so the height becomes 50 and not the
    // allowed 100.
    EXPECT_EQ(player.frame()->Height(), 50);

    // The source's width of 200 is now over the limit. The limits are changed between plays, so
    // the second Play() has to read them again.
    player.limits.maxSourceSide = 150;
    player.Play();
    FramesUntilEnd(s.h, player, 30);
    // The first play was cut short after one frame, so this single end belongs to the refused
    // source.
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(s.h.LogContains("picture too large (200x100)"));
}

// A source that cannot be played must still end, exactly once, so that code waiting for `ended` is
// not left hanging.
TEST_F(VideoPlayerTest, MissingTruncatedAndUndecodableSourcesLogAndEnd) {
    const fs::path good = WriteVideo(s.h.dataFolder());
    std::ifstream in(good, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto write = [&](const char* name, const std::vector<char>& content) {
        const fs::path path = s.h.dataFolder() / name;
        std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
        return path;
    };
    std::vector<char> garbage(4000);
    // A fixed formula instead of random numbers, so the file is the same in every run.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919u) >> 3);
    std::vector<char> corrupt = bytes;  // the header intact, the pictures scrambled
    for (size_t i = corrupt.size() / 3; i < corrupt.size(); i += 3) corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5a);

    struct Case {
        const char* what;
        fs::path source;
    };
    // The truncated file is the first half of the good one. Four of the rows are written to disk
    // as this table is built.
    const Case cases[] = {
        {"missing", s.h.dataFolder() / "no-such-video.mp4"},
        {"empty file", write("empty.mp4", {})},
        {"truncated", write("cut.mp4", std::vector<char>(bytes.begin(), bytes.begin() + bytes.size() / 2))},
        {"garbage", write("noise.mp4", garbage)},
        {"scrambled pictures", write("scrambled.mp4", corrupt)},
        {"a name with a protocol", fs::path("concat:") / good.relative_path()},
    };
    // One player serves every case, so each Play() also has to recover from the failure before it.
    VideoPlayer& player = Player({});
    for (const Case& c : cases) {
        ends = 0;
        player.source = c.source.string();
        player.Play();
        // At most 240 frames, four seconds of play, for a source to be given up.
        FramesUntilEnd(s.h, player, 240);
        EXPECT_EQ(ends, 1) << c.what;
        EXPECT_FALSE(player.isPlaying()) << c.what;
    }
    EXPECT_TRUE(
        s.h.LogContains("video '" + (s.h.dataFolder() / "no-such-video.mp4").string() + "' ended: cannot open"));
    EXPECT_TRUE(s.h.LogContains("video '" + (s.h.dataFolder() / "noise.mp4").string() + "' ended:"));
}

TEST_F(VideoPlayerTest, PlaysFromAnHttpAddressAndEndsOnAMissingOne) {
    const fs::path file = WriteVideo(s.h.dataFolder());
    std::ifstream in(file, std::ios::binary);
    // The server's handler refers to this string, so it is declared first and outlives the server.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    httplib::Server server;
    server.Get("/ten.mp4",
               [&](const httplib::Request&, httplib::Response& response) { response.set_content(bytes, "video/mp4"); });
    // The system picks a free port, so runs side by side do not collide; a failure gives no
    // positive number.
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    // listen_after_bind() blocks until the server is stopped, so it needs its own thread. Playing
    // waits until the server is running, or the first request could come too early. From here to
    // join() the checks are EXPECTs: an ASSERT would return early and destroy a thread that can
    // still be joined, which ends the program.
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();

    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    VideoPlayer& player = Player({});
    player.source = base + "/ten.mp4";
    player.Play();
    FramesUntilEnd(s.h, player, 240);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player.framesShown(), kFrames);
    EXPECT_NEAR(player.length(), 1.0, 0.01);

    // No handler is registered for this path, so the server answers with 404.
    player.source = base + "/gone.mp4";
    player.Play();
    FramesUntilEnd(s.h, player, 240);
    // `ends` is not reset between the two plays, so it counts one end for each.
    EXPECT_EQ(ends, 2);
    // The count starts again with each Play(); the ten pictures of the first video are gone.
    EXPECT_EQ(player.framesShown(), 0);
    EXPECT_TRUE(s.h.LogContains("video '" + base + "/gone.mp4' ended: cannot open"));
    // stop() makes the listening call return; without it join() would wait forever.
    server.stop();
    serving.join();
}

}  // namespace
