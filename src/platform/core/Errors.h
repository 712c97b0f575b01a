#pragma once
// Engine faults. Every call from the engine into game code catches these (and any
// std::exception), logs them with the component and callback, and goes on.
#include <stdexcept>
#include <string>

namespace pw {

struct NullRef : std::runtime_error {
    explicit NullRef(const std::string& what = "null reference") : std::runtime_error(what) {}
};

struct IndexOutOfRange : std::out_of_range {
    explicit IndexOutOfRange(const std::string& what = "index out of range") : std::out_of_range(what) {}
};

// Bad scene or template data: the message names the file and the JSON path.
struct SceneError : std::runtime_error {
    explicit SceneError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace pw
