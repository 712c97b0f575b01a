#pragma once
// The settings panel's two volume sliders: once a slider has moved, its source's volume follows the
// slider's value every 0.1 s while the panel is shown. The volumes are not stored; they last as long
// as the sources do (the music object is kept for the whole run).
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"

namespace pw {

template <class T> class TypeBuilder;

class sound_Settings : public Component {
public:
    Handle<AudioSource> bg_music;
    Handle<AudioSource> soundmanager;
    Handle<Slider> musicslider;
    Handle<Slider> soundslider;

    void Start() override;

    // Bound to the sliders' value-changed events; a routine already running is left alone.
    void bgmusic_controller();
    void sound_controller();

    bool musicFollowing() const { return musicRoutine_.running(); }
    bool soundFollowing() const { return soundRoutine_.running(); }

    static void reflect(TypeBuilder<sound_Settings>& t);

private:
    Routine follow(int which);  // 0 the music, 1 the sounds
    RoutineHandle musicRoutine_;
    RoutineHandle soundRoutine_;
    bool warnedSlider_[2] = {false, false};
};

}  // namespace pw
