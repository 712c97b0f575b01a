// Sprite memory: the key per scene and object, the save on switching off and the restore 0.1 s
// of real time after switching on, the garment twins and the body rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/QuillbyCharacters.h"
#include "platform/Engine.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "shell/SaveState.h"
#include "shell/SaveState_dress.h"
#include "shell/SpriteSaver.h"
#include "shell/SpriteSaver_dress.h"

using namespace pw;

namespace {

// Checks how sprite carriers remember their picture across being switched off and on. A carrier,
// an object with an Image and a SaveState or SaveState_dress, writes its sprite name to
// PlayerPrefs when it is switched off. Shortly after switching on, the name is read back and
// resolved through the sprite lists of the saver objects built in SetUp. The tests therefore fill
// the lists and the stored key first, then let enough frames pass. The helper here registers a
// name in SpriteLibrary once and returns the same entry afterwards, so sprites can be compared by
// pointer.
const Sprite* sprite(const std::string& n) {
    if (const Sprite* s = SpriteLibrary::find(n)) return s;
    return SpriteLibrary::add(n, {100, 100}, -1);
}

// Each test starts with an empty engine, closed preferences and a scene called "house", which is
// why stored keys below begin with "house,". Both savers exist before any carrier does.
class SpriteMemory : public ::testing::Test {
protected:
    SpriteSaver* general = nullptr;
    SpriteSaver_dress* dress = nullptr;
    void SetUp() override {
        Engine::get().reset();
        PrefsStore::global().close();
        SceneManager::GetActiveScene().name = "house";
        general = GameObject::Create("SpriteSaver")->AddComponent<SpriteSaver>();
        general->AllSprites = {sprite("body_a"), sprite("body_b"), sprite("body_c"), sprite("body_d"),
                               sprite("body_e"), sprite("red"),    sprite("blue")};
        dress = GameObject::Create("SpriteSaver_dress")->AddComponent<SpriteSaver_dress>();
        // The position in this list is the slot number, and the name repeats it: slot 4 holds
        // "sit4". Tests can thus read the chosen slot from the sprite's name.
        for (int i = 0; i < 29; ++i) dress->Allsittingsprites.push_back(sprite("sit" + std::to_string(i)));
        for (const char* n : {"pic_shirt", "blue_frog", "white_frog", "plain_shirt", "yellow_pink_shirt"})
            dress->AllSprites.push_back(sprite(n));
    }
    void TearDown() override {
        Engine::get().reset();
        PrefsStore::global().close();
    }
    // Turns seconds into whole frames. The added 0.5 rounds to the nearest count, so 0.06 gives 3
    // frames even if the division lands just under 3.
    static void wait(double realSeconds) {
        const int n = static_cast<int>(realSeconds / 0.02 + 0.5);
        Engine::get().runFrames(n, 0.02);
    }
    // The image gets its sprite before T is added, so the component finds a finished object when
    // it wakes. Passing null for `shows` makes an image without a sprite.
    template <class T> static GameObject* carrier(const std::string& name, const char* shows, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent, "RectTransform");
        go->AddComponent<Image>()->sprite = shows ? sprite(shows) : nullptr;
        go->AddComponent<T>();
        return go;
    }
    static std::string shown(GameObject* go) {
        const Sprite* s = go->GetComponent<Image>()->sprite;
        return s ? s->name : "-";
    }
    static std::string stored(const std::string& key) { return PlayerPrefs::GetString(key); }
};

TEST_F(SpriteMemory, TheKeyIsTheSceneAndTheObjectName) {
    struct Case {
        const char* scene;
        const char* object;
        const char* key;
    } cases[] = {
        {"house", "shirt", "house,shirt"},
        {"play room", "body1", "play room,body1"},
        {"hall way", "lamp, big.v2", "hall way,lamp, big.v2"},
        {"it's", "o'clock", "it's,o'clock"},
    };
    for (const Case& c : cases) {
        SceneManager::GetActiveScene().name = c.scene;
        GameObject* go = carrier<SaveState>(c.object, "red");
        // The restore has to be over before the switch-off, because a carrier switched off earlier
        // leaves the stored value alone and the key would stay empty here.
        wait(0.2);
        go->SetActive(false);
        EXPECT_EQ(stored(c.key), "red") << c.key;
        EXPECT_EQ(SaveState::keyFor(go), c.key);
    }
}

TEST_F(SpriteMemory, SavedOnSwitchOffAndBackSoonAfterSwitchOnEvenWithTimeStopped) {
    GameObject* go = carrier<SaveState>("lamp", "red");
    wait(0.2);
    go->SetActive(false);
    go->GetComponent<Image>()->sprite = sprite("blue");  // the place comes back with its default
    // With the time scale at 0, game time stands still, so only a delay counted in real time can
    // still end.
    Time::setTimeScale(0.0f);
    go->SetActive(true);
    // Three frames make 0.06 s, short of the 0.1 s delay. The four frames that follow bring the
    // total to 0.14 s, past it.
    wait(0.06);
    EXPECT_EQ(shown(go), "blue");
    wait(0.08);
    EXPECT_EQ(shown(go), "red");
    Time::setTimeScale(1.0f);
}

