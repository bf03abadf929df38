/*
 * Builds the server's content from one or two JSON files. The shipped file is read first and must
 * hold each of KEYS; the override's top-level keys then replace its values, and the pay table is
 * checked last, on the merged result. Each step that fails leaves its reason in `error` and ends
 * the load with nullopt.
 */
#include "ServerContent.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "core/utils/ValueConvert.h"

namespace dromly::server {

namespace {

using platform::Value;

// Every key the rules read; a shipped file without one is not the server's.
const char* const KEYS[] = {"newPlayer",      "freeLifeTime",   "endGameSecondsPerLevel",
                            "dailyBonus",     "products",       "ads",
                            "autoPop",        "config",         "placements",
                            "crossPromotion", "socialAccounts", "tutorialBoosters"};

std::optional<Value> readObject(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the content file " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text comes back as a discarded value instead of
    // throwing, so both kinds of bad file end in the same message.
    Value content = Value::parse(text.str(), nullptr, false);
    if (content.is_discarded() || !content.is_object()) {
        error = "the content file " + path + " is not one JSON object";
        return std::nullopt;
    }
    return content;
}

// The device takes the first row of an id, the draw any row: two rows of
// one id would show one prize and pay another.
std::optional<std::string> payTableFault(const Value& content) {
    // The const lookup needs the key to exist; `load` has checked KEYS before any content gets
    // here.
    const Value& bonus = content["dailyBonus"];
    const Value& table = bonus.is_object() && bonus.contains("config") && bonus["config"].is_object()
                             ? bonus["config"].value("payTable", Value())
                             : Value();
    // Content without a pay table passes: this check is about the rows, not about the table being
    // there.
    if (!table.is_array())
        return std::nullopt;
    std::set<double> ids;
    for (const Value& row : table) {
        // Ids are compared as numbers, so rows with 1 and 1.0 count as the same id. Zero is
        // refused along with anything that gives no finite number.
        const double id = ValueConvert::toNumber(row.is_object() ? row.value("id", Value()) : Value());
        if (!std::isfinite(id) || id == 0)
            return "a daily bonus pay-table row has no numeric id: " + row.dump();
        if (!ids.insert(id).second)
            return "the daily bonus pay table has the id " + row["id"].dump() + " twice";
    }
    return std::nullopt;
}

std::optional<Value> checked(std::optional<Value> content, std::string& error) {
    if (!content)
        return content;
    if (std::optional<std::string> fault = payTableFault(*content)) {
        error = *fault;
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
        return checked(std::move(content), error);
    std::optional<Value> replacing = readObject(overridePath, error);
    if (!replacing)
        return std::nullopt;
    // Replacement is not a deep merge: an override with "dailyBonus" must bring that whole object,
    // since nothing of the shipped one is kept under the key.
    for (const auto& [key, value] : replacing->items()) {
        // A key the server does not know, or one of another kind, would be
        // content the rules never read or cannot read.
        if (!content->contains(key)) {
            error = "the content file " + overridePath + " has the unknown key \"" + key + "\"";
            return std::nullopt;
        }
        // Integers and floating-point numbers are different types to the JSON library, so any
        // number may stand for any other: 2.5 can replace a shipped 2, but "2" cannot.
        if (value.type() != (*content)[key].type() && !(value.is_number() && (*content)[key].is_number())) {
            error = "in the content file " + overridePath + ", \"" + key +
                    "\" must be of the shipped kind (" + (*content)[key].type_name() + "), not " +
                    value.type_name();
            return std::nullopt;
        }
        (*content)[key] = value;
    }
    return checked(std::move(content), error);
}

}  // namespace dromly::server
