/*
 * Installs a collector as the shared SandboxService::LOG_SINK on construction and clears it on
 * destruction, so a test can search the lines written in between.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/native/SandboxService.h"

// Collects what the sandboxes write to the log while it lives.
class LogCapture {
public:
    LogCapture() {
        platform::SandboxService::LOG_SINK = [this](const std::string& line) { lines.push_back(line); };
    }
    // The sink is cleared, not restored, so captures must not overlap: an inner one ending would
    // silence the outer one.
    ~LogCapture() { platform::SandboxService::LOG_SINK = nullptr; }

    bool contains(const std::string& part) const {
        for (const auto& line : lines) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }
    std::string all() const {
        std::string text;
        for (const auto& line : lines)
            text += line + "\n";
        return text;
    }

    std::vector<std::string> lines;
};
