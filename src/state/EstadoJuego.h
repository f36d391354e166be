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

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "state/save/DatosAGuardar.h"
#include "state/save/DotNetDateTime.h"
#include "state/save/Level.h"
#include "state/save/SerializedList.h"
#include "support/Singleton.h"

namespace zb {

class EstadoJuego : public engine::Component {
public:
    static constexpr const char* kSaveFileName = "datos.dat";
    static constexpr int32_t kFrameRate = 60;

    // The single instance, or nullptr.
    static EstadoJuego* estadoJuego() { return instance_.Get(); }

    // --- fields, in the order of the game's data model ------------------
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
    // The level scene about to start is a restart the player asked for (not
    // saved): it shows no level-start video.
    bool levelRestartAsked = false;
    SerializedList<Level> levels;
    SerializedList<Level> keyLevelsUnlocked;
    // The level templates of the "Levels" folder in listing order. GetLevel
    // hands out pointers into it, valid until the next Cargar.
    std::vector<engine::Template> resourceLevels;
    int32_t actualWorld = 0;
    int32_t actualLevel = 0;
    int32_t nextWorld = 0;
    int32_t nextLevel = 0;
    int32_t numLevelsLaunchReview = 0;
    bool levelKeysChecked = false;
    // The day whose daily level is the current level when actualLevel is
    // kDailyLevelNumber; its result goes to the daily streak, not into `levels`.
    std::string dailyDay;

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

private:
    void WinDailyLevel();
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
