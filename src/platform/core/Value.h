#pragma once
// The one argument of a call by name: none, int, float, string, bool or an object.
#include <string>
#include <variant>

#include "platform/core/Object.h"

namespace pw {

using Value = std::variant<std::monostate, int, float, std::string, bool, Handle<Object>>;

enum class ArgKind { None, Int, Float, String, Bool, Object };

const char* argKindName(ArgKind k);
ArgKind valueKind(const Value& v);
std::string valueToString(const Value& v);

}  // namespace pw
