/*
 * Names, classifies and prints the argument of a call by name. The switches use the variant's
 * index, so the case numbers must follow the order of the alternatives in Value.
 */
#include "platform/core/Value.h"

namespace pw {

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "none";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
        case ArgKind::Bool: return "bool";
        case ArgKind::Object: return "object";
    }
    // Reached only by a number cast to ArgKind that matches no enumerator.
    return "?";
}

ArgKind valueKind(const Value& v) {
    switch (v.index()) {
        case 1: return ArgKind::Int;
        case 2: return ArgKind::Float;
        case 3: return ArgKind::String;
        case 4: return ArgKind::Bool;
        case 5: return ArgKind::Object;
        default: return ArgKind::None;
    }
}

std::string valueToString(const Value& v) {
    switch (v.index()) {
        case 1: return std::to_string(std::get<int>(v));
        // std::to_string prints six decimals, so 0.5 becomes 0.500000.
        case 2: return std::to_string(std::get<float>(v));
        // Quotes inside the string are not escaped.
        case 3: return "\"" + std::get<std::string>(v) + "\"";
        case 4: return std::get<bool>(v) ? "true" : "false";
        case 5: {
            // The handle is resolved at print time; an empty result prints null.
            Object* o = std::get<Handle<Object>>(v).get();
            return o ? o->describe() : "null";
        }
        default: return "";
    }
}

}  // namespace pw
