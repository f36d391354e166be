// The analytics recorder: events by name with at most one parameter, the
// desktop JSON-lines file in the data folder, and an unwritable file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/testing/Harness.h"
#include "services/Analytics.h"
#include "services/JsonLinesAnalyticsRecorder.h"
#include "services/MemoryAnalyticsRecorder.h"
#include "tests/state/StateTestFolders.h"

namespace zb {
namespace {

using engine::testing::Harness;

// Events go through the runtime's Analytics object, and the tests look at where they end up: in
// the JSON-lines file, in the log when that file can't be written, or in a recorder that keeps
// them in memory. A harness starts with the file recorder; Install puts another in its place and
// returns a reference to it. The exact text of a line is tested apart from this, by formatting an
// event with a fixed time.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    // A file that can't be opened gives no lines, so a missing file shows up as a wrong count in
    // the caller.
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// 2026-05-01 09:30:00 UTC
std::chrono::system_clock::time_point FixedTime() {
    // The clock counts from the Unix epoch, so the seconds can be given directly and no time zone
    // plays a part.
    return std::chrono::system_clock::time_point(std::chrono::seconds(1777627800));
}

TEST(AnalyticsTest, TheDesktopRecorderAppendsOneJsonLinePerEventToTheDataFolder) {
    Harness h;
    Analytics& analytics = Analytics::Of(h.rt());
    analytics.Record("Muestra Leaderboard");
    analytics.Record("X Nivel Desbloqueado", "Nivel: ", "2 - 18");

    // The harness is still running here, so an event has to be in the file once Record has
    // returned, not just at shutdown.
    const std::vector<std::string> lines = Lines(h.dataFolder() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    const nlohmann::json first = nlohmann::json::parse(lines[0]);
    const nlohmann::json second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(first["event"], "Muestra Leaderboard");
    // An event without a parameter still carries the key, with null as its value.
    EXPECT_TRUE(first["parameter"].is_null());
    EXPECT_EQ(second["event"], "X Nivel Desbloqueado");
    EXPECT_EQ(second["parameter"], (nlohmann::json{{"name", "Nivel: "}, {"value", "2 - 18"}}));
    const std::string time = second["time"];
    // This recorder uses the real clock, so only the shape is checked: "2026-05-01T09:30:00Z" has
    // 20 characters.
    EXPECT_EQ(time.size(), 20u) << time;
    EXPECT_EQ(time.back(), 'Z') << time;
}

TEST(AnalyticsTest, LinesCarryTheUtcTimeAndSurviveTextThatIsNotUtf8) {
    EXPECT_EQ(JsonLinesAnalyticsRecorder::FormatLine({"Clica Share", std::nullopt}, FixedTime()),
              R"({"event":"Clica Share","parameter":null,"time":"2026-05-01T09:30:00Z"})");
    // The byte 0xff can't occur in UTF-8, and the JSON library throws on it by default. The line
    // must carry the replacement character (ef bf bd) in its place, with the quotes and the line
    // break escaped so that the event stays on one line.
    const std::string body =
        "12-2\xff"
        "-2026 \"x\"\n";
    EXPECT_EQ(JsonLinesAnalyticsRecorder::FormatLine(
                  {"Error Formato Fecha", AnalyticsParameter{"Formato server: ", body}}, FixedTime()),
              "{\"event\":\"Error Formato Fecha\",\"parameter\":{\"name\":\"Formato server: \",\"value\":\"12-2"
              "\xef\xbf\xbd-2026 \\\"x\\\"\\n\"},\"time\":\"2026-05-01T09:30:00Z\"}");
}

TEST(AnalyticsTest, AnUnwritableFileIsLoggedOnceAndTheGameGoesOn) {
    Harness h;
    const testing::TempFolder folder("analytics-unwritable");
    // Opening a file for appending can create the file but not its folder, so each write fails
    // here. Two events must still give one message.
    JsonLinesAnalyticsRecorder& recorder =
        Analytics::Of(h.rt()).Install<JsonLinesAnalyticsRecorder>(folder / "missing/analytics.jsonl", FixedTime);
    Analytics::Of(h.rt()).Record("one");
    Analytics::Of(h.rt()).Record("two");
    EXPECT_EQ(h.LogCount("analytics: cannot write " + recorder.file().string()), 1u);

    // A FIFO in the file's place, which a plain open for appending would wait on for ever.
    ASSERT_EQ(::mkfifo((folder / "fifo.jsonl").c_str(), 0600), 0);
    JsonLinesAnalyticsRecorder& fifo =
        Analytics::Of(h.rt()).Install<JsonLinesAnalyticsRecorder>(folder / "fifo.jsonl", FixedTime);
    Analytics::Of(h.rt()).Record("three");
    // The message names the file, so this counts the second recorder's failure apart from the
    // first one's.
    EXPECT_EQ(h.LogCount("analytics: cannot write " + fifo.file().string()), 1u);
}

TEST(AnalyticsTest, AnInstalledRecorderReceivesTheEventsInOrder) {
    Harness h;
    // Installed before the first event, so the default recorder has nothing to write and its file
    // never appears.
    MemoryAnalyticsRecorder& memory = Analytics::Of(h.rt()).Install<MemoryAnalyticsRecorder>();
    Analytics::Of(h.rt()).Record("Consigue Llave");
    Analytics::Of(h.rt()).Record("Error- InAppReview", "Mensaje: ", "PlayStoreNotFound");
    EXPECT_EQ(memory.events(), (std::vector<AnalyticsEvent>{
                                   {"Consigue Llave", std::nullopt},
                                   {"Error- InAppReview", AnalyticsParameter{"Mensaje: ", "PlayStoreNotFound"}}}));
    EXPECT_FALSE(std::filesystem::exists(h.dataFolder() / "analytics.jsonl"));
}

}  // namespace
}  // namespace zb
