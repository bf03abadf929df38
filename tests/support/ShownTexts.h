#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"
#include "platform/value/Value.h"

// Every text field a player sees under `root`: itself and every parent
// visible, not transparent, and some text in it. In drawing order.
inline void collectShownTexts(const platform::DisplayObject& root,
                              std::vector<const platform::TextField*>& out) {
    if (!root.visible() || root.alpha() <= 0 || root.scaleX() == 0 || root.scaleY() == 0)
        return;
    if (const auto* field = dynamic_cast<const platform::TextField*>(&root)) {
        if (!field->text().empty())
            out.push_back(field);
        return;
    }
    if (const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&root))
        for (const auto& child : container->children())
            collectShownTexts(*child, out);
}

inline std::vector<const platform::TextField*> shownTexts(const platform::DisplayObject& root) {
    std::vector<const platform::TextField*> out;
    collectShownTexts(root, out);
    return out;
}

// The game's texts in every language (the LOCALES table's {id, keys}), asked
// which key a shown text was written from. A text with placeholders ("%0",
// "{x}") stands for every text that keeps what lies around them.
class Translations {
public:
    explicit Translations(const platform::Value& locales) {
        for (const platform::Value& language : locales)
            for (const auto& [key, text] : language["keys"].items())
                _texts[language["id"].get<std::string>()][key] = lineBreaks(text.get<std::string>());
    }

    // The keys of `language` whose text `shown` is (texts may repeat).
    std::vector<std::string> keysOf(const std::string& language, const std::string& shown) const {
        std::vector<std::string> keys;
        auto found = _texts.find(language);
        if (found == _texts.end())
            return keys;
        for (const auto& [key, text] : found->second)
            if (matches(text, shown))
                keys.push_back(key);
        return keys;
    }

    // The text of `key` in `language` as a field shows it; empty when the
    // language has no such key.
    std::string textOf(const std::string& language, const std::string& key) const {
        const auto found = _texts.find(language);
        if (found == _texts.end())
            return {};
        const auto text = found->second.find(key);
        return text == found->second.end() ? std::string() : text->second;
    }

    // Why `shown` is left over from another language while `current` is in
    // use: that language and key, when the current language writes the key
    // otherwise. Empty when no other language has the text, the current one
    // reads the same, or the current one has the text for a key of its own
    // (Spanish "Continuar" is Portuguese for resume too).
    std::string leftOver(const std::string& current, const std::string& shown) const {
        const auto& now = _texts.at(current);
        if (!keysOf(current, shown).empty())
            return {};
        for (const auto& [language, texts] : _texts) {
            if (language == current)
                continue;
            for (const auto& [key, text] : texts) {
                if (!matches(text, shown))
                    continue;
                auto same = now.find(key);
                if (same != now.end() && !matches(same->second, shown))
                    return "\"" + shown + "\" is " + language + " " + key;
            }
        }
        return {};
    }

private:
    static std::string lineBreaks(std::string text) {
        for (std::size_t at = text.find("%n"); at != std::string::npos; at = text.find("%n", at))
            text.replace(at, 2, "\n");
        return text;
    }
    // Where the first placeholder starts and the last one ends, if any.
    static std::optional<std::pair<std::size_t, std::size_t>> placeholders(const std::string& text) {
        std::optional<std::size_t> first, end;
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            std::size_t length = 0;
            if (text[i] == '%' && text[i + 1] >= '0' && text[i + 1] <= '9')
                length = 2;
            else if (const std::size_t close = text.find('}', i);
                     text[i] == '{' && close != std::string::npos)
                length = close - i + 1;
            if (!length)
                continue;
            if (!first)
                first = i;
            end = i + length;
        }
        if (!first)
            return std::nullopt;
        return std::make_pair(*first, *end);
    }
    static bool matches(const std::string& text, const std::string& shown) {
        const auto marks = placeholders(text);
        if (!marks)
            return text == shown;
        const std::string before = text.substr(0, marks->first), after = text.substr(marks->second);
        // Too little around the marks says nothing ("%0" alone fits all).
        if (before.size() + after.size() < 3 || shown.size() < before.size() + after.size())
            return false;
        return shown.compare(0, before.size(), before) == 0 &&
               shown.compare(shown.size() - after.size(), after.size(), after) == 0;
    }

    std::map<std::string, std::map<std::string, std::string>> _texts;
};
