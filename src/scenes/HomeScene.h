#pragma once
// The home scene "HomeScene": the menu over the sky, with its bouncing bombs.

namespace engine {
class Runtime;
}

namespace zb {

void RegisterHomeScene(engine::Runtime& runtime);
void BuildHomeScene(engine::Runtime& runtime);

}  // namespace zb
