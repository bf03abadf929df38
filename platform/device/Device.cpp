/*
 * Holds the part of a device that is the same on each platform: it remembers the requested
 * switches, vets links and builds mail links, then hands the action to a virtual method of the
 * derived class. State is stored before that method runs, so the override already sees the new
 * value.
 */
#include "platform/device/Device.h"

#include <string_view>

#include "platform/codec/PercentEncoding.h"
#include "platform/codec/UrlScheme.h"

namespace platform {

namespace {

std::string percentEncode(const std::string& text) {
    return PercentEncoding::encode(text, PercentEncoding::UNRESERVED);
}

}  // namespace

void Device::setKeepAwake(bool on) {
    _keepAwake = on;
    applyKeepAwake(on);
}

void Device::setImmersive(bool on) {
    // Without display control the request is dropped whole, and immersive() keeps its old answer.
    if (!displayControlSupported())
        return;
    _immersive = on;
    applyImmersive(on);
}

void Device::setBackgroundExecution(bool on) {
    _backgroundExecution = on;
    applyBackgroundExecution(on);
}

bool Device::openableUrl(const std::string& url) {
    std::size_t scheme = 0;
    for (const char* prefix : {"http://", "https://", "mailto:"}) {
        if (UrlScheme::matches(url, prefix))
            scheme = std::string_view(prefix).size();
    }
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f)
            return false;  // no control characters reach the handler
    }
    return scheme > 0 && url.size() > scheme;
}

bool Device::openUrl(const std::string& url) {
    return openableUrl(url) && launch(url);
}

std::string Device::mailtoUrl(const std::string& address, const std::string& subject,
                              const std::string& body) {
    // The address keeps its '@'; everything else that is not plain is escaped.
    std::string escapedAddress;
    for (char c : address)
        escapedAddress += c == '@' ? std::string("@") : percentEncode(std::string(1, c));
    std::string url = "mailto:" + escapedAddress + "?subject=" + percentEncode(subject);
    if (!body.empty())
        url += "&body=" + percentEncode(body);
    return url;
}

void Device::exit() {
    // Set first, because endProcess may not return.
    _exitRequested = true;
    endProcess();
}

}  // namespace platform
