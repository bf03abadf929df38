/*
 * Finds each SubTexture tag with a regular expression, takes its name attribute and turns the XML
 * entities in it back into characters.
 */
#include "AtlasNames.h"

#include <regex>

namespace tools {
namespace {

std::string unescaped(std::string text) {
    // The ampersand entity comes last, so an escaped entity is undone one level only: &amp;lt;
    // ends as &lt; and not as <.
    static const std::pair<const char*, const char*> ENTITIES[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (auto [entity, plain] : ENTITIES) {
        for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
            text.replace(at, std::string(entity).size(), plain);
        }
    }
    return text;
}

}  // namespace

std::set<std::string> AtlasNames::read(const std::string& xml, std::string& error) {
    if (xml.find("<TextureAtlas") == std::string::npos) {
        error = "not a TextureAtlas descriptor";
        return {};
    }
    static const std::regex SUB_TEXTURE(R"(<SubTexture\b[^>]*?\bname\s*=\s*"([^"]*)\")");
    std::set<std::string> names;
    for (std::sregex_iterator it(xml.begin(), xml.end(), SUB_TEXTURE), end; it != end; ++it) {
        names.insert(unescaped((*it)[1]));
    }
    return names;
}

}  // namespace tools