TEST_F(SpriteMemory, SwitchedOffBeforeItsRestoreKeepsTheStoredSprite) {
    PlayerPrefs::SetString("house,lamp", "red");
    GameObject* go = carrier<SaveState>("lamp", "blue");
    // Two frames, 0.04 s, end before the restore. The image still shows its default "blue", and
    // saving that now would overwrite the remembered "red".
    wait(0.04);
    go->SetActive(false);
    EXPECT_EQ(stored("house,lamp"), "red");
    go->SetActive(true);
    wait(0.2);
    EXPECT_EQ(shown(go), "red");

    PlayerPrefs::SetString("house,shirt", "blue_frog");
    GameObject* g2 = carrier<SaveState_dress>("shirt", "plain_shirt");
    wait(0.04);
    g2->SetActive(false);
    EXPECT_EQ(stored("house,shirt"), "blue_frog");
}

TEST_F(SpriteMemory, FirstRunChangesNothingAndTheFirstSwitchOffStores) {
    GameObject* go = carrier<SaveState>("lamp", "blue");
    wait(0.2);
    EXPECT_EQ(shown(go), "blue");
    go->SetActive(false);
    EXPECT_EQ(stored("house,lamp"), "blue");
    go->SetActive(true);
    go->GetComponent<Image>()->sprite = nullptr;
    wait(0.2);
    go->SetActive(false);  // no sprite: nothing stored, the earlier value stays
    EXPECT_EQ(stored("house,lamp"), "blue");
}

TEST_F(SpriteMemory, TheSameObjectNameInTwoScenesIsKeptApart) {
    PlayerPrefs::SetString("house,lamp", "red");
    PlayerPrefs::SetString("garden,lamp", "blue");
    // The name is changed before the carrier is made, so its key becomes "garden,lamp". The image
    // starts empty, so "blue" can only come from the store.
    SceneManager::GetActiveScene().name = "garden";
    GameObject* go = carrier<SaveState>("lamp", nullptr);
    wait(0.2);
    EXPECT_EQ(shown(go), "blue");
}

TEST_F(SpriteMemory, EveryGarmentNameSelectsItsSittingTwin) {
    const char* names[] = {"blue_boy_shirt", "blue_brown_shirt", "hood_shirt", "orange_blue_shirt", "pic_shirt",
                           "red_blue_boy_shirt", "white_blue_boy_shirt", "white_tie_shirt", "yellow_red_boy_sshirt",
                           "blue_frog", "check_frog", "orange_frog", "purple_blue_frog", "purple_frog", "red_frog",
                           "blue_frog", "blue_pink_white_frog", "blue_white_frog", "blue_yellow_frog",
                           "pink_blue_frog", "white_frog", "white_orange_frog", "white_pink_frog",
                           "black_n_white_shirt", "black_shirt", "double_shirt", "green_yellow_shirt",
                           "red_blue_shirt", "yellow_pink_shirt"};
    for (int slot = 0; slot < 29; ++slot) {
        // "blue_frog" stands at 9 and at 15. A lookup gives "sit15", so the check against slot
        // number 9 would fail.
        if (slot == 9) continue;  // "blue_frog" again further down: its later row wins
        dress->AllSprites = {sprite(names[slot])};
        // Cleared for each name because a lookup that finds no twin leaves temp1 as it was, and an
        // old twin would hide the miss.
        dress->temp1 = nullptr;
        EXPECT_EQ(dress->GetSprite(names[slot]), dress->AllSprites[0]);
        ASSERT_TRUE(dress->temp1) << names[slot];
        EXPECT_EQ(dress->temp1->name, "sit" + std::to_string(slot)) << names[slot];
    }
    EXPECT_EQ(SpriteSaver_dress::sittingSlot("blue_frog"), 15);
    // The match is case-sensitive, and -1 means that the name has no sitting twin.
    EXPECT_EQ(SpriteSaver_dress::sittingSlot("Blue_frog"), -1);
}

// temp and temp1 behave differently on a miss. "pic_shirt" sets temp1 to "sit4"; "plain_shirt" is
// in the sprite list but has no twin, so temp1 stays. An unknown name sets temp to null, while
// GetSpritesitting still returns the kept twin whatever name it is given.
TEST_F(SpriteMemory, ALookupWithoutTwinKeepsTheLastTwin) {
    dress->GetSprite("pic_shirt");
    EXPECT_EQ(dress->GetSprite("plain_shirt")->name, "plain_shirt");
    EXPECT_EQ(dress->temp1->name, "sit4");
    EXPECT_EQ(dress->GetSprite("nothing"), nullptr);
    EXPECT_EQ(dress->temp, nullptr);
    EXPECT_EQ(dress->GetSpritesitting("ignored")->name, "sit4");
}

