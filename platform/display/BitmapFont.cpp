/*
 * Reads a bitmap font description, as XML or as plain lines, and lays out text with it. parse
 * fills a Descriptor, from which the constructor cuts a texture for each glyph that has an area.
 * Measuring and rendering share walk, so a measured width agrees with where the glyphs are drawn.
 * Distances stay in the font's own units until the factor from scaleFor is applied at the end.
 */
#include "platform/display/BitmapFont.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace platform {

namespace {

using Attributes = std::map<std::string, std::string>;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// One element, "tag key=value key="quoted value" ..." (an XML element
// without its angle brackets, or one line of the text form).
std::string readElement(std::string_view s, Attributes& out) {
    size_t i = 0;
    while (i < s.size() && isSpace(s[i]))
        ++i;
    size_t start = i;
    while (i < s.size() && !isSpace(s[i]) && s[i] != '/')
        ++i;
    std::string tag(s.substr(start, i - start));
    // Each round reads one key and, if '=' follows directly, its value. A word without '=' is
    // dropped, and a repeated key keeps its last value.
    while (i < s.size()) {
        while (i < s.size() && (isSpace(s[i]) || s[i] == '/'))
            ++i;
        size_t keyStart = i;
        while (i < s.size() && s[i] != '=' && !isSpace(s[i]))
            ++i;
        std::string key(s.substr(keyStart, i - keyStart));
        if (i >= s.size() || s[i] != '=') {
            continue;
        }
        ++i;
        std::string value;
        if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
            char q = s[i++];
            size_t end = s.find(q, i);
            // An unclosed quote takes the rest of the element. `i` then lands one past the size,
            // which the loop's test accepts as the end.
            if (end == std::string_view::npos)
                end = s.size();
            value = s.substr(i, end - i);
            i = end + 1;
        } else {
            size_t vs = i;
            // A slash ends an unquoted value, so the element "char id=65/" gives 65.
            while (i < s.size() && !isSpace(s[i]) && s[i] != '/')
                ++i;
            value = s.substr(vs, i - vs);
        }
        if (!key.empty())
            out[key] = value;
    }
    return tag;
}

