#pragma once

#include <string>

// A small scene that shows the renderer at work: in a window that answers
// the mouse (press the squares), or written headless to a PNG file.
int runRenderDemo(const std::string& screenshotPath);
