#pragma once

#include <nlohmann/json.hpp>

namespace platform {

// The dynamic value of every plain object: event data, game data, device
// records and the wire. Insertion order is kept because the JSON text of a
// request is signed.
using Value = nlohmann::ordered_json;

}  // namespace platform
