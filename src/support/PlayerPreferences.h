#pragma once
// The player's preferences as presentation and services read them: the
// display language and the mute and reminder settings. The game state keeps
// and saves them and serves this interface (see ServedInterface.h), so that
// the sound manager, the bilingual texts and the services, which sit below
// it, read them without knowing the game state.

#include <cstdint>

namespace zb {

class PlayerPreferences {
public:
    static constexpr int32_t kSpanish = 0;
    static constexpr int32_t kEnglish = 1;

    // The preferences of the running game, or nullptr while no game state
    // lives (each caller knows what it does without them).
    static PlayerPreferences* Current();

    // The display language: kEnglish or kSpanish.
    virtual int32_t DisplayLanguage() const = 0;
    virtual bool MusicMuted() const = 0;
    virtual bool SfxMuted() const = 0;
    // Whether reminder notifications may be scheduled.
    virtual bool NotificationsAllowed() const = 0;

    // Flip a mute setting and save it; the result is the setting now.
    virtual bool ToggleMusicMuted() = 0;
    virtual bool ToggleSfxMuted() = 0;

protected:
    PlayerPreferences() = default;
    ~PlayerPreferences() = default;
};

}  // namespace zb
