#include "shell/HeartClickedScript.h"

#include "platform/core/Registry.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace pw {

void HeartClickedScript::HeartClicked() {
    PlayerPrefs::SetInt("Coins", PlayerPrefs::GetInt("Coins") + 1);
    Debug::Log("you need To  UpdateTextBox Value");
    GameObject* bg = GameObject::Find("HeartBg");
    Transform* label = bg && bg->transform()->childCount() > 0 ? bg->transform()->GetChild(0) : nullptr;
    if (Text* text = label ? label->gameObject()->GetComponent<Text>() : nullptr)
        text->text = std::to_string(PlayerPrefs::GetInt("Coins"));
    else
        Log::warning("HeartClickedScript on '" + name() + "': no \"HeartBg\" with a text on child 0 to show the coins");
    // The coin is counted either way, so the heart goes either way: it must not count twice.
    Destroy(gameObject());
}

PW_REGISTER(HeartClickedScript) { t.method("HeartClicked", &HeartClickedScript::HeartClicked); }

}  // namespace pw
