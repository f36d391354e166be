#pragma once
// What the save file holds, member for member in file order.

#include <cstdint>

#include "state/save/DotNetDateTime.h"
#include "state/save/Level.h"
#include "state/save/SerializedList.h"

namespace zb {

struct DatosAGuardar {
    bool muteMusic = false;
    bool muteSfx = false;
    SerializedList<Level> levels;
    int32_t nextPromo = 0;
    bool notificationsEnabled = true;
    int32_t levelKeys = 0;
    int32_t concurrentDays = 0;
    DotNetDateTime lastConnection;  // the minimum date, kind unspecified
    int32_t totalScore = 0;
    SerializedList<Level> keyLevelsUnlocked;

    bool operator==(const DatosAGuardar&) const = default;
};

}  // namespace zb
