/*
 * Reads an atlas description into named regions and hands out textures cut from one shared
 * texture. The constructor runs parse(), which scans the XML tag by tag and passes each tag to
 * readAttributes(), then each SubTexture to readSubTexture(). Textures are made at the first
 * getTexture() call for a name and cached in _made. Whatever changes a region must therefore also
 * drop its cached texture, as addRegion() and removeRegion() do.
 */
#include "platform/display/TextureAtlas.h"

#include <charconv>
#include <cmath>
#include <iostream>

namespace platform {

namespace {

using Attributes = std::map<std::string, std::string>;

// Decodes in a single pass and never looks at its own output again, so "&amp;lt;" becomes "&lt;"
// and not "<". An ampersand that starts none of the listed entities is copied as it is.
std::string unescape(const std::string& s) {
    static const std::pair<const char*, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (size_t i = 0; i < s.size();) {
        bool replaced = false;
        if (s[i] == '&') {
            for (auto [name, c] : entities) {
                if (s.compare(i, std::char_traits<char>::length(name), name) == 0) {
                    out += c;
                    i += std::char_traits<char>::length(name);
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += s[i++];
    }
    return out;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Reads the attributes of one tag body ("name a=\"1\" b='2'").
bool readAttributes(const std::string& body, size_t pos, Attributes& out, std::string& error) {
    while (pos < body.size()) {
        while (pos < body.size() && isSpace(body[pos]))
            ++pos;
        // A slash where a name would begin is taken as the end of a self-closing tag.
        if (pos >= body.size() || body[pos] == '/')
            return true;
        size_t eq = body.find('=', pos);
        if (eq == std::string::npos) {
            error = "attribute without value";
            return false;
        }
        std::string key = body.substr(pos, eq - pos);
        while (!key.empty() && isSpace(key.back()))
            key.pop_back();
        size_t q = eq + 1;
        while (q < body.size() && isSpace(body[q]))
            ++q;
        if (q >= body.size() || (body[q] != '"' && body[q] != '\'')) {
            error = "unquoted value of " + key;
            return false;
        }
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside.
        size_t end = body.find(body[q], q + 1);
        if (end == std::string::npos) {
            error = "unterminated value of " + key;
            return false;
        }
        out[key] = unescape(body.substr(q + 1, end - q - 1));
        pos = end + 1;
    }
    return true;
}

// A missing attribute is fine and gives the fallback, but one that is present must be a finite
// number in full: "12px", " 3" and "nan" all fail.
bool number(const Attributes& a, const std::string& key, float fallback, float& out) {
    auto it = a.find(key);
    if (it == a.end()) {
        out = fallback;
        return true;
    }
    const std::string& s = it->second;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

bool readSubTexture(const Attributes& a, std::map<std::string, TextureAtlas::Region>& regions,
                    std::string& error) {
    auto name = a.find("name");
    if (name == a.end() || name->second.empty()) {
        error = "SubTexture without a name";
        return false;
    }
    // These stay unset until number() fills them, and the chain below stops at the first failure,
    // so ok must be tested before their values are used.
    float x, y, w, h, fx, fy, fw, fh;
    bool ok = number(a, "x", 0, x) && number(a, "y", 0, y) && number(a, "width", 0, w) &&
              number(a, "height", 0, h) && number(a, "frameX", 0, fx) && number(a, "frameY", 0, fy) &&
              number(a, "frameWidth", 0, fw) && number(a, "frameHeight", 0, fh);
    if (!ok || w < 0 || h < 0) {
        error = "bad number in SubTexture " + name->second;
        return false;
    }
    TextureAtlas::Region r{{x, y, w, h}, std::nullopt};
    // A frame needs both sizes above zero; with just one of them given, the entry counts as
    // untrimmed.
    if (fw > 0 && fh > 0)
        r.frame = Rectangle(fx, fy, fw, fh);
    // A repeated name replaces the earlier entry.
    regions[name->second] = r;
    return true;
}

}  // namespace

TextureAtlas::TextureAtlas(TexturePtr texture, const std::string& xml) : _texture(std::move(texture)) {
    std::string error;
    // Bad XML does not make construction fail: the entries read before the error stay usable, and
    // the message tells how many there are.
    if (!parse(xml, _regions, _imagePath, error)) {
        std::cerr << "TextureAtlas: " << error << " (kept " << _regions.size() << " entries)\n";
    }
}

// Looks at tags one after another without tracking nesting, so a SubTexture is accepted wherever
// it stands, even before the TextureAtlas tag. Regions are written as they are read, which means a
// false result can still leave some behind.
bool TextureAtlas::parse(const std::string& xml, std::map<std::string, Region>& regions,
                         std::string& imagePath, std::string& error) {
    bool sawAtlas = false;
    for (size_t pos = xml.find('<'); pos != std::string::npos; pos = xml.find('<', pos)) {
        // Comments are handled before ordinary tags because they may contain ">" and whole tags
        // that must not be read.
        if (xml.compare(pos, 4, "<!--") == 0) {
            size_t end = xml.find("-->", pos);
            if (end == std::string::npos) {
                error = "unterminated comment";
                return false;
            }
            pos = end + 3;
            continue;
        }
        size_t end = xml.find('>', pos);
        if (end == std::string::npos) {
            error = "unterminated tag";
            return false;
        }
        std::string body = xml.substr(pos + 1, end - pos - 1);
        pos = end + 1;
        // Declarations, doctypes and closing tags carry nothing needed here.
        if (body.empty() || body[0] == '?' || body[0] == '!' || body[0] == '/')
            continue;
        size_t nameEnd = 0;
        while (nameEnd < body.size() && !isSpace(body[nameEnd]) && body[nameEnd] != '/')
            ++nameEnd;
        std::string tag = body.substr(0, nameEnd);
        Attributes attributes;
        if (!readAttributes(body, nameEnd, attributes, error))
            return false;
        if (tag == "TextureAtlas") {
            sawAtlas = true;
            // Indexing creates a missing attribute, so an atlas without an imagePath gives an
            // empty path and no error.
            imagePath = attributes["imagePath"];
        } else if (tag == "SubTexture") {
            if (!readSubTexture(attributes, regions, error))
                return false;
        }
    }
    if (!sawAtlas) {
        error = "no TextureAtlas element";
        return false;
    }
    return true;
}

TexturePtr TextureAtlas::getTexture(const std::string& name) const {
    if (auto made = _made.find(name); made != _made.end())
        return made->second;
    auto it = _regions.find(name);
    // A failed lookup is not cached, so a region added later under this name will be found.
    if (it == _regions.end() || !_texture)
        return nullptr;
    TexturePtr t = Texture::fromTexture(_texture, it->second.region, it->second.frame);
    _made[name] = t;
    return t;
}

std::vector<TexturePtr> TextureAtlas::getTextures(const std::string& prefix) const {
    std::vector<TexturePtr> result;
    // If the atlas has no texture, the result still has one null entry for each matching name.
    for (const std::string& name : getNames(prefix))
        result.push_back(getTexture(name));
    return result;
}

std::vector<std::string> TextureAtlas::getNames(const std::string& prefix) const {
    std::vector<std::string> names;
    // The map is sorted, so names sharing a prefix lie together and the walk can stop at the first
    // that differs. The order is by character, not by number: "walk_10" comes before "walk_2", so
    // frame names need leading zeros to play in sequence.
    for (auto it = _regions.lower_bound(prefix); it != _regions.end() && it->first.starts_with(prefix);
         ++it) {
        names.push_back(it->first);
    }
    return names;
}

std::optional<TextureAtlas::Region> TextureAtlas::getRegion(const std::string& name) const {
    auto it = _regions.find(name);
    if (it == _regions.end())
        return std::nullopt;
    return it->second;
}

void TextureAtlas::addRegion(const std::string& name, const Rectangle& region,
                             std::optional<Rectangle> frame) {
    _regions[name] = {region, frame};
    // The next getTexture() then cuts the new region; textures already handed out keep the old
    // one.
    _made.erase(name);
}

void TextureAtlas::removeRegion(const std::string& name) {
    _regions.erase(name);
    // Without this, getTexture() would go on returning the removed entry, since it looks in the
    // cache first.
    _made.erase(name);
}

}  // namespace platform
