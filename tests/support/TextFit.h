#pragma once

#include <sstream>
#include <string>

#include "platform/display/TextField.h"

// Why a text does not read cleanly in its field, or the empty text when it
// does: drawn in a font the game has (an unknown face draws nothing), every
// line inside the box, lines broken only between words (never inside one),
// and a size the auto-scale has not shrunk below `legibleSize`.
inline std::string textFitProblem(const platform::TextField& field, float legibleSize) {
    const platform::TextLayout& layout = field.layout();
    std::ostringstream problem;
    if (!platform::TextField::hasFont(field.fontName()))
        problem << "drawn in \"" << field.fontName() << "\", a font the game does not have; ";
    const platform::Rectangle bounds = field.textBounds();
    if (bounds.x < -0.5f || bounds.y < -0.5f || bounds.right() > field.boxWidth() + 0.5f ||
        bounds.bottom() > field.boxHeight() + 0.5f)
        problem << "overflows its " << field.boxWidth() << " x " << field.boxHeight() << " box (text "
                << bounds.width << " x " << bounds.height << "); ";
    if (layout.fontSize < legibleSize)
        problem << "shrunk to " << layout.fontSize << " (legible from " << legibleSize << "); ";
    // The lines, put back together, are the text's words in order.
    std::string words, lines;
    for (char c : field.text())
        words += (c == '\n' ? ' ' : c);
    for (const auto& line : layout.lines)
        lines += (lines.empty() ? "" : " ") + line.text;
    if (lines != words)
        problem << "a word is cut: \"" << lines << "\"; ";
    std::string out = problem.str();
    return out.empty() ? out : "\"" + field.text() + "\" " + out;
}
