#pragma once
// The game's sound effects ("audio/<name>.wav" under the asset root), each
// decoded once per runtime and shared by every object that plays it.

#include <memory>
#include <string>

namespace engine {
class AudioClip;
class Runtime;
}  // namespace engine

namespace zb {

// nullptr (logged by the loader) when the file is missing or there is no
// sound device.
std::shared_ptr<const engine::AudioClip> SoundClip(engine::Runtime& runtime, const std::string& name);

}  // namespace zb
