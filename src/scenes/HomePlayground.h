#pragma once
// The toy behind the home menu: bomb characters that are real physics
// bodies standing on the meadow, and a launcher that flings the one falling
// onto it into the sky, where it explodes.

namespace engine {
class Runtime;
}

namespace zb {

void BuildHomePlayground(engine::Runtime& runtime);

}  // namespace zb
