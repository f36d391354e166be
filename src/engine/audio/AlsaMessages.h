#pragma once
// ALSA's library prints its complaints (no sound card, an unknown default
// device) straight to stderr while SDL probes for an audio device. These
// belong in the log file with everything else informational, not on the
// player's terminal.

namespace engine {

// Routes ALSA's messages to the log, if ALSA's library is present at all
// (looked up at run time: the game does not link it). Safe to call often.
void RouteAlsaMessagesToLog();

}  // namespace engine
