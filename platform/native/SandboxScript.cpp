/*
 * Reads a JSON script and applies it to the desktop's sandbox services. A table built by
 * servicesOf() gives each service its setters and operation names; apply() matches the script's
 * keys against it, and applyService() runs the settings first and queues the steps last. Unknown
 * keys are logged and skipped, while a value of the wrong shape stops the run with a reason in the
 * error text. What was applied before that point stays applied.
 */
#include "platform/native/SandboxScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/native/DesktopNativeServices.h"

namespace platform {

namespace {

using Step = SandboxService::Step;
// Takes one setting's value; false when it has the wrong shape.
using Setting = std::function<bool(const Value&)>;

// One service of the script: its sandbox, the operations it scripts and its
// settings, applied in this order whatever the file's order (the account
// before signing in with it).
struct Service {
    // The service's key at the top level of the script, also used as the prefix of its error
    // paths.
    std::string key;
    // Not owned: it points into the DesktopNativeServices the table was built from.
    SandboxService* sandbox;
    // The names accepted under "steps"; others are logged and skipped.
    std::vector<std::string> operations;
    std::vector<std::pair<std::string, Setting>> settings;
    std::string shapes;  // the settings' shapes, for the reason of a wrong one
};

// Wraps a setter so that it runs only for a JSON boolean; 0, 1 or "true" are refused and leave the
// service as it was.
Setting flag(std::function<void(bool)> set) {
    return [set = std::move(set)](const Value& value) {
        if (!value.is_boolean())
            return false;
        set(value.get<bool>());
        return true;
    };
}

Setting milliseconds(std::function<void(double)> set) {
    return [set = std::move(set)](const Value& value) {
        // Zero is accepted. The type test has to come first, because get<double>() throws on a
        // value that is not a number.
        if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0)
            return false;
        set(value.get<double>());
        return true;
    };
}

Setting text(std::function<void(const std::string&)> set) {
    return [set = std::move(set)](const Value& value) {
        if (!value.is_string())
            return false;
        set(value.get<std::string>());
        return true;
    };
}

// A key that is present must hold text even when it is optional: a numeric "title" fails, a
// missing one passes.
bool isText(const Value& object, const char* key, bool required) {
    return object.contains(key) ? object[key].is_string() : !required;
}

// The amount of a price text ("$4.99", "4,99 €"), as a store gives it beside the text.
double amountOf(const std::string& price) {
    // Currency signs before the first digit are skipped, and strtod stops at whatever follows the
    // number. "4,99 €" becomes "4.99 €" and gives 4.99; a text without digits leaves an empty
    // number and gives 0.
    auto first = std::find_if(price.begin(), price.end(), [](char c) { return c >= '0' && c <= '9'; });
    std::string number(first, price.end());
    std::replace(number.begin(), number.end(), ',', '.');
    return std::strtod(number.c_str(), nullptr);
}

Setting products(SandboxBilling& billing) {
    return [&billing](const Value& list) {
        if (!list.is_array())
            return false;
        // The whole list is read before any product is added, so one wrong item leaves the
        // catalogue untouched.
        std::vector<StoreProduct> read;
        for (const Value& p : list) {
            // The order of these tests matters: p["id"] on a const object needs the key to exist,
            // which isText() has established by then.
            if (!p.is_object() || !isText(p, "id", true) || p["id"].get<std::string>().empty() ||
                !isText(p, "price", true) || !isText(p, "title", false) || !isText(p, "description", false))
                return false;
            const std::string id = p["id"];
            const std::string price = p["price"];
            // A missing title falls back to the id. The numeric amount is derived from the price
            // text, so the script gives the price once.
            read.push_back({id, "inapp", p.value("title", id),
                            p.value("description", "sandbox product " + id), amountOf(price), price});
        }
        for (StoreProduct& product : read)
            billing.addProduct(std::move(product));
        return true;
    };
}

Setting noFill(SandboxAdMediation& ads) {
    return [&ads](const Value& value) {
        // A boolean sets the switch for the service as a whole; a list turns off the fill of the
        // named zones one by one.
        if (value.is_boolean()) {
            ads.setNoFill(value.get<bool>());
            return true;
        }
        // Every zone is checked before the first is changed. An empty list passes and changes
        // nothing.
        if (!value.is_array() ||
            !std::all_of(value.begin(), value.end(), [](const Value& zone) { return zone.is_string(); }))
            return false;
        for (const Value& zone : value)
            ads.setZoneFill(zone.get<std::string>(), false);
        return true;
    };
}

Setting account(SandboxSocialNetwork& social) {
    return [&social](const Value& value) {
        if (!value.is_object() || !isText(value, "userId", false) || !isText(value, "name", false) ||
            !isText(value, "email", false))
            return false;
        // Starts from the default account, so members missing from the script keep their default
        // values. The social network receives it only after every check has passed.
        SandboxSocialNetwork::Account read;
        read.userId = value.value("userId", read.userId);
        read.name = value.value("name", read.name);
        read.email = value.value("email", read.email);
        if (value.contains("tokenLifetimeMs")) {
            const Value& lifetime = value["tokenLifetimeMs"];
            // Written as a negated comparison so that NaN is refused along with zero and negative
            // numbers.
            if (!lifetime.is_number() || !(lifetime.get<double>() > 0))
                return false;
            read.tokenLifetimeMs = lifetime.get<double>();
        }
        for (const Value& f : value.value("friends", Value::array())) {
            if (!f.is_object() || !isText(f, "id", true) || !isText(f, "name", true) ||
                (f.contains("playsTheGame") && !f["playsTheGame"].is_boolean()))
                return false;
            // A friend counts as playing the game unless the script says otherwise.
            read.friends.push_back({f["id"], f["name"], f.value("playsTheGame", true)});
        }
        // The loop alone would let a null "friends" through, since it has no elements to check.
        if (value.contains("friends") && !value["friends"].is_array())
            return false;
        social.setAccount(std::move(read));
        return true;
    };
}

// Builds the table that drives the whole script. The setters hold references to the sandboxes
// inside natives, so the table must not outlive it. A new setting needs its entry here and a
// mention in the shapes text, which is what an error message shows.
std::vector<Service> servicesOf(DesktopNativeServices& natives) {
    SandboxBilling& billing = natives.billing();
    SandboxAdMediation& ads = natives.adMediation();
    SandboxAdvertConsent& consent = natives.advertConsent();
    SandboxSocialNetwork& social = natives.socialNetwork();
    SandboxAppleSignIn& apple = natives.appleSignIn();
    SandboxStoreRating& rating = natives.storeRating();
    return {
        {"billing",
         &billing,
         {"setup", "products", "purchases", "purchase", "finish", "consume"},
         {{"style",
           [&billing](const Value& v) {
               // Comparing the JSON value itself with text also refuses values that are not
               // strings.
               if (v != "GooglePlay" && v != "AppStore")
                   return false;
               billing.setStyle(v == "AppStore" ? SandboxBilling::Style::AppStore
                                                : SandboxBilling::Style::GooglePlay);
               return true;
           }},
          {"exists", flag([&billing](bool on) { billing.setExists(on); })},
          {"products", products(billing)},
          {"openPrice",
           text([&billing](const std::string& price) { billing.setOpenCatalogue(price, amountOf(price)); })}},
         "style \"GooglePlay\" or \"AppStore\", exists true or false, products [{\"id\", \"price\"}], "
         "openPrice text"},
        {"ads",
         &ads,
         {"loadRewarded", "loadInterstitial", "showRewarded"},
         {{"videoMs", milliseconds([&ads](double ms) { ads.setVideoDurationMs(ms); })},
          {"interstitialMs", milliseconds([&ads](double ms) { ads.setInterstitialDurationMs(ms); })},
          {"completionAfterDismissal", flag([&ads](bool after) { ads.setCompletionAfterDismissal(after); })},
          {"noFill", noFill(ads)}},
         "videoMs and interstitialMs milliseconds, completionAfterDismissal true or false, "
         "noFill true, false or a list of zone ids"},
        {"consent",
         &consent,
         {"initialise", "update", "loadForm", "form"},
         {{"required", flag([&consent](bool on) { consent.setConsentRequired(on); })},
          {"supported", flag([&consent](bool on) { consent.setSupportsMobileAds(on); })}},
         "required and supported true or false"},
        {"social",
         &social,
         {"login", "publish", "graph", "gameRequest"},
         {{"supported", flag([&social](bool on) { social.setSupported(on); })},
          {"account", account(social)},
          {"signedIn", flag([&social](bool on) { social.setSignedIn(on); })}},
         "supported and signedIn true or false, account {\"userId\", \"name\", \"email\", "
         "\"tokenLifetimeMs\", \"friends\": [{\"id\", \"name\", \"playsTheGame\"}]}"},
        {"appleSignIn",
         &apple,
         {"signIn"},
         {{"supported", flag([&apple](bool on) { apple.setSupported(on); })},
          {"user", text([&apple](const std::string& user) { apple.setUser(user); })}},
         "supported true or false, user text"},
        {"rating",
         &rating,
         {"review"},
         {{"supported", flag([&rating](bool on) { rating.setSupported(on); })}},
         "supported true or false"},
    };
}

void ignored(const std::string& source, const std::string& key) {
    SandboxService::log(source + ": unknown key " + key + " ignored");
}

// One step, or nullopt with the reason for a value of another shape.
std::optional<Step> stepOf(const Value& value, const std::string& source, const std::string& at,
                           std::string& why) {
    if (value == "answer")
        return Step::answer();
    if (value == "cancel")
        return Step::cancel();
    // Set before the checks, so that each return of nullopt below already has its reason.
    why = at + " must be \"answer\", \"cancel\" or {\"fail\": message, \"code\": text, \"delayMs\": number}";
    if (!value.is_object())
        return std::nullopt;
    // Unknown members do not fail the step: they are logged with their full path, such as
    // billing.steps.purchase[0].note.
    for (const auto& [key, member] : value.items()) {
        if (key != "fail" && key != "code" && key != "delayMs")
            ignored(source, at + "." + key);
    }
    double delayMs = 0;
    if (value.contains("delayMs")) {
        const Value& delay = value["delayMs"];
        if (!delay.is_number() || !std::isfinite(delay.get<double>()) || delay.get<double>() < 0)
            return std::nullopt;
        delayMs = delay.get<double>();
    }
    if (!isText(value, "fail", false) || !isText(value, "code", false))
        return std::nullopt;
    // Without "fail" the object is an answer: {"delayMs": 250} answers after 250 ms, and {}
    // answers with no delay. {"fail": "declined", "code": "4"} becomes a failure with that message
    // and code.
    if (!value.contains("fail")) {
        if (value.contains("code"))
            return std::nullopt;  // a code belongs to a failure
        return Step::answer(delayMs);
    }
    return Step::fail(value["fail"], value.value("code", ""), delayMs);
}

// Queues one service's steps, or none of them when any is wrong: the first loop only collects, and
// the last one scripts. Steps of the same operation keep the order of their list.
bool applySteps(const Service& service, const Value& steps, const std::string& source, std::string& error) {
    const std::string at = service.key + ".steps";
    if (!steps.is_object()) {
        error = source + ": " + at + " must map operation names to lists of steps";
        return false;
    }
    // Read whole before any is scripted.
    std::vector<std::pair<std::string, Step>> read;
    for (const auto& [operation, list] : steps.items()) {
        const std::string where = at + "." + operation;
        if (!list.is_array()) {
            error = source + ": " + where + " must be a list of steps";
            return false;
        }
        const auto& known = service.operations;
        // An unknown operation is skipped without reading its steps, though its value must still
        // be a list.
        if (std::find(known.begin(), known.end(), operation) == known.end()) {
            ignored(source, where);
            continue;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string why;
            std::optional<Step> step = stepOf(list[i], source, where + "[" + std::to_string(i) + "]", why);
            if (!step) {
                error = source + ": " + why;
                return false;
            }
            read.emplace_back(operation, *step);
        }
    }
    for (auto& [operation, step] : read)
        service.sandbox->script(operation, std::move(step));
    return true;
}

// Goes through the entry twice: first over the script's keys to log unknown ones, then over the
// table's settings so that their order is the table's. "signedIn" therefore comes after "account"
// even when the file lists it first.
bool applyService(const Service& service, const Value& entry, const std::string& source, std::string& error) {
    if (!entry.is_object()) {
        error = source + ": " + service.key + " must be an object of settings and steps";
        return false;
    }
    for (const auto& [key, value] : entry.items()) {
        const bool known =
            key == "steps" || std::any_of(service.settings.begin(), service.settings.end(),
                                          [&name = key](const auto& s) { return s.first == name; });
        if (!known)
            ignored(source, service.key + "." + key);
    }
    for (const auto& [key, setting] : service.settings) {
        // A setting absent from the script is not called, so the service keeps its present value.
        // At the first wrong shape the later settings and all steps are left out.
        if (entry.contains(key) && !setting(entry[key])) {
            error = source + ": " + service.key + "." + key + " has the wrong shape (" + service.shapes + ")";
            return false;
        }
    }
    // Steps come last, once every setting has been accepted; an entry without steps succeeds here.
    return !entry.contains("steps") || applySteps(service, entry["steps"], source, error);
}

}  // namespace

// Returns false at the first service that fails, with error set; services handled before it keep
// their changes. On success error is left as it was. The source text only prefixes messages and
// log lines.
bool SandboxScript::apply(const Value& script, const std::string& source, DesktopNativeServices& natives,
                          std::string& error) {
    if (!script.is_object()) {
        error = source + ": a sandbox file holds one JSON object with a key per service";
        return false;
    }
    const std::vector<Service> services = servicesOf(natives);
    for (const auto& [key, entry] : script.items()) {
        auto service = std::find_if(services.begin(), services.end(),
                                    [&name = key](const Service& s) { return s.key == name; });
        if (service == services.end()) {
            ignored(source, key);
        } else if (!applyService(*service, entry, source, error)) {
            return false;
        }
    }
    return true;
}

bool SandboxScript::applyFile(const std::string& path, DesktopNativeServices& natives, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the sandbox file " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad JSON gives a discarded value instead of a throw. An empty
    // file ends up here too, as empty text is not valid JSON.
    Value script = Value::parse(text.str(), nullptr, false);
    if (script.is_discarded()) {
        error = "the sandbox file " + path + " is not JSON";
        return false;
    }
    return apply(script, "the sandbox file " + path, natives, error);
}

}  // namespace platform
