/*
 * Plays sounds for the rest of the game through a single audio source. Awake keeps the first
 * instance across scene loads and destroys later copies, and Start finds the source. The public
 * players pick a clip by number, by chance or in turn, and hand it to play, which swaps the
 * source's clip and starts it. Bad numbers, empty groups and a missing source end quietly without
 * a sound.
 */
#include "shell/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"

namespace pw {

Handle<SoundManager> SoundManager::Instance;

namespace {
// Callers across the game pass these numbers; the order is not the order of the fields.
using Clip = AudioClipRef SoundManager::*;
// Entry n - 1 belongs to number n: 1 is TelePhone, 2 is Lamp, 48 is OvenBtn. Moving a row changes
// what existing callers hear, and a new row needs the array size and the limit in objectSound
// raised together. The rows are member pointers, so the clip is read from the instance at the time
// of playing.
const Clip kObjectSounds[48] = {
    &SoundManager::TelePhone,      &SoundManager::Lamp,           &SoundManager::printer,
    &SoundManager::CoconutFalling, &SoundManager::CoffeePour,     &SoundManager::SandInBucket,
    &SoundManager::SandOutFromBucket, &SoundManager::BeachCrap,   &SoundManager::flush,
    &SoundManager::Cabin,          &SoundManager::Ball1,          &SoundManager::Ball2,
    &SoundManager::Curtain,        &SoundManager::Eat,            &SoundManager::Drink,
    &SoundManager::Door,           &SoundManager::Octopus,        &SoundManager::Umberallah,
    &SoundManager::EgyptAnimal,    &SoundManager::VacumeCleaner,  &SoundManager::Token,
    &SoundManager::SelectItem,     &SoundManager::paintingSound,  &SoundManager::TissueOut,
    &SoundManager::TvClicked,      &SoundManager::Horse,          &SoundManager::trainHorn,
    &SoundManager::Ouch,           &SoundManager::Toy,            &SoundManager::ToyFrog,
    &SoundManager::WaterDropSound, &SoundManager::BedToys,        &SoundManager::Celebration,
    &SoundManager::LiftDoor,       &SoundManager::CampOpening,    &SoundManager::AirPump,
    &SoundManager::FishingRod,     &SoundManager::EggCrack,       &SoundManager::EggBroken,
    &SoundManager::WallBell,       &SoundManager::PhotoClick,     &SoundManager::CashMachineBtn,
    &SoundManager::MachineSound,   &SoundManager::noCash,         &SoundManager::noCashAvailable,
    &SoundManager::takeYourCash,   &SoundManager::OvenMachine,    &SoundManager::OvenBtn,
};
}  // namespace

void SoundManager::Awake() {
    // A scene that brings its own SoundManager gets here when it is loaded again or after another
    // such scene.
    if (Instance && Instance.get() != this) {
        // The first player keeps playing; this copy never runs.
        Destroy(gameObject());
        // Returning now leaves Instance on the first player and keeps this copy from being carried
        // across scenes.
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void SoundManager::Start() {
    // Until this has run Controller is empty, and every play call before it is silent.
    Controller = GetComponent<AudioSource>();
    if (!Controller) Log::warning("SoundManager on '" + name() + "': no audio source; sounds stay silent");
}

AudioClipRef SoundManager::*SoundManager::objectSound(int number) const {
    // Numbers start at 1, the table at 0. For 0 or 49 the result is null, and PlayObjectsSounds
    // then leaves the current sound alone.
    if (number < 1 || number > 48) return nullptr;
    return kObjectSounds[number - 1];
}

void SoundManager::play(const AudioClipRef& clip) {
    AudioSource* src = Controller.get();
    if (!src) return;
    // The one source holds one clip, so replacing it is what cuts off the previous sound.
    src->setClip(clip);
    src->Play();
}

int SoundManager::playRandom(const std::vector<AudioClipRef>& list) {
    // Also -1 when there is no source, so callers record an index only for a sound that was really
    // started. The empty check has to come before the draw, which would have no valid index to
    // give.
    if (list.empty() || !Controller) return -1;
    // The upper bound is exclusive: a list of three gives 0, 1 or 2.
    const int i = Random::Range(0, static_cast<int>(list.size()));
    play(list[i]);
    return i;
}

void SoundManager::PlayObjectsSounds(int ObjIndex) {
    if (Clip c = objectSound(ObjIndex)) play(this->*c);
}

// These two drop the index, so tempNumber keeps the value from the last recorded group.
void SoundManager::playClick() { playRandom(clickSound); }
void SoundManager::playParticleSound() { playRandom(particleSounds); }

// Defines one player method for a group. The index is stored only when something was played; -1
// never reaches tempNumber.
#define PW_RECORDED_PLAYER(Fn, List)          \
    void SoundManager::Fn() {                 \
        const int i = playRandom(List);       \
        if (i >= 0) tempNumber = i;           \
    }
// All these groups write the same tempNumber, so it tells the position of the last draw but not
// which group it came from.
PW_RECORDED_PLAYER(PlayBabySounds, BabySounds)
PW_RECORDED_PLAYER(PlayLaughSounds, BabyLaughing)
PW_RECORDED_PLAYER(PlayDragonRoar, DragonsRoar)
PW_RECORDED_PLAYER(PlayRobot, Robot)
PW_RECORDED_PLAYER(PlayBirds, Bird)
PW_RECORDED_PLAYER(PlayCartoon, Cartoon)
PW_RECORDED_PLAYER(PlayLightBtnClicked, _light)
#undef PW_RECORDED_PLAYER

void SoundManager::PlayPiano() {
    // Plays the keys in list order instead of at random, one step for each call.
    if (PianoClickes.empty() || !Controller) return;
    // Brings the index back into range if the list has become shorter since the last call.
    if (tempPianoIndex < 0 || tempPianoIndex >= static_cast<int>(PianoClickes.size())) tempPianoIndex = 0;
    play(PianoClickes[tempPianoIndex]);
    // With three clips the calls play 0, 1, 2 and then 0 again.
    tempPianoIndex = (tempPianoIndex + 1) % static_cast<int>(PianoClickes.size());
}

void SoundManager::NumbersClicked(int number) {
    // Counted from 1, so number 1 plays Numbers[0]; playAbc below counts from 0, and its number is
    // the index itself.
    if (number < 1 || number > static_cast<int>(Numbers.size())) return;
    play(Numbers[number - 1]);
}

void SoundManager::playAbc(int number) {
    if (number < 0 || number >= static_cast<int>(Abc.size())) return;
    play(Abc[number]);
}

void SoundManager::StopSound() {
    AudioSource* src = Controller.get();
    if (!src) return;
    src->Stop();
    // Dropping the clip as well leaves the source with nothing to replay until play sets a new
    // one.
    src->setClip(nullptr);
}

PW_REGISTER(SoundManager) {
    t.field("clickSound", &SoundManager::clickSound)
        .field("PianoClickes", &SoundManager::PianoClickes)
        .field("Numbers", &SoundManager::Numbers)
        .field("BabySounds", &SoundManager::BabySounds)
        .field("BabyLaughing", &SoundManager::BabyLaughing)
        .field("DragonsRoar", &SoundManager::DragonsRoar)
        .field("particleSounds", &SoundManager::particleSounds)
        .field("Robot", &SoundManager::Robot)
        .field("Abc", &SoundManager::Abc)
        .field("Bird", &SoundManager::Bird)
        .field("Cartoon", &SoundManager::Cartoon)
        .field("_light", &SoundManager::_light);
// The registered name is the member's own spelling, so renaming a clip member also renames its
// field here.
#define PW_CLIP(n) t.field(#n, &SoundManager::n);
    PW_CLIP(TelePhone) PW_CLIP(printer) PW_CLIP(Lamp) PW_CLIP(CoffeePour) PW_CLIP(flush) PW_CLIP(Cabin)
    PW_CLIP(Curtain) PW_CLIP(Door) PW_CLIP(Drink) PW_CLIP(Eat) PW_CLIP(VacumeCleaner) PW_CLIP(Token)
    PW_CLIP(SelectItem) PW_CLIP(paintingSound) PW_CLIP(TissueOut) PW_CLIP(TvClicked) PW_CLIP(Horse)
    PW_CLIP(trainHorn) PW_CLIP(Ouch) PW_CLIP(Toy) PW_CLIP(ToyFrog) PW_CLIP(WaterDropSound) PW_CLIP(BedToys)
    PW_CLIP(Celebration) PW_CLIP(LiftDoor) PW_CLIP(Ball1) PW_CLIP(Ball2) PW_CLIP(CoconutFalling)
    PW_CLIP(SandInBucket) PW_CLIP(SandOutFromBucket) PW_CLIP(BeachCrap) PW_CLIP(Octopus) PW_CLIP(Umberallah)
    PW_CLIP(EgyptAnimal) PW_CLIP(CampOpening) PW_CLIP(AirPump) PW_CLIP(FishingRod) PW_CLIP(EggCrack)
    PW_CLIP(EggBroken) PW_CLIP(WallBell) PW_CLIP(PhotoClick) PW_CLIP(CashMachineBtn) PW_CLIP(MachineSound)
    PW_CLIP(noCash) PW_CLIP(noCashAvailable) PW_CLIP(takeYourCash) PW_CLIP(OvenMachine) PW_CLIP(OvenBtn)
#undef PW_CLIP
    t.method("PlayObjectsSounds", &SoundManager::PlayObjectsSounds)
        .method("playClick", &SoundManager::playClick)
        .method("playParticleSound", &SoundManager::playParticleSound)
        .method("PlayBabySounds", &SoundManager::PlayBabySounds)
        .method("PlayLaughSounds", &SoundManager::PlayLaughSounds)
        .method("PlayDragonRoar", &SoundManager::PlayDragonRoar)
        .method("PlayRobot", &SoundManager::PlayRobot)
        .method("PlayBirds", &SoundManager::PlayBirds)
        .method("PlayCartoon", &SoundManager::PlayCartoon)
        .method("PlayLightBtnClicked", &SoundManager::PlayLightBtnClicked)
        .method("PlayPiano", &SoundManager::PlayPiano)
        .method("NumbersClicked", &SoundManager::NumbersClicked)
        .method("playAbc", &SoundManager::playAbc)
        .method("StopSound", &SoundManager::StopSound);
    // Instance is shared by all copies; the other three are private and are read through the
    // accessors.
    t.state("Instance", [](const SoundManager&) { return WriteCtx{}.ref(SoundManager::Instance.get()); })
        .state("Controller", [](const SoundManager& s) { return WriteCtx{}.ref(s.source()); })
        .state("tempPianoIndex", [](const SoundManager& s) { return s.pianoIndex(); })
        .state("tempNumber", [](const SoundManager& s) { return s.lastRandomIndex(); });
}

}  // namespace pw
