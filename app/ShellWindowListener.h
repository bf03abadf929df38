#pragma once

#include <SDL.h>

#include "platform/device/DesktopDevice.h"
#include "platform/display/NativeStage.h"
#include "platform/render/WindowListener.h"

namespace dromly {

// Hands the window's news to the runtime's side of the shell: its size to the
// native stage, its raw events to the device (minimised is the background,
// closing is the runtime's exit), and each press of the mouse's left button
// to the native stage in the window's drawing pixels.
class ShellWindowListener : public platform::WindowListener {
public:
    ShellWindowListener(platform::DesktopDevice& device, platform::NativeStage& nativeStage)
        : _device(device), _nativeStage(nativeStage) {}

    void windowResized(int width, int height) override { _nativeStage.setStageSize(width, height); }
    void windowEvent(const SDL_Event& event) override {
        _device.handleSdlEvent(event);
        if (event.type == SDL_MOUSEBUTTONDOWN)
            mouseDown(event.button);
    }

private:
    // A finger's copy as a mouse is left out: the finger itself is the touch.
    void mouseDown(const SDL_MouseButtonEvent& button) {
        if (button.button != SDL_BUTTON_LEFT || button.which == SDL_TOUCH_MOUSEID)
            return;
        float kx = 1, ky = 1;
        if (SDL_Window* window = SDL_GetWindowFromID(button.windowID)) {
            int width = 0, height = 0, drawWidth = 0, drawHeight = 0;
            SDL_GetWindowSize(window, &width, &height);
            SDL_GL_GetDrawableSize(window, &drawWidth, &drawHeight);
            if (width > 0 && height > 0) {
                kx = static_cast<float>(drawWidth) / static_cast<float>(width);
                ky = static_cast<float>(drawHeight) / static_cast<float>(height);
            }
        }
        _nativeStage.mouseDown(static_cast<float>(button.x) * kx, static_cast<float>(button.y) * ky);
    }

    platform::DesktopDevice& _device;
    platform::NativeStage& _nativeStage;
};

}  // namespace dromly
