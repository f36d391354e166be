/*
 * Holds the state of the running game: progress, scores, keys, preferences and the level being
 * played. Awake loads it from the save file; after that the methods change it through `fields_`
 * and read it by the plain names. Guardar is the one way back to disk, and `savingBlocked_` shuts
 * it when the existing file must not be overwritten. Some changes, such as choosing a level or
 * counting a day, stay in memory until a later call saves them.
 */
#include "state/EstadoJuego.h"

#include <algorithm>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "services/DataFile.h"
#include "services/GPGController.h"
#include "state/DailyDate.h"
#include "state/DailyStreak.h"
#include "state/LevelTemplates.h"
#include "state/ScoreThresholds.h"
#include "state/save/SaveFile.h"
#include "support/ServedInterface.h"

namespace zb {

namespace fs = std::filesystem;

namespace {

constexpr int32_t kFirstKeyLevel = 17;  // the last four levels of every world open with a key
constexpr int32_t kLastKeyLevel = 20;

// `total` + `gain` kept in the 32-bit range: a total beyond it stays at the
// nearest end instead of wrapping round.
int32_t AddToTotal(int32_t total, int64_t gain) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    // Added in 64 bits so the overflow can be seen: 2147483000 + 1000 gives 2147484000, which is
    // kept at 2147483647.
    const int64_t sum = int64_t{total} + gain;
    if (sum > kMax || sum < kMin) {
        const int32_t capped = static_cast<int32_t>(sum > kMax ? kMax : kMin);
        engine::Log::Warning("total score " + std::to_string(sum) + " is beyond the 32-bit range; kept at " +
                             std::to_string(capped));
        return capped;
    }
    return static_cast<int32_t>(sum);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void EstadoJuego::Awake() {
    rutaArchivo = runtime().app().persistentDataPath() / kSaveFileName;
    if (!instance_.Claim(*this)) return;  // a later duplicate: its object is destroyed, nothing is loaded
    // This one object serves both interfaces. They are registered after the claim, so a duplicate
    // does not take them over from the first instance.
    ServedInterface<PlayerPreferences>::Serve(*this, *this);
    ServedInterface<PromotionRotation>::Serve(*this, *this);
    Cargar();
}

void EstadoJuego::Start() {
    if (!instance_.Is(*this)) return;
    runtime().app().SetTargetFrameRate(kFrameRate);
    runtime().app().SetScreenNeverSleeps(true);
}

void EstadoJuego::OnApplicationQuit() {
    ServedInterface<PlayerPreferences>::Withdraw(*this);
    ServedInterface<PromotionRotation>::Withdraw(*this);
    instance_.Release(*this);
}

// ---------------------------------------------------------------- save file

void EstadoJuego::Cargar() {
    // Cleared on each load, because Reset loads again and its new game should be saved even if an
    // earlier load had blocked saving.
    savingBlocked_ = false;
    const SaveFileRead read = ReadSaveFile(runtime().app().files(), rutaArchivo);
    switch (read.outcome) {
        case SaveFileRead::Outcome::Loaded:
            FromSaveData(*read.data);
            if (read.trailingBytes > 0) {
                engine::Log::Warning("the saved game " + rutaArchivo.string() + " is followed by " +
                                     std::to_string(read.trailingBytes) +
                                     " bytes that are not part of it; they are ignored and left out of the next save");
            }
            break;
        case SaveFileRead::Outcome::Missing: TakeDefaults(); break;
        case SaveFileRead::Outcome::Unreadable:
            // Not damaged, only out of reach: the file stays as it is, and this
            // run must not overwrite it with a fresh game.
            TakeDefaults();
            savingBlocked_ = true;
            engine::Log::Error("the saved game cannot be read (" + read.message +
                               "); it is left where it is, and saving is switched off for this run");
            break;
        case SaveFileRead::Outcome::Damaged:
            TakeDefaults();
            KeepDamagedSaveAside(read.message);
            break;
    }
    // This ends in a save, so loading also writes the file, which is how a missing one gets
    // created. The switch above must therefore have finished: by now an unreadable file has
    // blocked saving, and a damaged one has been put aside or has blocked it too.
    AutodetectLanguage();
    // Templates and the current level do not come from the save; each load starts at world 1,
    // level 1.
    fields_.resourceLevels = LevelTemplates::Of(runtime()).LoadAll();
    fields_.actualWorld = 1;
    fields_.actualLevel = 1;
}

void EstadoJuego::Guardar() {
    if (savingBlocked_) return;  // logged when the file that stays was found
    const SaveStatus stored = StoreSaveFile(rutaArchivo, ToSaveData(), runtime().app().files());
    if (!stored.ok()) {
        // A series of failed saves logs one error. The flag stays up until a save succeeds, so
        // frequent saves do not flood the log.
        if (!saveFailureReported_) {
            saveFailureReported_ = true;
            engine::Log::Error("the game could not be saved (" + stored.error() +
                               "); progress is kept in memory for this run");
        }
        return;
    }
    if (saveFailureReported_) {
        saveFailureReported_ = false;
        engine::Log::Info("the game is saved again to " + rutaArchivo.string());
    }
}

void EstadoJuego::Reset() {
    std::error_code error;
    // With no file, or when the check itself fails, the state in memory is left as it is.
    if (!fs::exists(rutaArchivo, error)) return;
    // Only a regular file is ever deleted: a device, FIFO or folder that the
    // save's name leads to is not the game's.
    if (const auto kind = runtime().app().files().NonRegularKind(SaveTarget())) {
        engine::Log::Error("the saved game could not be deleted (" + SaveTarget().string() + " is " + *kind +
                           ", not a regular file); nothing was reset");
        return;
    }
    // Through a symbolic link the file it leads to goes; the link stays.
    if (!fs::remove(SaveTarget(), error)) {
        engine::Log::Error("the saved game could not be deleted (" + rutaArchivo.string() + ": " + error.message() +
                           "); nothing was reset");
        return;
    }
    // Deleting the file changes nothing in memory; loading again is what replaces the old
    // progress.
    Cargar();
}

void EstadoJuego::KeepDamagedSaveAside(const std::string& problem) {
    std::string asideError;
    // A file the save's link leads to may not be the game's to move: it is
    // copied beside the link and stays where it is. A save file of the game's
    // own is moved aside.
    const fs::path target = SaveTarget();
    const auto aside =
        target == rutaArchivo ? KeepFileAside(target, &asideError) : CopyFileAside(target, rutaArchivo, &asideError);
    if (aside) {
        engine::Log::Warning("the saved game could not be loaded (" + problem +
                             "); starting a new game; the unreadable file is kept as " + aside->string());
        return;
    }
    // Has to be set before returning to Cargar, whose language detection saves right afterwards
    // and would replace the only copy.
    savingBlocked_ = true;
    engine::Log::Error("the saved game could not be loaded (" + problem + ") nor kept aside (" + asideError +
                       "); this run is not saved, so that the file is not overwritten");
}

fs::path EstadoJuego::SaveTarget() const {
    // When the links cannot be resolved the save path itself is used, and the file is then treated
    // as the game's own.
    return engine::ResolveLinks(runtime().app().files(), rutaArchivo).value_or(rutaArchivo);
}

// This list and the one in FromSaveData must name the same fields: one missing here is not stored,
// one missing there is not restored and the next save overwrites it.
DatosAGuardar EstadoJuego::ToSaveData() const {
    DatosAGuardar data;
    data.muteMusic = muteMusic;
    data.muteSfx = muteSfx;
    data.levels = levels;
    data.nextPromo = nextPromo;
    data.notificationsEnabled = notificationsEnabled;
    data.levelKeys = levelKeys;
    data.concurrentDays = concurrentDays;
    data.lastConnection = lastConnection;
    data.totalScore = totalScore;
    data.keyLevelsUnlocked = keyLevelsUnlocked;
    return data;
}

void EstadoJuego::FromSaveData(const DatosAGuardar& data) {
    fields_.muteMusic = data.muteMusic;
    fields_.muteSfx = data.muteSfx;
    fields_.levels = data.levels;
    fields_.nextPromo = data.nextPromo;
    fields_.notificationsEnabled = data.notificationsEnabled;
    fields_.levelKeys = data.levelKeys;
    fields_.concurrentDays = data.concurrentDays;
    fields_.lastConnection = data.lastConnection;
    fields_.totalScore = data.totalScore;
    fields_.keyLevelsUnlocked = data.keyLevelsUnlocked;
}

// A default-built DatosAGuardar is the new game, so starting values of saved fields belong in that
// type. Fields outside it, such as `shadowAmount`, keep their current value through a reset.
void EstadoJuego::TakeDefaults() { FromSaveData(DatosAGuardar{}); }

// ---------------------------------------------------------------- language

void EstadoJuego::AutodetectLanguage() {
    const std::string& language = runtime().app().systemLanguage();
    // The codes are Spanish, Catalan and Basque, which share the value 0; others give 1. The match
    // is exact, so a longer code such as "es-ES" would give 1.
    fields_.languageDetected = (language == "es" || language == "ca" || language == "eu") ? 0 : 1;
    Guardar();
}

// ---------------------------------------------------------------- levels

const engine::Template* EstadoJuego::FindLevelTemplate(int64_t world, int64_t level) const {
    // The numbers are 64-bit so that callers can ask for one past the 32-bit maximum. The first
    // match wins. The pointer leads into `resourceLevels`, so it must not be kept across a reload
    // of the templates.
    for (const engine::Template& candidate : resourceLevels) {
        if (LevelTemplates::Matches(candidate.name, world, level)) return &candidate;
    }
    return nullptr;
}

const engine::Template* EstadoJuego::GetLevel(int32_t world, int32_t level) const {
    return FindLevelTemplate(world, level);
}

// Looks for the next level in this world, then for level 1 of the next world, and stores the find
// in `nextWorld` and `nextLevel` for MoveToNextLevel. On false those two keep their earlier
// values.
bool EstadoJuego::CheckAndSetNextLevel() {
    // The daily level stands alone: the next one comes tomorrow.
    if (actualLevel == kDailyLevelNumber) return false;
    const int64_t following = int64_t{actualLevel} + 1;
    // After level 16 the following one is 17, which needs an entry in `keyLevelsUnlocked`; without
    // it the answer is false and the next world is not tried. After level 20 the following one is
    // 21, outside the key range, so no key is asked for and the search goes on.
    if (following >= kFirstKeyLevel && following <= kLastKeyLevel) {
        const bool opened = std::any_of(keyLevelsUnlocked.begin(), keyLevelsUnlocked.end(), [&](const Level& l) {
            return l.numWorld == actualWorld && l.numLevel == following;
        });
        if (!opened) return false;
    }
    // The range test comes first so that the narrowing cast below cannot change the number.
    if (following <= std::numeric_limits<int32_t>::max() && FindLevelTemplate(actualWorld, following)) {
        fields_.nextWorld = actualWorld;
        fields_.nextLevel = static_cast<int32_t>(following);
        return true;
    }
    const int64_t followingWorld = int64_t{actualWorld} + 1;
    if (followingWorld <= std::numeric_limits<int32_t>::max() && FindLevelTemplate(followingWorld, 1)) {
        fields_.nextWorld = static_cast<int32_t>(followingWorld);
        fields_.nextLevel = 1;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- scores

int32_t EstadoJuego::StarsFor(int32_t targetSliderValue) {
    // Asked for a won level only; a share below the win still counts one star.
    return std::max<int32_t>(1, score::StarsReached(targetSliderValue));
}

// Records a win and returns the high score that stood before it: 0 for a first win, and also for a
// daily level, which has no entry in `levels`. The current level must still be the one that was
// won, since it selects the record.
int32_t EstadoJuego::SuccessLevelAndGetPreviousHighScore(int32_t targetSliderValue, int32_t levelScore) {
    if (actualLevel == kDailyLevelNumber) {
        WinDailyLevel();
        return 0;
    }
    const int32_t stars = StarsFor(targetSliderValue);
    const auto record = std::find_if(fields_.levels.begin(), fields_.levels.end(), [&](const Level& l) {
        return l.numWorld == actualWorld && l.numLevel == actualLevel;
    });
    int32_t previous = 0;
    if (record != fields_.levels.end()) {
        // An equal or lower score ends here, with nothing recorded, reported or saved.
        if (record->highScore >= levelScore) return record->highScore;
        previous = record->highScore;
        // A better score never takes a star away: spare bombs add to the
        // score, so a run that destroyed less can still score higher.
        record->numStars = std::max(record->numStars, stars);
        record->highScore = levelScore;
    } else {
        fields_.levels.Add(Level{actualWorld, actualLevel, stars, levelScore});
    }
    // Adds just the improvement, so each level counts in the total with its best score. Beating
    // 500 with 800 adds 300; a first win adds the whole score because `previous` is 0.
    fields_.totalScore = AddToTotal(totalScore, int64_t{levelScore} - previous);
    if (GPGController* leaderboard = GPGController::gpgController()) {
        leaderboard->ReportScore(totalScore);
    } else {
        engine::Log::Info("no leaderboard controller: the total score is not reported");
    }
    Guardar();
    return previous;
}

// The streak is read from its own file and written back on each win, so no copy is held here that
// could go stale. The run is reported even when the day was already counted or the streak could
// not be saved.
void EstadoJuego::WinDailyLevel() {
    const std::optional<DailyDate> day = ParseDailyDate(dailyDay);
    if (!day) {
        engine::Log::Error("a daily level was won without its day; the daily streak is left as it is");
        return;
    }
    DailyStreak streak = DailyStreak::Load(runtime().app().persistentDataPath());
    streak.Won(*day);
    streak.Save(runtime().app().persistentDataPath());
    if (GPGController* leaderboard = GPGController::gpgController()) leaderboard->ReportDailyRun(dailyDay);
}

// ---------------------------------------------------------------- the current level

void EstadoJuego::ChooseLevel(int32_t world, int32_t level) {
    fields_.actualWorld = world;
    fields_.actualLevel = level;
}

void EstadoJuego::ChooseWorld(int32_t world) { fields_.actualWorld = world; }

void EstadoJuego::ChooseLevelInWorld(int32_t level) { fields_.actualLevel = level; }

// The day is stored unchecked; WinDailyLevel parses it when the level is won. It must be set for
// each daily level, since the level number is the same for all of them.
void EstadoJuego::ChooseDailyLevel(int32_t world, const std::string& day) {
    fields_.dailyDay = day;
    ChooseLevel(world, kDailyLevelNumber);
}

// Call after CheckAndSetNextLevel has returned true; otherwise the pair may be left over from an
// earlier level.
void EstadoJuego::MoveToNextLevel() { ChooseLevel(nextWorld, nextLevel); }

void EstadoJuego::AskLevelRestart() { fields_.levelRestartAsked = true; }

void EstadoJuego::CancelLevelRestart() { fields_.levelRestartAsked = false; }

// Lowers the counter that RestartVideoPacing sets back, and tells whether this start is a
// requested restart. The exchange clears the request, so it is answered once.
bool EstadoJuego::CountLevelStart() {
    fields_.shadowAmount -= 1;
    return std::exchange(fields_.levelRestartAsked, false);
}

void EstadoJuego::RestartVideoPacing() { fields_.shadowAmount = kShadowAfterVideo; }

void EstadoJuego::CountLevelWonForReview() { fields_.numLevelsLaunchReview += 1; }

void EstadoJuego::ReloadLevelTemplates() { fields_.resourceLevels = LevelTemplates::Of(runtime()).LoadAll(); }

void EstadoJuego::EndLevel() { Guardar(); }

// ---------------------------------------------------------------- keys and fragments

bool EstadoJuego::ForgetCountedDayFrom(const DotNetDateTime& latest) {
    // A counted day ahead of the real date would make CountDailyConnection answer NotCounted until
    // that date had passed. Such a day, or one equal to `latest`, is cleared and true returned.
    // The change is in memory until the next save.
    if (lastConnection.Ticks() < latest.Ticks()) return false;
    fields_.lastConnection = DotNetDateTime{};
    return true;
}

// Counts at most one fragment per calendar day of the server's clock. The check is marked as done
// even when nothing is counted, and the result reaches the disk through KeepKeyProgress.
EstadoJuego::KeyFragment EstadoJuego::CountDailyConnection(const DotNetDateTime& serverTime) {
    fields_.levelKeysChecked = true;
    // Dropping the time of day makes 23:50 and 00:10 the next morning one day apart.
    const DotNetDateTime today = serverTime.Date();
    const double days = DotNetDateTime::DaysBetween(today, lastConnection);
    if (days <= 0.0) return KeyFragment::NotCounted;  // the same day (or an earlier one)
    KeyFragment counted = KeyFragment::DayOnly;       // less than a day on, which whole dates never give
    // With the 3rd as the last day, the 4th gives 1 and adds a fragment; the 6th gives 3, so the
    // count goes to 0 and today's fragment makes it 1.
    if (days >= 1.0) {
        // A missed day starts the fragments again with today's.
        if (days > 1.0) fields_.concurrentDays = 0;
        counted = AddFragment();
    }
    fields_.lastConnection = today;
    return counted;
}

// `lastConnection` is not touched, so an extra fragment does not use up the day's own one.
EstadoJuego::KeyFragment EstadoJuego::EarnExtraFragment() { return AddFragment(); }

// The fragment that reaches kFragmentsPerKey turns into a key and the count returns to 0, so a
// full set is not left standing in `concurrentDays`.
EstadoJuego::KeyFragment EstadoJuego::AddFragment() {
    fields_.concurrentDays += 1;
    if (concurrentDays < kFragmentsPerKey) return KeyFragment::Fragment;
    fields_.concurrentDays = 0;
    fields_.levelKeys += 1;
    return KeyFragment::Key;
}

void EstadoJuego::KeepKeyProgress() { Guardar(); }

// The current level must already be the one to open, because its numbers go into the unlocked list
// that CheckAndSetNextLevel searches. One save stores both the spent key and the opened level.
bool EstadoJuego::SpendKeyOnCurrentLevel() {
    ZB_ASSERT(levelKeys > 0, "a key spent that the player does not own", false);
    fields_.levelKeys -= 1;
    fields_.keyLevelsUnlocked.Add(Level{actualWorld, actualLevel, 0, 0});
    Guardar();
    return true;
}

// ---------------------------------------------------------------- preferences

bool EstadoJuego::ToggleMusicMuted() {
    // The change is saved at once and the new state returned, so a caller need not read it again.
    fields_.muteMusic = !muteMusic;
    Guardar();
    return muteMusic;
}

bool EstadoJuego::ToggleSfxMuted() {
    fields_.muteSfx = !muteSfx;
    Guardar();
    return muteSfx;
}

// ---------------------------------------------------------------- promotion rotation

void EstadoJuego::AdvancePromotion() { fields_.nextPromo += 1; }

// The remainder in C++ keeps the sign, hence the second step: with 3 games, -7 gives -1, then 2.
// The reduced value is written back to the counter, so the next advance goes on from it. `count`
// must be above zero, as it is the divisor.
int32_t EstadoJuego::PromotionTurnAmong(int32_t count) {
    ZB_ASSERT(count > 0, "a promotion turn among no games", 0);
    // The saved counter may be anything (a foreign or old save): brought
    // within the games on either side of zero.
    fields_.nextPromo = ((nextPromo % count) + count) % count;
    return nextPromo;
}

}  // namespace zb
