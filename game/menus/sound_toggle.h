#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "toolkit/audio/audio_channel.h"
#include "toolkit/audio/audio_manager.h"

namespace StorageYard::Menus {

// The home overlay's two sound switches: the music, and the sound effects together with the
// interface sounds. Each shows a bar over its icon while its sound is off. The settings are the
// audio manager's, so they hold across runs.
class SoundToggle : public engine::Component {
public:
    engine::Ref<engine::Button> musicButton;
    engine::Ref<engine::SceneObject> musicOff;  // shown while the music is off
    engine::Ref<engine::Button> soundButton;
    engine::Ref<engine::SceneObject> soundOff;  // shown while the effects are off

    void ToggleMusic();
    void ToggleSound();

    static void Reflect(engine::TypeBuilder<SoundToggle>& t);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Refresh();
    void OnChannelChanged(DrovaneTools::Audio::AudioChannel) { Refresh(); }

    engine::Ref<DrovaneTools::Audio::AudioManager> audio_;
};

}  // namespace StorageYard::Menus
