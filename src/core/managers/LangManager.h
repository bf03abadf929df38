#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/codec/Bytes.h"
#include "platform/value/Value.h"

namespace dromly {

// The texts the game shows, by key, in the current language. Every language
// arrives with the game data; the user record picks the current one. A text
// may hold "%n" (a line break) and numbered placeholders "%0", "%1", ...
// filled from the caller's arguments.
class LangManager {
public:
    using Arguments = std::vector<platform::Value>;
    using Callback = std::function<void()>;

    static inline const std::string DIGIT_SEPARATOR_KEY = "digitSeparator";

    explicit LangManager(std::optional<std::string> locale = std::nullopt);

    // Each element {id, keys} replaces that language's bundle.
    void loadLangObjects(const platform::Value& languages);
    // A copy of the record's texts becomes the bundle of the language (the
    // current one when no code is given). Nothing without a record or a language.
    void loadLangObject(const platform::Value& texts, std::optional<std::string> locale = std::nullopt);
    // A JSON text of key to text, from a file or an embedded block, becomes the
    // bundle of the language, which becomes current; then the callback runs.
    // A block that is not a JSON record is logged and loads nothing.
    void loadLangJSON(const platform::Bytes& block, std::optional<std::string> locale = std::nullopt,
                      const Callback& onLoaded = {});
    void loadLangJSONFile(const std::string& path, std::optional<std::string> locale = std::nullopt,
                          const Callback& onLoaded = {});

    // The formatted text of the key in the current language; the key itself
    // when the language has no text (or an empty one) for it. Other languages
    // are never consulted.
    std::string getLang(const std::string& key, const Arguments& arguments = {}) const;
    template <class... Args>
    std::string getLang(const std::string& key, const Args&... arguments) const {
        return getLang(key, Arguments{platform::Value(arguments)...});
    }
    bool hasKey(const std::string& key) const;
    // What groups the thousands of a number in the current language
    // ("digitSeparator": "12,345", "12.345", "12 345"); a comma where the
    // language names none.
    std::string digitSeparator() const;

    // Patterns, then "%n", then the placeholders from the highest index down
    // (so "%1" never takes the start of "%10").
    std::string setKeywords(const std::string& text, const Arguments& arguments = {}) const;
    template <class... Args>
    std::string setKeywords(const std::string& text, const Args&... arguments) const {
        return setKeywords(text, Arguments{platform::Value(arguments)...});
    }

    const std::optional<std::string>& locale() const { return _locale; }
    // Switches the bundle later look-ups read; nothing else.
    void setLocale(std::optional<std::string> locale) { _locale = std::move(locale); }
    bool isLocaleSet() const { return _locale.has_value(); }

    // Appends the texts of the list; other elements are skipped.
    void setSupportedLocales(const platform::Value& locales);
    const std::vector<std::string>& supportedLocales() const { return _supportedLocales; }

    void addPattern(const std::string& pattern, const std::string& replacement);
    void destroy();

private:
    using Bundle = std::map<std::string, std::string>;

    const std::string* textOf(const std::string& key) const;

    std::map<std::string, Bundle> _bundles;
    std::optional<std::string> _locale;
    std::vector<std::string> _supportedLocales;
    std::map<std::string, std::string> _patterns;
};

}  // namespace dromly