class GarmentRestore : public SpriteMemory {
protected:
    // Builds a character and a garment that points to it, then runs past the restore. The garment
    // is kept inactive until its image, component and character link are in place, since switching
    // it on starts the restore. The returned component holds the fields the restore has written.
    QuillbyCharacters* dressUp(const char* tag, const char* storedGarment) {
        GameObject* who = GameObject::Create("Character", nullptr, "RectTransform");
        who->tag = tag;
        who->SetActive(false);  // only its sprite fields matter here
        auto* qc = who->AddComponent<QuillbyCharacters>();
        // A marker value: if it is still there afterwards, the restore did not touch this field.
        qc->myFoldingFrog = sprite("old_frog");
        PlayerPrefs::SetString("house,shirt", storedGarment);
        GameObject* g = GameObject::Create("shirt", nullptr, "RectTransform");
        g->SetActive(false);
        g->AddComponent<Image>()->sprite = sprite("plain_shirt");
        g->AddComponent<SaveState_dress>()->character = who;
        g->SetActive(true);
        wait(0.2);
        return qc;
    }
};

// The stored "blue_frog" goes to the standing and folding fields, and its twin "sit15" to the
// sitting ones. The folded frock alone depends on the tag: "Girl" and "Female" receive it, "Boy"
// and "Male" keep "old_frog".
TEST_F(GarmentRestore, TheGarmentGoesIntoEveryStandingFieldAndTheTwinIntoTheSittingOnes) {
    struct Case {
        const char* tag;
        bool frockFolded;
    } cases[] = {{"Girl", true}, {"Female", true}, {"Boy", false}, {"Male", false}};
    for (const Case& c : cases) {
        QuillbyCharacters* qc = dressUp(c.tag, "blue_frog");
        const Sprite* g = SpriteLibrary::find("blue_frog");
        for (const Sprite* f : {qc->normalShirts, qc->holdingShirts, qc->normalPant, qc->normalFrog,
                                qc->normalFrogHolding, qc->myFoldingShirt, qc->myFoldingPant})
            EXPECT_EQ(f, g) << c.tag;
        for (const Sprite* f : {qc->sittingPant, qc->sittingFrog, qc->sittingFrogHolding})
            EXPECT_EQ(f, SpriteLibrary::find("sit15")) << c.tag;
        EXPECT_FALSE(qc->inPanel);
        EXPECT_EQ(qc->myFoldingFrog->name, c.frockFolded ? "blue_frog" : "old_frog") << c.tag;
        // Saver is static and shared by the garments, so it is checked by its object's name and
        // not against one particular instance.
        EXPECT_EQ(SaveState_dress::Saver->gameObject()->name, "shirt");
    }
}

// The child below the body takes the character's sittingFrog only for certain pairs of object name
// and sprite. The plain rows always show "blue" and vary the stored sprite; the dress rows always
// store "pic_shirt" and vary the sprite shown beforehand. So "body2" stays unchanged in the plain
// variant with "body_a" stored, yet changes in the dress variant when it shows "body_e".
TEST_F(SpriteMemory, BodyRulesDifferBetweenTheTwoVariants) {
    struct Case {
        const char* object;
        bool dressVariant;
        const char* shows;    // before the restore
        const char* storedAs;
        bool childChanged;
    } cases[] = {
        {"body1", false, "blue", "body_a", true},   {"body2", false, "blue", "body_a", false},
        {"body13", false, "blue", "body_d", true},  {"body1", false, "blue", "red", false},
        {"body2", true, "body_e", "pic_shirt", true}, {"body7", true, "body_d", "pic_shirt", true},
        {"body8", true, "body_e", "pic_shirt", false}, {"body1", true, "red", "pic_shirt", false},
    };
    for (const Case& c : cases) {
        GameObject* who = GameObject::Create("Character", nullptr, "RectTransform");
        // The root stays inactive while the tree Character, Body, body object, legs is put
        // together. Activating it at the end wakes the body component with its parents and child
        // already present.
        who->SetActive(false);
        who->AddComponent<QuillbyCharacters>()->sittingFrog = sprite("sitting_frog");
        GameObject* part = GameObject::Create("Body", who->transform(), "RectTransform");
        PlayerPrefs::SetString(std::string("house,") + c.object, c.storedAs);
        GameObject* body = GameObject::Create(c.object, part->transform(), "RectTransform");
        body->AddComponent<Image>()->sprite = sprite(c.shows);
        GameObject* child = GameObject::Create("legs", body->transform(), "RectTransform");
        child->AddComponent<Image>()->sprite = sprite("legs");
        if (c.dressVariant)
            body->AddComponent<SaveState_dress>();
        else
            body->AddComponent<SaveState>();
        who->SetActive(true);
        wait(0.2);
        EXPECT_EQ(shown(child), c.childChanged ? "sitting_frog" : "legs")
            << c.object << (c.dressVariant ? " dress" : " plain") << " " << c.shows;
        // The frame lets the old character go before the next row stores its value. "body1" occurs
        // in three rows under the same key, so a leftover body could disturb the next one.
        Destroy(who);
        Engine::get().runFrame(0.02);
    }
}

}  // namespace