// A missing attribute counts as 0 and succeeds, but one that is present must be a finite number
// from end to end: "12px", an empty value and "inf" all fail. from_chars ignores the locale, so
// the decimal sign is always a point.
bool number(const Attributes& a, const char* key, float& out) {
    auto it = a.find(key);
    if (it == a.end()) {
        out = 0;
        return true;
    }
    const std::string& s = it->second;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// A '<' anywhere makes the text XML; otherwise each line is an element. Declarations, comments and
// closing tags are left out. The views point into `text` and must not outlive it.
std::vector<std::string_view> elements(std::string_view text) {
    std::vector<std::string_view> out;
    if (text.find('<') != std::string_view::npos) {
        for (size_t p = text.find('<'); p != std::string_view::npos; p = text.find('<', p)) {
            size_t end = text.find('>', p);
            if (end == std::string_view::npos)
                break;
            std::string_view body = text.substr(p + 1, end - p - 1);
            if (!body.empty() && body[0] != '?' && body[0] != '!' && body[0] != '/')
                out.push_back(body);
            p = end + 1;
        }
        return out;
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace

// Fills `out` as it reads, so after a failure it may hold part of the font and should not be used.
// Unknown tags are passed over.
bool BitmapFont::parse(const std::string& text, Descriptor& out, std::string& error) {
    bool sawCommon = false;
    for (std::string_view element : elements(text)) {
        Attributes a;
        std::string tag = readElement(element, a);
        bool ok = true;
        if (tag == "info") {
            out.face = a["face"];
            ok = number(a, "size", out.size);
            // The sign is dropped: a size of -32 is kept as 32.
            out.size = std::fabs(out.size);
        } else if (tag == "common") {
            sawCommon = true;
            ok = number(a, "lineHeight", out.lineHeight) && number(a, "base", out.base);
        } else if (tag == "page") {
            // Page 0 wins wherever it stands; without it the first page that names a file is used.
            if (a["id"] == "0" || out.pageFile.empty())
                out.pageFile = a["file"];
        } else if (tag == "char") {
            float id, x, y, w, h;
            Glyph g;
            // The test on `id` protects the cast to unsigned, which is undefined for a negative
            // float. A float holds whole numbers exactly up to 16777216, well past the last code
            // point, 1114111.
            ok = number(a, "id", id) && number(a, "x", x) && number(a, "y", y) && number(a, "width", w) &&
                 number(a, "height", h) && number(a, "xoffset", g.xOffset) &&
                 number(a, "yoffset", g.yOffset) && number(a, "xadvance", g.xAdvance) && id >= 0 && w >= 0 &&
                 h >= 0;
            g.region = {x, y, w, h};
            if (ok)
                out.glyphs[static_cast<unsigned>(id)] = g;
        } else if (tag == "kerning") {
            float first, second, amount;
            ok = number(a, "first", first) && number(a, "second", second) && number(a, "amount", amount);
            if (ok)
                out.kernings[{static_cast<unsigned>(first), static_cast<unsigned>(second)}] = amount;
        }
        if (!ok) {
            error = "bad number in " + tag;
            return false;
        }
    }
    if (!sawCommon || out.face.empty()) {
        error = "no info face or common line";
        return false;
    }
    // A missing or zero size falls back to the line height, so the font size is not left at 0 when
    // a line height is given.
    if (out.size <= 0)
        out.size = out.lineHeight;
    return true;
}

BitmapFont::BitmapFont(TexturePtr page, Descriptor descriptor)
    : _page(std::move(page)), _d(std::move(descriptor)) {
    // Glyphs without an area, such as a space, keep no texture but still advance the pen. Without
    // a page the font can measure text, yet render returns no quads.
    for (auto& [id, g] : _d.glyphs) {
        if (_page && g.region.width > 0 && g.region.height > 0)
            g.texture = Texture::fromTexture(_page, g.region);
    }
}

const BitmapFont::Glyph* BitmapFont::glyph(unsigned codePoint) const {
    auto it = _d.glyphs.find(codePoint);
    return it == _d.glyphs.end() ? nullptr : &it->second;
}

// The order of the pair matters: an entry for "AV" says nothing about "VA". A pair not listed gets
// 0.
float BitmapFont::kerning(unsigned first, unsigned second) const {
    auto it = _d.kernings.find({first, second});
    return it == _d.kernings.end() ? 0 : it->second;
}

std::vector<unsigned> BitmapFont::codePoints(std::string_view text) {
    std::vector<unsigned> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Counts the continuation bytes the lead byte announces, or -1 for a byte that cannot
        // lead. C3 A9 gives 1: the mask 0x1f leaves 3, and 3 * 64 + 0x29 is 0xE9, "é".
        int extra = c < 0x80 ? 0 : c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : -1;
        // Covers a sequence cut off by the end of the text as well. A final E2 82 yields two
        // U+FFFD, one for each byte.
        if (extra < 0 || i + extra >= text.size()) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        unsigned cp = extra == 0 ? c : c & (0x3f >> extra);
        bool good = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            good = good && (cc & 0xc0) == 0x80;
            cp = (cp << 6) | (cc & 0x3f);
        }
        out.push_back(good ? cp : 0xfffd);
        i += good ? extra + 1 : 1;
    }
    return out;
}

// Calls `each` with a glyph and the pen position before its advance, and returns the unscaled
// width. With advances 10 and 9 and a kerning of -2 between them, the glyphs stand at 0 and 8 and
// the width is 17.
template <typename F>
float BitmapFont::walk(std::string_view text, bool kerning, F&& each) const {
    float pen = 0;
    unsigned previous = 0;
    bool first = true;
    for (unsigned cp : codePoints(text)) {
        const Glyph* g = glyph(cp);
        // A character the font lacks is shown as '?'. If that is missing too it is skipped without
        // touching `previous`, so its neighbours are kerned as a pair.
        if (!g)
            g = glyph('?');
        if (!g)
            continue;  // nothing to show for it
        // Looks up the code points of the text, even where '?' was drawn in place of one.
        if (kerning && !first)
            pen += this->kerning(previous, cp);
        each(*g, pen);
        pen += g->xAdvance;
        previous = cp;
        first = false;
    }
    return pen;
}

float BitmapFont::measureWidth(std::string_view text, const TextFormat& format) const {
    return walk(text, format.kerning, [](const Glyph&, float) {}) * scaleFor(format);
}

float BitmapFont::lineHeight(const TextFormat& format) const {
    return _d.lineHeight * scaleFor(format);
}

std::vector<TextQuad> BitmapFont::render(const TextLayout& layout, const TextFormat& format) const {
    std::vector<TextQuad> quads;
    float s = scaleFor(format);
    for (const TextLayout::Line& line : layout.lines) {
        walk(line.text, format.kerning, [&](const Glyph& g, float pen) {
            // Leaving here skips only the quad; walk still adds the advance afterwards.
            if (!g.texture)
                return;
            // The line's position is already in layout units, so only the font's distances are
            // scaled. With line.x 100, pen 8, xOffset 2 and a scale of 0.5 the left edge is 105.
            Rectangle bounds(line.x + (pen + g.xOffset) * s, line.y + g.yOffset * s, g.region.width * s,
                             g.region.height * s);
            quads.push_back({g.texture, bounds, format.color});
        });
    }
    return quads;
}

}  // namespace platform
