#pragma once

#include <map>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/display/Font.h"
#include "platform/display/TextFormat.h"
#include "platform/display/TextLayout.h"

namespace platform {

// Text in a box. The field lays its text out (line breaks, word wrap,
// alignment, shrinking the font to fit, growing the box to the text) with
// the metrics of the font registered under its font name, and draws what
// that font renders. A face nobody registered is measured by a fixed-width
// stand-in and draws nothing.
class TextField : public DisplayObject {
public:
    static inline float MIN_AUTO_SCALE_SIZE = 4;

    TextField(float width, float height, std::string text = {}, std::string fontName = "Verdana",
              float fontSize = 12, unsigned color = 0x000000, bool bold = false);

    const std::string& text() const { return _text; }
    void setText(std::string text);
    const TextFormat& format() const { return _format; }
    void setFormat(const TextFormat& format);

    const std::string& fontName() const { return _format.font; }
    void setFontName(std::string name);
    float fontSize() const { return _format.size; }
    void setFontSize(float size);
    unsigned color() const { return _format.color; }
    void setColor(unsigned rgb);
    bool bold() const { return _format.bold; }
    void setBold(bool v);
    bool italic() const { return _format.italic; }
    void setItalic(bool v);
    bool underline() const { return _format.underline; }
    void setUnderline(bool v);
    bool kerning() const { return _format.kerning; }
    void setKerning(bool v);
    float leading() const { return _format.leading; }
    void setLeading(float v);
    const std::string& hAlign() const { return _format.hAlign; }
    void setHAlign(std::string align);
    const std::string& vAlign() const { return _format.vAlign; }
    void setVAlign(std::string align);

    // Shrinks the font until the text fits the box (only without auto-size).
    bool autoScale() const { return _autoScale; }
    void setAutoScale(bool v);
    const std::string& autoSize() const { return _autoSize; }
    void setAutoSize(std::string mode);
    bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool v);
    // Filters the text is drawn with (glow, drop shadow), before the
    // object's own filter; ignored for a font that takes no filters.
    const FragmentFilterList& nativeFilters() const { return _nativeFilters; }
    void setNativeFilters(FragmentFilterList filters) { _nativeFilters = std::move(filters); }
    void appendDrawFilters(FragmentFilterList& filters) const override;
    bool border() const { return _border; }
    void setBorder(bool v) { _border = v; }

    // The box: setting width or height resizes it, not the scale.
    void setWidth(float v) override;
    void setHeight(float v) override;
    void setSize(float width, float height);
    float boxWidth() const;
    float boxHeight() const;

    // The area the text covers, in the field's space.
    Rectangle textBounds() const { return layout().textBounds; }
    const TextLayout& layout() const;

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(Painter& painter) override;

    static void registerFont(const std::string& name, FontPtr font);
    static void unregisterFont(const std::string& name);
    // The registered font, or the fixed-width stand-in.
    static FontPtr getFont(const std::string& name);
    static bool hasFont(const std::string& name);

private:
    void invalidate() { _dirty = true; }
    void update() const;
    TextLayout layOut(const Font& font, float size, float maxWidth) const;
    std::vector<std::string> breakLines(const Font& font, const TextFormat& format, float maxWidth,
                                        bool& wordCut) const;

    std::string _text;
    TextFormat _format;
    float _width;
    float _height;
    bool _autoScale = false;
    std::string _autoSize = TextFieldAutoSize::NONE;
    bool _wordWrap = true;
    bool _border = false;
    FragmentFilterList _nativeFilters;

    mutable bool _dirty = true;
    mutable TextLayout _layout;
    mutable float _laidWidth = 0;
    mutable float _laidHeight = 0;
    mutable std::vector<TextQuad> _quads;
    // The registry's generation the layout was made with: a font registered
    // later (once assets are in) lays the text out again.
    mutable unsigned _fontsGeneration = 0;
    static inline unsigned _generation = 1;

    static std::map<std::string, FontPtr>& fonts();
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace platform
