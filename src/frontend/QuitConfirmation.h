#pragma once
// What confirming quit does before the app closes, the same whether the
// player confirms on the home screen's quit panel or closes the window.

namespace engine {
class Runtime;
}

namespace zb {

void BeforeQuitting(engine::Runtime& runtime);
// Makes closing the window count as confirming quit.
void TreatWindowCloseAsQuit(engine::Runtime& runtime);

}  // namespace zb
