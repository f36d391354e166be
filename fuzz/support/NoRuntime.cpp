// The fuzz programs run the readers alone, without a runtime: the logger's
// lookup of the current runtime finds none, so log lines go to the logger's
// fallback. Linking the real runtime would pull in the whole engine.

#include "engine/core/Runtime.h"

namespace engine {

Runtime* Runtime::Current() { return nullptr; }

}  // namespace engine
