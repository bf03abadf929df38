/*
 * Breaks text into lines, places them in a box and draws the quads the font makes for them.
 * Setters that affect the layout mark the field dirty, and update() does the work later, when a
 * size, the layout, the bounds or a drawing is asked for. It runs layOut(), which calls
 * breakLines(), perhaps again at smaller sizes, then aligns the lines and keeps the results in
 * mutable members. The font registry is shared by all fields and carries a generation number, so a
 * change to it also causes a new layout.
 */
#include "platform/display/TextField.h"

#include <algorithm>
#include <cmath>

#include "platform/display/FixedWidthFont.h"
#include "platform/display/Painter.h"

namespace platform {

namespace {

// Starts with one empty paragraph, so empty text still gives a line and a trailing break gives an
// extra empty one. The CR of a CR LF pair is dropped and its LF does the breaking: "a\r\nb" gives
// "a" and "b", while a lone CR breaks by itself.
std::vector<std::string> splitParagraphs(const std::string& text) {
    std::vector<std::string> out(1);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (c == '\n' || c == '\r') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// Length of the UTF-8 sequence that starts with this byte.
size_t codePointLength(unsigned char c) {
    if (c >= 0xf0)
        return 4;
    if (c >= 0xe0)
        return 3;
    if (c >= 0xc0)
        return 2;
    // ASCII and stray continuation bytes both step by one, so the cutting loop in breakLines()
    // moves forward even in malformed text.
    return 1;
}

}  // namespace

std::map<std::string, FontPtr>& TextField::fonts() {
    static std::map<std::string, FontPtr> registry;
    return registry;
}

void TextField::registerFont(const std::string& name, FontPtr font) {
    if (!font)
        return;
    fonts()[name] = std::move(font);
    // Fields compare this number with the one they were laid out with, so those already on screen
    // pick the font up at their next update().
    ++_generation;
}

void TextField::unregisterFont(const std::string& name) {
    // Removing a name that was not registered leaves the generation alone and costs no field a new
    // layout.
    if (fonts().erase(name))
        ++_generation;
}

FontPtr TextField::getFont(const std::string& name) {
    auto it = fonts().find(name);
    if (it != fonts().end())
        return it->second;
    static FontPtr standIn = std::make_shared<FixedWidthFont>();
    return standIn;
}

bool TextField::hasFont(const std::string& name) {
    return fonts().contains(name);
}

TextField::TextField(float width, float height, std::string text, std::string fontName, float fontSize,
                     unsigned color, bool bold)
    : _text(std::move(text)), _width(std::max(width, 0.0f)), _height(std::max(height, 0.0f)) {
    _format.font = std::move(fontName);
    _format.size = fontSize;
    _format.color = color & 0xffffff;
    _format.bold = bold;
}

void TextField::setText(std::string text) {
    // Setting the same text again keeps the finished layout, which matters for callers that set it
    // on each frame.
    if (text == _text)
        return;
    _text = std::move(text);
    invalidate();
}

void TextField::setFormat(const TextFormat& format) {
    _format = format;
    invalidate();
}

void TextField::setFontName(std::string name) {
    _format.font = std::move(name);
    invalidate();
}
void TextField::setFontSize(float size) {
    _format.size = size;
    invalidate();
}
void TextField::setColor(unsigned rgb) {
    _format.color = rgb & 0xffffff;
    invalidate();
}
void TextField::setBold(bool v) {
    _format.bold = v;
    invalidate();
}
void TextField::setItalic(bool v) {
    _format.italic = v;
    invalidate();
}
void TextField::setUnderline(bool v) {
    _format.underline = v;
    invalidate();
}
void TextField::setKerning(bool v) {
    _format.kerning = v;
    invalidate();
}
void TextField::setLeading(float v) {
    _format.leading = v;
    invalidate();
}
void TextField::setHAlign(std::string align) {
    _format.hAlign = std::move(align);
    invalidate();
}
void TextField::setVAlign(std::string align) {
    _format.vAlign = std::move(align);
    invalidate();
}
void TextField::setAutoScale(bool v) {
    _autoScale = v;
    invalidate();
}
void TextField::setAutoSize(std::string mode) {
    _autoSize = std::move(mode);
    invalidate();
}
void TextField::setWordWrap(bool v) {
    _wordWrap = v;
    invalidate();
}

void TextField::setWidth(float v) {
    setSize(v, _height);
}

void TextField::setHeight(float v) {
    setSize(_width, v);
}

void TextField::setSize(float width, float height) {
    _width = std::max(width, 0.0f);
    _height = std::max(height, 0.0f);
    invalidate();
}

float TextField::boxWidth() const {
    update();
    return _laidWidth;
}

float TextField::boxHeight() const {
    update();
    return _laidHeight;
}

const TextLayout& TextField::layout() const {
    update();
    return _layout;
}

// Fills lines greedily, one paragraph at a time; a maxWidth of 0 or less turns wrapping off. If
// each character is 1 wide and maxWidth is 10, "hello big world" fits "hello big" (9), finds that
// " world" would make 15, and starts a second line with "world". wordCut is set to true on a cut
// but not reset here, so the caller must pass it in as false.
std::vector<std::string> TextField::breakLines(const Font& font, const TextFormat& format, float maxWidth,
                                               bool& wordCut) const {
    std::vector<std::string> lines;
    for (const std::string& paragraph : splitParagraphs(_text)) {
        if (maxWidth <= 0 || font.measureWidth(paragraph, format) <= maxWidth) {
            lines.push_back(paragraph);
            continue;
        }
        std::string line;
        size_t i = 0;
        while (i < paragraph.size()) {
            // The next word, with the spaces before it.
            size_t end = i;
            while (end < paragraph.size() && paragraph[end] == ' ')
                ++end;
            while (end < paragraph.size() && paragraph[end] != ' ')
                ++end;
            std::string word = paragraph.substr(i, end - i);
            // The whole candidate line is measured, not the word alone, so the font can account
            // for how neighbouring characters join.
            if (font.measureWidth(line + word, format) <= maxWidth) {
                line += word;
                i = end;
                continue;
            }
            if (!line.empty()) {
                lines.push_back(line);
                line.clear();
                while (i < paragraph.size() && paragraph[i] == ' ')
                    ++i;  // no leading space on a new line
                // The word has not been consumed: the next turn tries it again on an empty line,
                // where it either fits or is cut.
                continue;
            }
            // A word wider than the box is cut between characters.
            size_t cut = i;
            while (cut < paragraph.size()) {
                size_t next = cut + codePointLength(static_cast<unsigned char>(paragraph[cut]));
                // The first character is accepted even when it is too wide, or the loop would
                // never advance. A sequence truncated at the end of the text can carry cut past
                // the end; substr clamps the length and both loops then stop.
                if (cut > i && font.measureWidth(paragraph.substr(i, next - i), format) > maxWidth)
                    break;
                cut = next;
            }
            lines.push_back(paragraph.substr(i, cut - i));
            // Stopping right before a space splits no word, so it does not make auto-scaling
            // shrink the font.
            wordCut = wordCut || (cut < paragraph.size() && paragraph[cut] != ' ');
            i = cut;
        }
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// Works on a copy of the format, so trial sizes leave the requested one untouched. Lines are
// stacked from y 0 with x unset; update() aligns them afterwards. With a line height of 14 and a
// leading of 2, the tops are at 0, 16 and 32.
TextLayout TextField::layOut(const Font& font, float size, float maxWidth) const {
    TextFormat format = _format;
    format.size = size;
    TextLayout layout;
    layout.fontSize = size;
    float lineHeight = font.lineHeight(format);
    float y = 0;
    for (std::string& text : breakLines(font, format, maxWidth, layout.wordCut)) {
        TextLayout::Line line;
        line.width = font.measureWidth(text, format);
        line.height = lineHeight;
        line.y = y;
        line.text = std::move(text);
        y += lineHeight + format.leading;
        layout.lines.push_back(std::move(line));
    }
    return layout;
}

void TextField::update() const {
    // Both conditions are needed: the dirty flag covers changes to this field, the generation
    // covers fonts registered or removed since its last layout.
    if (!_dirty && _fontsGeneration == _generation)
        return;
    _dirty = false;
    _fontsGeneration = _generation;
    FontPtr font = getFont(_format.font);
    bool growsWide =
        _autoSize == TextFieldAutoSize::HORIZONTAL || _autoSize == TextFieldAutoSize::BOTH_DIRECTIONS;
    bool growsHigh =
        _autoSize == TextFieldAutoSize::VERTICAL || _autoSize == TextFieldAutoSize::BOTH_DIRECTIONS;
    // A box that grows sideways has no edge to wrap at, so breakLines() gets 0, its value for no
    // wrapping.
    float maxWidth = (_wordWrap && !growsWide) ? _width : 0;

    float size = _format.size;
    TextLayout layout = layOut(*font, size, maxWidth);
    auto blockWidth = [](const TextLayout& l) {
        float w = 0;
        for (const auto& line : l.lines)
            w = std::max(w, line.width);
        return w;
    };
    auto blockHeight = [&](const TextLayout& l) {
        if (l.lines.empty())
            return 0.0f;
        // Measured to the bottom of the last line, so the leading after it does not count: tops at
        // 0, 16 and 32 with a height of 14 give 46.
        return l.lines.back().y + l.lines.back().height;
    };
    // A smaller size rather than a word cut in two.
    if (_autoScale && _autoSize == TextFieldAutoSize::NONE) {
        // Each step lays the text out afresh, because line breaks move with the size. From 5.5 the
        // sizes tried are 4.5 and then 4, where the loop stops even if the text still overflows. A
        // size that starts at or below the minimum is kept.
        while (size > MIN_AUTO_SCALE_SIZE &&
               (blockWidth(layout) > _width || blockHeight(layout) > _height || layout.wordCut)) {
            size = std::max(size - 1, MIN_AUTO_SCALE_SIZE);
            layout = layOut(*font, size, maxWidth);
        }
    }
    float textWidth = blockWidth(layout), textHeight = blockHeight(layout);
    // The resulting box is stored apart from _width and _height, so growing to the text never
    // overwrites the size that was set.
    _laidWidth = growsWide ? textWidth : _width;
    _laidHeight = growsHigh ? textHeight : _height;

    float top = 0;
    if (_format.vAlign == VAlign::CENTER)
        top = (_laidHeight - textHeight) / 2;
    if (_format.vAlign == VAlign::BOTTOM)
        top = _laidHeight - textHeight;
    Rectangle bounds;
    for (auto& line : layout.lines) {
        line.x = 0;
        if (_format.hAlign == HAlign::CENTER)
            line.x = (_laidWidth - line.width) / 2;
        if (_format.hAlign == HAlign::RIGHT)
            line.x = _laidWidth - line.width;
        line.y += top;
        bounds = bounds.unionWith({line.x, line.y, line.width, line.height});
    }
    layout.textBounds = bounds;
    _layout = std::move(layout);
    TextFormat format = _format;
    // The font must draw at the size the layout ended with, which auto-scaling may have made
    // smaller than the requested one. This reads _layout, so it has to follow the move above.
    format.size = _layout.fontSize;
    _quads = font->render(_layout, format);
}

void TextField::appendDrawFilters(FragmentFilterList& filters) const {
    // The font is looked up on each call, so registering another one under the same name can
    // change whether the native filters apply.
    if (!getFont(_format.font)->isBitmap()) {
        for (const FragmentFilterPtr& filter : _nativeFilters) {
            if (filter)
                filters.push_back(filter);
        }
    }
    DisplayObject::appendDrawFilters(filters);
}

Rectangle TextField::getBounds(const DisplayObject* targetSpace) const {
    update();
    // Reports the laid-out box, not the area of the text, so overflowing lines are not included.
    return transformedBounds({0, 0, _laidWidth, _laidHeight}, targetSpace);
}

void TextField::render(Painter& painter) {
    update();
    QuadCorners q;
    for (const TextQuad& t : _quads) {
        if (!t.texture)
            continue;
        const Rectangle& b = t.bounds;
        // Corners run top left, top right, bottom left, bottom right, and the texture coordinates
        // below must keep the same order.
        q.position[0] = {b.x, b.y};
        q.position[1] = {b.right(), b.y};
        q.position[2] = {b.x, b.bottom()};
        q.position[3] = {b.right(), b.bottom()};
        q.texCoords[0] = {0, 0};
        q.texCoords[1] = {1, 0};
        q.texCoords[2] = {0, 1};
        q.texCoords[3] = {1, 1};
        for (unsigned& c : q.color)
            c = t.color;
        painter.drawQuad(q, t.texture.get(), TextureSmoothing::Bilinear);
    }
    if (_border) {
        // A one-unit outline of the box in the text colour.
        float w = _laidWidth, h = _laidHeight;
        // The strips lie inside the box: in one 34 high, the bottom edge covers 33 to 34.
        Rectangle edges[4] = {{0, 0, w, 1}, {0, h - 1, w, 1}, {0, 0, 1, h}, {w - 1, 0, 1, h}};
        // The corners may still hold the colours of the last glyph drawn, so they are set again.
        for (unsigned& c : q.color)
            c = _format.color;
        for (const Rectangle& e : edges) {
            q.position[0] = {e.x, e.y};
            q.position[1] = {e.right(), e.y};
            q.position[2] = {e.x, e.bottom()};
            q.position[3] = {e.right(), e.bottom()};
            painter.drawQuad(q, nullptr, TextureSmoothing::Bilinear);
        }
    }
}

}  // namespace platform
