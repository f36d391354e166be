#pragma once
// Who the running program is. The engine names nothing itself: the program
// passes its identity at start-up (RuntimeOptions::identity), and the window
// title, the usage line, the log file and the default data folder follow it.

#include <string>

namespace engine {

struct AppIdentity {
    // Shown to the player: the window's title.
    std::string title = "Game";
    // The program's short name: lower case without spaces, as the executable,
    // the data folder and the log file ("<name>.log") are called.
    std::string name = "game";
};

}  // namespace engine
