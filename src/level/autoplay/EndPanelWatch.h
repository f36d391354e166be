#pragma once
// Tells when the level's end has finished showing itself: the success panel
// once its last button has appeared (after the count-up, the bonus bursts,
// the stars and the best score), the failure panel or the offer of an extra
// bomb once it is shown. A watched autoplay run waits for this before it
// lets the person close the window.

namespace zb {

class GameController;

// True once the end panel the level shows has revealed everything it shows.
bool EndPanelFinished(const GameController& controller);

}  // namespace zb
