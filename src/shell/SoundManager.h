#pragma once
// The one-shot sound player kept for the whole run: one audio source, so every new sound cuts
// off the one playing. Sounds are chosen by a fixed number (1..48) or drawn from a named group.
#include <vector>

#include "platform/Engine.h"
#include "platform/audio/AudioField.h"

namespace pw {

class AudioSource;

class SoundManager : public Component {
public:
    static Handle<SoundManager> Instance;

    std::vector<AudioClipRef> clickSound;
    std::vector<AudioClipRef> PianoClickes;
    std::vector<AudioClipRef> Numbers;
    std::vector<AudioClipRef> BabySounds;
    std::vector<AudioClipRef> BabyLaughing;
    std::vector<AudioClipRef> DragonsRoar;
    std::vector<AudioClipRef> particleSounds;
    std::vector<AudioClipRef> Robot;
    std::vector<AudioClipRef> Abc;
    std::vector<AudioClipRef> Bird;
    std::vector<AudioClipRef> Cartoon;
    std::vector<AudioClipRef> _light;

    AudioClipRef TelePhone, printer, Lamp, CoffeePour, flush, Cabin, Curtain, Door, Drink, Eat, VacumeCleaner,
        Token, SelectItem, paintingSound, TissueOut, TvClicked, Horse, trainHorn, Ouch, Toy, ToyFrog,
        WaterDropSound, BedToys, Celebration, LiftDoor, Ball1, Ball2, CoconutFalling, SandInBucket,
        SandOutFromBucket, BeachCrap, Octopus, Umberallah, EgyptAnimal, CampOpening, AirPump, FishingRod,
        EggCrack, EggBroken, WallBell, PhotoClick, CashMachineBtn, MachineSound, noCash, noCashAvailable,
        takeYourCash, OvenMachine, OvenBtn;

    void Awake() override;
    void Start() override;

    void PlayObjectsSounds(int ObjIndex);
    void playClick();
    void playParticleSound();
    void PlayBabySounds();
    void PlayLaughSounds();
    void PlayDragonRoar();
    void PlayRobot();
    void PlayBirds();
    void PlayCartoon();
    void PlayLightBtnClicked();
    void PlayPiano();
    void NumbersClicked(int number);
    void playAbc(int number);
    void StopSound();

    // The clip field that PlayObjectsSounds plays for a number; null outside 1..48.
    AudioClipRef SoundManager::*objectSound(int number) const;
    int pianoIndex() const { return tempPianoIndex; }
    int lastRandomIndex() const { return tempNumber; }
    AudioSource* source() const { return Controller.get(); }

private:
    Handle<AudioSource> Controller;
    int tempPianoIndex = 0;
    int tempNumber = 0;

    void play(const AudioClipRef& clip);
    // A random entry of `list`; -1 for an empty list.
    int playRandom(const std::vector<AudioClipRef>& list);
};

}  // namespace pw
