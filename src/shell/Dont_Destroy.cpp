/*
 * Because the object outlives its scenes, every frame looks up the particles and the camera again
 * and then scales the first three children by the active scene's build index. Playing is a
 * separate path: play logs the object it holds, and w8 starts the effect after a short delay.
 */
#include "shell/Dont_Destroy.h"

#include "platform/core/Registry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Canvas.h"

namespace pw {

// No check for an earlier copy: a scene loaded twice keeps two canvases.
void Dont_Destroy::Start() { DontDestroyOnLoad(gameObject()); }

void Dont_Destroy::Update() {
    // Replaced only when one is found, so a frame without such an object does not clear the
    // handle.
    if (GameObject* p = GameObject::Find("particles")) particles = p;

    if (GameObject* camObject = GameObject::FindWithTag("MainCamera")) {
        cam = camObject->GetComponent<Camera>();
        if (Canvas* canvas = GetComponent<Canvas>()) {
            canvas->worldCamera = cam;
        } else if (!warnedCanvas_) {
            // Update runs every frame, so the flag limits the warning to one.
            warnedCanvas_ = true;
            Log::warning("Dont_Destroy on '" + name() + "': no canvas to bind to the main camera");
        }
    }

    const int buildIndex = SceneManager::GetActiveScene().buildIndex;
    // The children then keep the scale the last listed scene gave them.
    if (buildIndex < 0) return;  // a scene outside the build list
    // Index 0 or 1 scales all three to zero; from index 2 on they get 0.6, 0.6 and 0.8 in x and y.
    const bool hidden = buildIndex <= 1;
    const Vec3 scales[3] = {hidden ? Vec3{0, 0, 0} : Vec3{0.6f, 0.6f, 0},
                            hidden ? Vec3{0, 0, 0} : Vec3{0.6f, 0.6f, 0},
                            hidden ? Vec3{0, 0, 0} : Vec3{0.8f, 0.8f, 0}};
    Transform* tr = transform();
    const int n = tr->childCount();
    if (n < 3 && !warnedChildren_) {
        warnedChildren_ = true;
        Log::warning("Dont_Destroy on '" + name() + "': expects three children, has " + std::to_string(n));
    }
    // The second bound lets a canvas with fewer children scale those it has.
    for (int i = 0; i < 3 && i < n; ++i) tr->GetChild(i)->setLocalScale(scales[i]);
}

void Dont_Destroy::play() {
    GameObject* p = particles.get();
    Debug::Log(p ? p->name : std::string("null"));
    // w8 resolves the handle again, because the object may be destroyed during these 0.3 s.
    Invoke("w8", 0.3f);
}

void Dont_Destroy::w8() {
    GameObject* p = particles.get();
    ParticleSystem* ps = p ? p->GetComponent<ParticleSystem>() : nullptr;
    if (!ps) {
        Log::warning("Dont_Destroy on '" + name() + "': no particles to play");
        return;
    }
    ps->Play();
}

PW_REGISTER(Dont_Destroy) {
    t.field("cam", &Dont_Destroy::cam)
        .field("particles", &Dont_Destroy::particles)
        .method("play", &Dont_Destroy::play)
        .method("w8", &Dont_Destroy::w8);
}

}  // namespace pw
