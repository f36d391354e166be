#pragma once
// A small scene of coloured blocks moved by sequences; shown by the
// executable's --demo mode until there is more to show.

namespace engine {
class Runtime;
}

namespace zb {

inline constexpr const char* kDemoSceneName = "DemoScene";

void RegisterDemoScene(engine::Runtime& runtime);

}  // namespace zb
