#pragma once
// The state dump: every object with its flags, transform and registered fields, plus
// sections that modules add (preferences, log, what the simulated services recorded).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace pw {

class GameObject;

// A module's part of the dump, e.g. "prefs" or "audio". Registered once.
void registerDumpSection(const std::string& name, std::function<nlohmann::json()> fn);

nlohmann::json dumpObject(const GameObject* go);
nlohmann::json dumpWorld();

}  // namespace pw
