/*
 * Keeps one cache of sound clips per runtime, filled on demand: SoundClip finds the runtime's
 * library, which loads a name on its first request and returns the shared clip afterwards.
 */
#include "scenes/templates/SoundClips.h"

#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Runtime.h"

namespace zb {

namespace {

class SoundClipLibrary : public engine::EngineSystem {
public:
    explicit SoundClipLibrary(engine::Runtime& runtime) : runtime_(runtime) {}

    std::shared_ptr<const engine::AudioClip> Get(const std::string& name) {
        // Tests for the entry, not for a non-null clip, so a remembered failure returns nullptr
        // without trying the file again.
        if (auto found = clips_.find(name); found != clips_.end()) return found->second;
        std::shared_ptr<const engine::AudioClip> clip =
            runtime_.System<engine::AudioSystem>().LoadClip("audio/" + name + ".wav");
        // A failed load is remembered too, so it is reported once.
        clips_.emplace(name, clip);
        return clip;
    }

private:
    engine::Runtime& runtime_;
    std::map<std::string, std::shared_ptr<const engine::AudioClip>> clips_;
};

}  // namespace

std::shared_ptr<const engine::AudioClip> SoundClip(engine::Runtime& runtime, const std::string& name) {
    return runtime.System<SoundClipLibrary>().Get(name);
}

}  // namespace zb
