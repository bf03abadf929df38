#pragma once

#include "platform/device/DesktopDevice.h"
#include "platform/display/NativeStage.h"
#include "platform/render/WindowListener.h"

namespace dromly {

// Hands the window's news to the runtime's side of the shell: its size to the
// native stage, its raw events to the device (minimised is the background,
// closing is the runtime's exit).
class ShellWindowListener : public platform::WindowListener {
public:
    ShellWindowListener(platform::DesktopDevice& device, platform::NativeStage& nativeStage)
        : _device(device), _nativeStage(nativeStage) {}

    void windowResized(int width, int height) override { _nativeStage.setStageSize(width, height); }
    void windowEvent(const SDL_Event& event) override { _device.handleSdlEvent(event); }

private:
    platform::DesktopDevice& _device;
    platform::NativeStage& _nativeStage;
};

}  // namespace dromly
