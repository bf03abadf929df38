#include "ServerContent.h"

#include <fstream>
#include <sstream>

namespace dromly::server {

namespace {

using platform::Value;

// Every key the rules read; a shipped file without one is not the server's.
const char* const KEYS[] = {
    "newPlayer", "freeLifeTime", "endGameSecondsPerLevel", "dailyBonus", "products", "ads", "autoPop",
    "config",    "placements",   "crossPromotion"};

std::optional<Value> readObject(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the content file " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    Value content = Value::parse(text.str(), nullptr, false);
    if (content.is_discarded() || !content.is_object()) {
        error = "the content file " + path + " is not one JSON object";
        return std::nullopt;
    }
    return content;
}

}  // namespace

std::optional<Value> ServerContent::load(const std::string& shippedPath, const std::string& overridePath,
                                         std::string& error) {
    std::optional<Value> content = readObject(shippedPath, error);
    if (!content)
        return std::nullopt;
    for (const char* key : KEYS) {
        if (!content->contains(key)) {
            error = "the content file " + shippedPath + " has no \"" + key + "\"";
            return std::nullopt;
        }
    }
    if (overridePath.empty())
        return content;
    std::optional<Value> replacing = readObject(overridePath, error);
    if (!replacing)
        return std::nullopt;
    for (const auto& [key, value] : replacing->items()) {
        // A key the server does not know, or one of another kind, would be
        // content the rules never read or cannot read.
        if (!content->contains(key)) {
            error = "the content file " + overridePath + " has the unknown key \"" + key + "\"";
            return std::nullopt;
        }
        if (value.type() != (*content)[key].type() && !(value.is_number() && (*content)[key].is_number())) {
            error = "in the content file " + overridePath + ", \"" + key +
                    "\" must be of the shipped kind (" + (*content)[key].type_name() + "), not " +
                    value.type_name();
            return std::nullopt;
        }
        (*content)[key] = value;
    }
    return content;
}

}  // namespace dromly::server
