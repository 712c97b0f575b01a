#pragma once
// Engine-internal: one full-screen ad as the user's scripted action plays it out.
#include <functional>
#include <string>

#include "platform/services/ServiceSettings.h"

namespace pw::services {

enum class AdStep { Open, Reward, Close, Skip, Fail };

// `user` is "watch", "close", "skip" or "fail". Each step reaches `emit` on a later frame:
// watch: Open, then Reward and Close `seconds` later (the order and the gap from the script);
// close / skip: Open, then Close / Skip half-way; fail: Fail alone. The window's close button
// ends the ad at once as Close (no reward unless it had come already).
void playAd(const std::string& label, const std::string& user, const AdNetworkScript& script, double seconds,
            std::function<void(AdStep)> emit, const std::string& what);

// Turns a word of the fill list into a load answer after the script's load time.
void answerLoad(const AdNetworkScript& script, const std::string& fill, std::function<void(bool filled, const std::string& why)> done,
                const std::string& what);

}  // namespace pw::services
