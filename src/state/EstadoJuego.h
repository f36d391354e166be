#pragma once
// The game state: the player's progress (stars and high scores per level,
// total score, keys and key fragments, key levels opened), the audio and
// notification preferences, the display language, the level templates and
// the current level. It lives on its own scene object for the whole run and
// is reached through EstadoJuego::estadoJuego().
//
// The save file "datos.dat" in the data folder is read when the state is
// created and rewritten whole at every save (in one step that survives a
// crash and a power loss; through a symbolic link, its target is replaced).
// A save file that cannot be decoded is kept aside as
// "datos.dat.damaged-<date>" and the game starts afresh; one that is there
// but cannot be read (no permission) is left in place and the run is played
// without saving; bytes after a valid save are ignored. A data folder that
// cannot be written leaves the state in memory only.
//
// The fields are public for reading only. Every change is one of the
// operations below, named for what it means (choosing a level, counting the
// daily connection, spending a key, toggling the music, ...), and the
// operations decide which changes are saved and save them. The layers below
// read the preferences and the promotion turn through the interfaces the
// state serves while it lives (support/PlayerPreferences.h,
// services/PromotionRotation.h).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "services/PromotionRotation.h"
#include "state/save/DatosAGuardar.h"
#include "state/save/DotNetDateTime.h"
#include "state/save/Level.h"
#include "state/save/SerializedList.h"
#include "support/PlayerPreferences.h"
#include "support/Singleton.h"

namespace zb {

struct EstadoJuegoTestAccess;

class EstadoJuego : public engine::Component, public PlayerPreferences, public PromotionRotation {
    // The storage of the public fields below, in the order of the game's data
    // model; only the state's own operations write it.
    struct Fields {
        bool muteMusic = false;
        bool muteSfx = false;
        int32_t languageDetected = 1;  // 1 English, 0 Spanish
        int32_t nextPromo = 0;
        bool notificationsEnabled = true;
        int32_t levelKeys = 0;
        int32_t concurrentDays = 0;
        DotNetDateTime lastConnection;  // the minimum date
        int32_t totalScore = 0;
        int32_t shadowAmount = 2;
        bool levelRestartAsked = false;
        SerializedList<Level> levels;
        SerializedList<Level> keyLevelsUnlocked;
        std::vector<engine::Template> resourceLevels;
        int32_t actualWorld = 0;
        int32_t actualLevel = 0;
        int32_t nextWorld = 0;
        int32_t nextLevel = 0;
        int32_t numLevelsLaunchReview = 0;
        bool levelKeysChecked = false;
        std::string dailyDay;
    };
    Fields fields_;
    friend struct EstadoJuegoTestAccess;  // tests set up a situation directly

public:
    static constexpr const char* kSaveFileName = "datos.dat";
    static constexpr int32_t kFrameRate = 60;
    // Key fragments that make a key.
    static constexpr int32_t kFragmentsPerKey = 3;
    // Level starts from a rewarded video to the next level-start video.
    static constexpr int32_t kShadowAfterVideo = 3;

    // What counting a day of play (or a fragment earned otherwise) brought.
    enum class KeyFragment {
        NotCounted,  // the same day again, or an earlier one: nothing changed
        DayOnly,     // a later date, but less than a day on: only the day is taken
        Fragment,    // one fragment more towards the next key
        Key,         // the fragment that completed a key: one key more, no fragment
    };

    EstadoJuego() = default;
    EstadoJuego(const EstadoJuego&) = delete;
    EstadoJuego& operator=(const EstadoJuego&) = delete;

    // The single instance, or nullptr.
    static EstadoJuego* estadoJuego() { return instance_.Get(); }

    // --- fields, in the order of the game's data model (read only) -------
    const bool& muteMusic = fields_.muteMusic;
    const bool& muteSfx = fields_.muteSfx;
    const int32_t& languageDetected = fields_.languageDetected;  // 1 English, 0 Spanish
    const int32_t& nextPromo = fields_.nextPromo;
    const bool& notificationsEnabled = fields_.notificationsEnabled;
    const int32_t& levelKeys = fields_.levelKeys;
    const int32_t& concurrentDays = fields_.concurrentDays;
    const DotNetDateTime& lastConnection = fields_.lastConnection;  // the minimum date
    const int32_t& totalScore = fields_.totalScore;
    const int32_t& shadowAmount = fields_.shadowAmount;
    // The level scene about to start is a restart the player asked for (not
    // saved): it shows no level-start video.
    const bool& levelRestartAsked = fields_.levelRestartAsked;
    const SerializedList<Level>& levels = fields_.levels;
    const SerializedList<Level>& keyLevelsUnlocked = fields_.keyLevelsUnlocked;
    // The level templates of the "Levels" folder in listing order. GetLevel
    // hands out pointers into it, valid until the next Cargar or
    // ReloadLevelTemplates.
    const std::vector<engine::Template>& resourceLevels = fields_.resourceLevels;
    const int32_t& actualWorld = fields_.actualWorld;
    const int32_t& actualLevel = fields_.actualLevel;
    const int32_t& nextWorld = fields_.nextWorld;
    const int32_t& nextLevel = fields_.nextLevel;
    const int32_t& numLevelsLaunchReview = fields_.numLevelsLaunchReview;
    const bool& levelKeysChecked = fields_.levelKeysChecked;
    // The day whose daily level is the current level when actualLevel is
    // kDailyLevelNumber; its result goes to the daily streak, not into `levels`.
    const std::string& dailyDay = fields_.dailyDay;

