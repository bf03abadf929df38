/*
 * Keeps one bundle of texts per language and turns a key into the text to show. The loaders all
 * end in loadLangObject, which replaces a whole bundle, and look-ups go through textOf, which
 * reads the bundle of the current locale. getLang then passes the text to setKeywords to fill in
 * patterns, line breaks and arguments. Until a locale is set, look-ups find nothing and loads that
 * name no language are dropped.
 */
#include "core/managers/LangManager.h"

#include <fstream>
#include <iterator>

#include "core/utils/LogUtil.h"
#include "core/utils/ValueConvert.h"
#include "platform/codec/JsonText.h"

namespace dromly {

namespace {

// Every occurrence, left to right; what was inserted is not searched again.
std::string replaceAll(const std::string& text, const std::string& from, const std::string& to) {
    // An empty search text is found at every position and would never move start forward, so the
    // loop below would not end.
    if (from.empty())
        return text;
    std::string result;
    size_t start = 0;
    for (size_t found = text.find(from); found != std::string::npos; found = text.find(from, start)) {
        result.append(text, start, found - start).append(to);
        start = found + from.size();
    }
    return result.append(text, start, std::string::npos);
}

}  // namespace

LangManager::LangManager(std::optional<std::string> locale) : _locale(std::move(locale)) {}

void LangManager::loadLangObjects(const platform::Value& languages) {
    if (!languages.is_array())
        return;
    for (const platform::Value& language : languages) {
        if (!language.is_object())
            continue;
        std::optional<std::string> id;
        // A missing or null id leaves the language unnamed, and loadLangObject then uses the
        // current locale.
        if (auto found = language.find("id"); found != language.end() && !found->is_null())
            id = ValueConvert::textForm(*found);
        auto keys = language.find("keys");
        // Without "keys" a null value is passed, which loadLangObject ignores, so a bundle loaded
        // earlier stays.
        loadLangObject(keys != language.end() ? *keys : platform::Value(), id);
    }
}

void LangManager::loadLangObject(const platform::Value& texts, std::optional<std::string> locale) {
    if (!locale)
        locale = _locale;
    if (!texts.is_object() || !locale)
        return;
    Bundle bundle;
    // A null text is stored as an empty one, which textOf reports as no text, so getLang shows the
    // key.
    for (auto it = texts.begin(); it != texts.end(); ++it)
        bundle[it.key()] = it.value().is_null() ? std::string() : ValueConvert::textForm(it.value());
    _bundles[*locale] = std::move(bundle);
}

void LangManager::loadLangJSON(const platform::Bytes& block, std::optional<std::string> locale,
                               const Callback& onLoaded) {
    if (!locale)
        locale = _locale;
    if (block.empty() || !locale)
        return;
    auto parsed = platform::JsonText::parse(std::string(block.begin(), block.end()));
    if (!parsed || !parsed.value().is_object()) {
        LogUtil::log("LangManager", "texts are not a JSON record", *locale,
                     parsed ? std::string("not a record") : parsed.error());
        return;
    }
    loadLangObject(parsed.value(), locale);
    // The locale switches only after the block has parsed to a record, so a bad block leaves the
    // current language as it was. It comes before the callback, so look-ups made there already
    // read the new bundle.
    _locale = locale;
    if (onLoaded)
        onLoaded();
}

void LangManager::loadLangJSONFile(const std::string& path, std::optional<std::string> locale,
                                   const Callback& onLoaded) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        LogUtil::log("LangManager", "cannot read", path);
        return;
    }
    platform::Bytes block((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    loadLangJSON(block, std::move(locale), onLoaded);
}

const std::string* LangManager::textOf(const std::string& key) const {
    if (!_locale)
        return nullptr;
    auto bundle = _bundles.find(*_locale);
    if (bundle == _bundles.end())
        return nullptr;
    auto text = bundle->second.find(key);
    if (text == bundle->second.end() || text->second.empty())
        return nullptr;
    // Points into the bundle, so it must not be kept past a reload of this language or destroy.
    return &text->second;
}

std::string LangManager::getLang(const std::string& key, const Arguments& arguments) const {
    const std::string* text = textOf(key);
    std::string formatted = setKeywords(text ? *text : std::string(), arguments);
    return formatted.empty() ? key : formatted;
}

bool LangManager::hasKey(const std::string& key) const {
    return textOf(key) != nullptr;
}

std::string LangManager::digitSeparator() const {
    const std::string* text = textOf(DIGIT_SEPARATOR_KEY);
    return text && !text->empty() ? *text : std::string(",");
}

std::string LangManager::setKeywords(const std::string& text, const Arguments& arguments) const {
    std::string result = text;
    for (const auto& [pattern, replacement] : _patterns)
        result = replaceAll(result, pattern, replacement);
    result = replaceAll(result, "%n", "\n");
    // The test comes before the decrement, so the unsigned index stops after 0: two arguments fill
    // "%1" and then "%0", and an empty list fills nothing.
    for (size_t i = arguments.size(); i-- > 0;)
        result = replaceAll(result, "%" + std::to_string(i), ValueConvert::textForm(arguments[i]));
    return result;
}

void LangManager::setSupportedLocales(const platform::Value& locales) {
    if (!locales.is_array())
        return;
    for (const platform::Value& locale : locales) {
        if (locale.is_string())
            _supportedLocales.push_back(locale.get<std::string>());
    }
}

void LangManager::addPattern(const std::string& pattern, const std::string& replacement) {
    _patterns[pattern] = replacement;
}

// Afterwards getLang returns the bare keys until a locale and its texts are loaded again.
void LangManager::destroy() {
    _bundles.clear();
    _locale.reset();
    _supportedLocales.clear();
    _patterns.clear();
}

}  // namespace dromly
