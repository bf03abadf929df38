/*
 * Starts an Xvfb server, learns its display number through a pipe and copies a window's pixels out
 * through Xlib. A step that fails in the constructor leaves _display null and its cause in
 * _reason, so ok() has to be asked first; grab() then returns nothing.
 */
#include "VirtualDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

namespace dromly::testing {

VirtualDisplay::VirtualDisplay(const std::string& logFile) {
    int fds[2];
    if (pipe(fds) != 0) {
        _reason = "no pipe for Xvfb";
        return;
    }
    const std::vector<std::string> args = {
        "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x1024x24", "-nolisten", "tcp"};
    if (!_server.start(args, {}, logFile, fds[1])) {
        _reason = "cannot start Xvfb";
        return;
    }
    // With the parent's copy of the write end closed, read() sees end of file if Xvfb exits,
    // instead of waiting out the timeout.
    close(fds[1]);
    std::string number;
    char c = 0;
    for (;;) {
        pollfd waiting{fds[0], POLLIN, 0};
        // The 20 seconds apply to each character, not the whole number. "7" and a newline give the
        // name ":7".
        if (::poll(&waiting, 1, 20000) <= 0 || read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        _reason = "Xvfb did not start (is the xvfb package installed? scripts/setup installs it)";
        return;
    }
    _name = ":" + number;
    _display = XOpenDisplay(_name.c_str());
    if (!_display)
        _reason = "cannot connect to Xvfb on " + _name;
}

VirtualDisplay::~VirtualDisplay() {
    // Closed while the server still runs, because Xlib ends the process when it finds its
    // connection broken.
    if (_display)
        XCloseDisplay(_display);
    _server.stop();
}

std::optional<platform::ConcreteTexture::Pixels> VirtualDisplay::grab(unsigned long window) {
    XWindowAttributes attributes;
    if (!_display || !XGetWindowAttributes(_display, window, &attributes))
        return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    const Window root = DefaultRootWindow(_display);
    XTranslateCoordinates(_display, window, root, 0, 0, &x, &y, &child);
    // Read from the root, so whatever covers the window is in the picture too. The rectangle must
    // lie wholly on the screen, or X answers with a BadMatch error.
    XImage* image = XGetImage(_display, root, x, y, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return std::nullopt;
    platform::ConcreteTexture::Pixels pixels;
    pixels.width = attributes.width;
    pixels.height = attributes.height;
    pixels.rgba.reserve(static_cast<std::size_t>(pixels.width) * pixels.height * 4);
    for (int py = 0; py < pixels.height; ++py)
        for (int px = 0; px < pixels.width; ++px) {
            const unsigned long p = XGetPixel(image, px, py);
            // The shifts expect red, green and blue in the low 24 bits: 0xFF8000 gives 255, 128,
            // 0.
            pixels.rgba.push_back(static_cast<std::uint8_t>((p & image->red_mask) >> 16));
            pixels.rgba.push_back(static_cast<std::uint8_t>((p & image->green_mask) >> 8));
            pixels.rgba.push_back(static_cast<std::uint8_t>(p & image->blue_mask));
            pixels.rgba.push_back(255);
        }
    XDestroyImage(image);
    return pixels;
}

}  // namespace dromly::testing