    // --- lifecycle -------------------------------------------------------
    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;

    // --- operations ------------------------------------------------------
    // Reads the save file (or takes the defaults), detects the language,
    // which saves, loads the level templates and makes 1-1 the current level.
    void Cargar();
    // Writes the saved fields to the save file.
    void Guardar();
    // Deletes the save file and loads afresh; nothing when there is no file.
    void Reset();
    // Spanish, Catalan and Basque systems get Spanish (0), others English (1); then saves.
    void AutodetectLanguage();
    // The first template named <any>-<world>-<level>, or nullptr.
    const engine::Template* GetLevel(int32_t world, int32_t level) const;
    // Whether there is a next level to play after the current one; sets
    // nextWorld and nextLevel when there is.
    bool CheckAndSetNextLevel();
    // Stores a won level's score when it beats its high score, keeping the
    // higher of the old and the new stars (then adds the gain to the total
    // score, reports the total to the leaderboard and saves). Returns the
    // previous high score (0 the first time). A won daily level instead
    // counts its day in the daily streak and returns 0.
    int32_t SuccessLevelAndGetPreviousHighScore(int32_t targetSliderValue, int32_t levelScore);

    // Stars for a destroyed percentage: 1 below 95, 2 below 100, 3 at 100.
    static int32_t StarsFor(int32_t targetSliderValue);

    // --- the current level (none of these is saved) ----------------------
    // The level to play next: `level` of `world`.
    void ChooseLevel(int32_t world, int32_t level);
    // The world the level selection shows; the level stays.
    void ChooseWorld(int32_t world);
    // A level of the current world.
    void ChooseLevelInWorld(int32_t level);
    // The daily level of `day` ("YYYY-MM-DD"), played in `world`'s look.
    void ChooseDailyLevel(int32_t world, const std::string& day);
    // The next level found by CheckAndSetNextLevel becomes the current one.
    void MoveToNextLevel();
    // The next level scene is a restart the player asked for, or (cancelled)
    // a level of its own.
    void AskLevelRestart();
    void CancelLevelRestart();
    // A level scene starts: the level-start video comes one start closer, and
    // whether the player asked for this start as a restart is returned (and
    // forgotten, so the start after is not one).
    bool CountLevelStart();
    // A rewarded video was shown: the level-start video waits
    // kShadowAfterVideo starts again.
    void RestartVideoPacing();
    // A level was won in this run, for the pacing of the review prompt.
    void CountLevelWonForReview();
    // Loads the level templates of the "Levels" folder again (after a level
    // was registered in code); pointers from GetLevel become invalid.
    void ReloadLevelTemplates();

    // --- keys and fragments ------------------------------------------------
    // The daily key check found the server's date believable only before
    // `latest`: a last counted day at or after it came from a broken clock
    // (every real day would count as no day) and is forgotten. Returns
    // whether it was.
    bool ForgetCountedDayFrom(const DotNetDateTime& latest);
    // The daily key check received a believable server date and time
    // `serverTime`: the check is done for this run. Its date (the time of day
    // dropped) becomes the last counted day when it lies after it; the day
    // right after adds a fragment, a later one starts the fragments again at
    // one, and the third fragment becomes a key. Nothing is saved until
    // KeepKeyProgress, once the key panel has shown the change.
    KeyFragment CountDailyConnection(const DotNetDateTime& serverTime);
    // A fragment earned by watching a rewarded video (the last counted day
    // stays); the third makes a key. Saved by KeepKeyProgress.
    KeyFragment EarnExtraFragment();
    // The key panel has shown the fragments and keys just counted: saves.
    void KeepKeyProgress();
    // Spends a key on the current level, which opens for good, and saves.
    // Callers offer it only with a key in hand; without one nothing changes
    // and the result is false.
    bool SpendKeyOnCurrentLevel();

    // --- save points -------------------------------------------------------
    // A level scene has come to its end (won, failed, or offering the extra
    // bomb): saves.
    void EndLevel();

    // --- PlayerPreferences ---------------------------------------------------
    int32_t DisplayLanguage() const override { return fields_.languageDetected; }
    bool MusicMuted() const override { return fields_.muteMusic; }
    bool SfxMuted() const override { return fields_.muteSfx; }
    bool NotificationsAllowed() const override { return fields_.notificationsEnabled; }
    // Flip `muteMusic` / `muteSfx` and save.
    bool ToggleMusicMuted() override;
    bool ToggleSfxMuted() override;

    // --- PromotionRotation (kept by the next save) ---------------------------
    void AdvancePromotion() override;
    int32_t PromotionTurnAmong(int32_t count) override;

private:
    void WinDailyLevel();
    // A fragment more; the third becomes a key. Not saved here.
    KeyFragment AddFragment();
    DatosAGuardar ToSaveData() const;
    void FromSaveData(const DatosAGuardar& data);
    void TakeDefaults();
    // Moves an unusable save file out of the way; saving stays off if it cannot.
    void KeepDamagedSaveAside(const std::string& problem);
    const engine::Template* FindLevelTemplate(int64_t world, int64_t level) const;
    // The file the save path finally names (through symbolic links).
    std::filesystem::path SaveTarget() const;

    std::filesystem::path rutaArchivo;
    bool savingBlocked_ = false;  // a save file that must not be overwritten is in the way
    bool saveFailureReported_ = false;

    static inline Singleton<EstadoJuego> instance_;
};

}  // namespace zb
