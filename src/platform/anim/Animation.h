#pragma once
// The simple clip player: a list of clips, one default, played by name with their own wrap modes.
//
// Scene data: "clips" (names or inline clips), "clip" (the default; added to the list if missing),
// "playAutomatically" (plays the default clip at Start).
//
// Play on a clip that is already playing does not rewind it. A Play made in the frame the object is
// deactivated is dropped; one made on a later frame while it is inactive plays once it is back.
#include <string>
#include <vector>

#include "platform/anim/AnimBinding.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace pw {

class Animation : public Component {
public:
    std::vector<ClipRef> clips;
    ClipRef clip;
    bool playAutomatically = true;

    bool Play();                         // the default clip; false if there is none
    bool Play(const std::string& name);  // stops the others; false on an unknown name
    void Stop();                         // stops and rewinds everything
    void Stop(const std::string& name);
    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;

    // The default clip by name ("DoorOpen"); false when no clip has that name.
    bool setClip(const std::string& name);
    const std::string& clipName() const { return clip.name; }
    // Adds a clip under a name (replacing one of that name).
    void AddClip(std::shared_ptr<const AnimationClip> c, const std::string& name);
    int GetClipCount() const { return int(clips.size()); }
    WrapMode wrapModeOf(const std::string& name) const;
    void SetWrapMode(const std::string& name, WrapMode mode);
    float GetTime(const std::string& name) const;  // seconds into the clip's playback

    // Looks up the animated children and components again (after adding some at run time).
    void Rebind() { targetsReady_ = false; }
    // One update by dt seconds (the engine calls it at the animation step; benchmarks too).
    void Evaluate(float dt);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // By name from scene data and buttons: "" plays the default clip.
    void PlayNamed(const std::string& name) {
        if (name.empty()) Play();
        else Play(name);
    }
    void StopAll() { Stop(); }

private:
    struct ClipState {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        WrapMode wrap = WrapMode::Once;
        bool playing = false;
        bool entered = false;
        double time = 0;
        int playFrame = -1;
    };
    void syncStates();
    ClipState* find(const std::string& name);
    const ClipState* find(const std::string& name) const;
    void start(ClipState& s);

    std::vector<ClipState> states_;
    AnimTargets targets_;
    bool targetsReady_ = false;
    int deactivatedFrame_ = -1;
    std::vector<const AnimEvent*> events_;
};

}  // namespace pw
