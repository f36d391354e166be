#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, so a missing log fails the text checks
// instead of throwing.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The process id keeps parallel runs apart. Within one run the same name gives the same path, so
// an earlier folder is wiped first.
fs::path FreshFolder(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("zb_log_test_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(LoggerTest, TerminalShowsOnlyLinesFromItsLevelUpWhileTheFileKeepsEverything) {
    struct Case {
        engine::LogLevel terminal;
        bool infoShown, warningShown, errorShown;
    };
    for (const Case c :
         {Case{engine::LogLevel::Info, true, true, true}, Case{engine::LogLevel::Warning, false, true, true},
          Case{engine::LogLevel::Error, false, false, true}}) {
        const fs::path dir = FreshFolder("levels");
        engine::Logger logger;
        logger.SetFile((dir / "game.log").string());
        logger.SetTerminalLevel(c.terminal);
        // The capture spans just the three writes and ends in GetCapturedStderr.
        testing::internal::CaptureStderr();
        logger.Write(engine::LogLevel::Info, "signed in as someone");
        logger.Write(engine::LogLevel::Warning, "level 1-9 left out");
        logger.Write(engine::LogLevel::Error, "save failed");
        const std::string terminal = testing::internal::GetCapturedStderr();
        EXPECT_EQ(terminal.find("signed in as someone") != std::string::npos, c.infoShown);
        EXPECT_EQ(terminal.find("warning: level 1-9 left out") != std::string::npos, c.warningShown);
        EXPECT_EQ(terminal.find("error: save failed") != std::string::npos, c.errorShown);
        const std::string file = ReadAll(dir / "game.log");
        EXPECT_NE(file.find("signed in as someone"), std::string::npos);
        EXPECT_NE(file.find("warning: level 1-9 left out"), std::string::npos);
        EXPECT_NE(file.find("error: save failed"), std::string::npos);
        fs::remove_all(dir);
    }
}

TEST(LoggerTest, LogFileIsRotatedSoItNeverGrowsWithoutBound) {
    const fs::path dir = FreshFolder("rotate");
    const fs::path log = dir / "game.log";
    {
        engine::Logger logger;
        // Keeps the 500 info lines out of the test's own output.
        logger.SetTerminalLevel(engine::LogLevel::Error);
        logger.SetFile(log.string(), 1000);
        // The lines take 14 to 16 bytes, 7890 in all, so a limit of 1000 forces several rotations.
        for (int i = 0; i < 500; ++i) logger.Write(engine::LogLevel::Info, "line number " + std::to_string(i));
    }
    ASSERT_TRUE(fs::exists(log));
    ASSERT_TRUE(fs::exists(dir / "game.log.1"));
    EXPECT_LT(fs::file_size(log), 1000u);
    // The looser bound leaves room for a last line that carries the file past 1000 bytes before it
    // is set aside.
    EXPECT_LT(fs::file_size(dir / "game.log.1"), 1100u);
    EXPECT_FALSE(fs::exists(dir / "game.log.2"));
    // The newest line is in the current file, the one before the rotation in the kept one.
    EXPECT_NE(ReadAll(log).find("line number 499\n"), std::string::npos);

    // A file already over the limit when the game starts is set aside at once.
    {
        std::ofstream big(log, std::ios::trunc);
        big << std::string(5000, 'x') << '\n';
    }
    engine::Logger again;
    again.SetTerminalLevel(engine::LogLevel::Error);
    again.SetFile(log.string(), 1000);
    again.Write(engine::LogLevel::Info, "fresh start");
    EXPECT_EQ(ReadAll(log), "fresh start\n");
    // 5000 letters and the newline: the old content was moved whole.
    EXPECT_EQ(fs::file_size(dir / "game.log.1"), 5001u);
    fs::remove_all(dir);
}

TEST(LoggerTest, ALogFileThatCannotBeWrittenIsReportedOnceOnTheTerminal) {
    const fs::path dir = FreshFolder("unwritable");
    // A folder where the file should be, and a file where its folder should be.
    fs::create_directories(dir / "game.log");
    std::ofstream(dir / "plain") << "x";
    // A FIFO, which a plain open for writing would wait on for ever.
    ASSERT_EQ(::mkfifo((dir / "fifo.log").c_str(), 0600), 0);
    for (const fs::path& log : {dir / "game.log", dir / "plain" / "game.log", dir / "fifo.log"}) {
        engine::Logger logger;
        logger.SetTerminalLevel(engine::LogLevel::Error);
        testing::internal::CaptureStderr();
        logger.SetFile(log.string());
        for (int i = 0; i < 3; ++i) logger.Write(engine::LogLevel::Info, "quiet line");
        const std::string terminal = testing::internal::GetCapturedStderr();
        SCOPED_TRACE(log.string());
        EXPECT_NE(terminal.find("the log file " + log.string() + " is not written"), std::string::npos) << terminal;
        EXPECT_EQ(terminal.find("quiet line"), std::string::npos);
        // Said once, however many lines follow.
        EXPECT_EQ(terminal.find("the log file", terminal.find("the log file") + 1), std::string::npos) << terminal;
        EXPECT_TRUE(logger.Contains("quiet line"));
    }
    fs::remove_all(dir);
}

}  // namespace
