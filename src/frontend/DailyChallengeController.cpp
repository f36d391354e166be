/*
 * Finds one level for the day, shows its figures and opens it on request. Start runs
 * FindTheDaysLevel, which tries three sources in turn: the file kept on disk, the server, and a
 * child process that writes that same file. The first usable document goes into level_, and
 * ShowLevel then turns it into the status line. Until level_ is set, a click on the challenge does
 * nothing, while the day board works from the local date. Files in folder() are named after the
 * day, which is how Keep, Kept, the child process and ClearOldDays meet.
 */
#include "frontend/DailyChallengeController.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "engine/web/WebRequest.h"
#include "services/BackgroundProgram.h"
#include "services/DataFile.h"
#include "services/GPGController.h"
#include "services/MakerWebServer.h"
#include "state/DailyStreak.h"
#include "state/EstadoJuego.h"
#include "support/SoundManager.h"

namespace zb {

namespace {

constexpr float kMenuClickVolume = 0.7f;
// A document is a few hundred kilobytes; anything much larger is not one.
constexpr std::uintmax_t kMaxDocumentBytes = 2 * 1024 * 1024;
// Days whose kept levels stay in the folder before they are cleared away.
constexpr int64_t kDaysKept = 7;

std::optional<std::string> ReadText(const std::filesystem::path& file) {
    const DataFileRead read = ReadDataFile(file, kMaxDocumentBytes);
    // A missing file and one that could not be read look the same to the caller: no text.
    if (read.missing || !read.bytes) return std::nullopt;
    return read.bytes;
}

}  // namespace

std::filesystem::path DailyChallengeController::folder() const {
    return runtime().app().persistentDataPath() / kFolder;
}

void DailyChallengeController::Start() { StartSequence(FindTheDaysLevel()); }

// Returns nothing both when there is no file and when the file does not parse; only the second is
// logged. The caller then goes on to the next source, so a damaged file does not block the day.
std::optional<DailyDocument> DailyChallengeController::Kept(const DailyDate& day) const {
    const std::optional<std::string> text = ReadText(folder() / (day.Text() + ".json"));
    if (!text) return std::nullopt;
    std::string error;
    std::optional<DailyDocument> doc = ParseDailyDocument(*text, day, error);
    if (!doc) engine::Log::Warning("daily challenge: the kept level of " + day.Text() + " is ignored (" + error + ")");
    return doc;
}

bool DailyChallengeController::Keep(const DailyDocument& level, const std::string& text) const {
    std::error_code error;
    // The error is not looked at here: if the folder could not be made, the write below fails and
    // reports it.
    std::filesystem::create_directories(folder(), error);
    const std::filesystem::path file = folder() / (level.date.Text() + ".json");
    if (const auto failed = ReplaceDataFile(file, text)) {
        engine::Log::Warning("daily challenge: the day's level is not kept (" + *failed + ")");
        return false;
    }
    return true;
}

engine::Sequence DailyChallengeController::FindTheDaysLevel() {
    const DailyDate today = LocalToday();
    // Assigns and tests in one step: level_ stays empty when nothing usable is kept, so ready()
    // remains false while the other sources are tried.
    if ((level_ = Kept(today))) {
        ShowLevel();
        co_return;
    }
    ShowStatus("Buscando el nivel de hoy...", "Looking for today's level...");
    {
        // The request lives in this sequence: leaving the scene cancels it.
        engine::web::WebRequest request = MakerWebServer::Of(runtime()).Get(kServerPath);
        request.Send(runtime());
        const engine::web::WebRequest* pending = &request;
        auto answered = [pending] { return pending->isDone(); };
        // Suspends the sequence while the game runs on. The request is a local of the coroutine,
        // so the pointer captured above stays valid across the wait.
        co_await engine::Wait::Until(answered);
        const engine::web::WebResult& result = request.result();
        std::string error = result.succeeded() ? "" : std::string(engine::web::OutcomeName(result.outcome));
        if (result.succeeded()) {
            // The server's day may be the local day's neighbour: a player
            // far from the server plays the server's day.
            if (std::optional<DailyDocument> served = ParseDailyDocument(result.text, std::nullopt, error)) {
                const int64_t apart = served->date.DayNumber() - today.DayNumber();
                // With today as day 100, a served day of 99, 100 or 101 is accepted; 102 is 2
                // apart and refused.
                if (apart >= -1 && apart <= 1) {
                    // Must come before the move below, which takes the contents of `served`. The
                    // file gets the served day's name, and a failed write does not stop the level
                    // from being played.
                    Keep(*served, result.text);
                    level_ = std::move(served);
                    ShowLevel();
                    co_return;
                }
                error = "the server's day " + served->date.Text() + " is not today";
            }
        }
        engine::Log::Info("daily challenge: no level from the server (" + error + "); making it here");
    }

    // Made here, in a process of its own: the game goes on meanwhile.
    ShowStatus("Preparando el nivel de hoy...", "Making today's level...");
    std::error_code ignored;
    std::filesystem::create_directories(folder(), ignored);
    // On Linux this link names the running executable, so the level is made by the same program as
    // the game.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ignored);
    // The same path Kept(today) reads, which is how the child's work comes back once it has ended.
    const std::filesystem::path out = folder() / (today.Text() + ".json");
    BackgroundProgram maker;
    // The assets path is made absolute so that it does not depend on the child's working
    // directory.
    if (!maker.Start({self.string(), "--daily-level", today.Text(), "--out", out.string(), "--headless", "--assets",
                      std::filesystem::absolute(runtime().resources().root()).string()})) {
        engine::Log::Error("daily challenge: the level maker cannot be started");
        ShowStatus("Nivel de hoy no disponible", "Today's level is not available");
        co_return;
    }
    BackgroundProgram* making = &maker;
    std::optional<int> exitCode;
    std::optional<int>* code = &exitCode;
    // Each check stores Poll's answer in exitCode and ends the wait once it holds a value, so the
    // dereferences below are valid.
    auto ended = [making, code] { return (*code = making->Poll()).has_value(); };
    co_await engine::Wait::Until(ended);
    // Exit code 0 is not enough: the file must also parse as today's document.
    if (*exitCode == 0 && (level_ = Kept(today))) {
        ShowLevel();
        co_return;
    }
    engine::Log::Error("daily challenge: today's level could not be made (exit code " + std::to_string(*exitCode) +
                       ")");
    ShowStatus("Nivel de hoy no disponible", "Today's level is not available");
}

void DailyChallengeController::ClearOldDays(const DailyDate& today) const {
    std::error_code error;
    // Errors go into `error` instead of being thrown; a folder that does not exist simply ends the
    // loop before its first pass.
    for (std::filesystem::directory_iterator it(folder(), error), end; !error && it != end; it.increment(error)) {
        // Only the folder's own day files: "YYYY-MM-DD.json" and ".png".
        const std::optional<DailyDate> day = ParseDailyDate(it->path().stem().string());
        const std::string extension = it->path().extension().string();
        if (!day || (extension != ".json" && extension != ".png")) continue;
        // A file exactly 7 days old stays and one 8 days old goes. Days after `today` give a
        // negative difference and stay too.
        if (today.DayNumber() - day->DayNumber() <= kDaysKept) continue;
        std::error_code ignored;
        std::filesystem::remove(it->path(), ignored);
    }
}

void DailyChallengeController::ShowStatus(const char* spanish, const char* english) {
    if (MultiLangTextController* line = statusText.Get()) line->UpdateMLTexts(spanish, english);
}

// Needs level_ to be set. Old files and the streak are counted from the level's own date, which
// may be a day off the local one when it came from the server.
void DailyChallengeController::ShowLevel() {
    ClearOldDays(level_->date);
    const int32_t difficulty = DailyDifficulty(level_->figures);
    const int32_t streak = DailyStreak::Load(runtime().app().persistentDataPath()).CurrentOn(level_->date);
    const std::string spanish = "Dificultad " + std::to_string(difficulty) + "/5 - racha " + std::to_string(streak);
    const std::string english = "Difficulty " + std::to_string(difficulty) + "/5 - streak " + std::to_string(streak);
    if (MultiLangTextController* line = statusText.Get()) line->UpdateMLTexts(spanish, english);
}

void DailyChallengeController::ClickOnDailyChallenge() {
    // Calling an empty openLevel would throw, so both the level and the handler must be there.
    if (!level_ || !openLevel) return;
    if (SoundManager* sound = SoundManager::soundManager()) sound->playMenuButton(kMenuClickVolume);
    // The picture is part of the document and is written out only now, because openLevel is given
    // the folder to find it in. If the write fails, the level is not opened.
    const std::filesystem::path picture = folder() / (level_->date.Text() + ".png");
    if (const auto failed = ReplaceDataFile(picture, std::string(level_->picture.begin(), level_->picture.end()))) {
        engine::Log::Error("daily challenge: the day's picture cannot be written (" + *failed + ")");
        return;
    }
    openLevel(*level_, folder());
}

void DailyChallengeController::ClickOnDayBoard() {
    if (SoundManager* sound = SoundManager::soundManager()) sound->playMenuButton(kMenuClickVolume);
    // Works before a level is found, or without one, by falling back to the local date.
    const std::string day = level_ ? level_->date.Text() : LocalToday().Text();
    if (GPGController* leaderboard = GPGController::gpgController()) {
        leaderboard->ShowDayBoard(day);
    } else {
        engine::Log::Info("daily challenge: no leaderboard to show the board of " + day);
    }
}

}  // namespace zb
