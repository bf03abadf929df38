/*
 * Fills the body of a request together with the content type that describes it, and checks the
 * parts that go into the request's head. Each body setter overwrites both fields, so the last one
 * called decides what is sent. `validationError` returns the first problem it meets and does not
 * look at the body.
 */
#include "platform/net/HttpRequest.h"

#include "platform/codec/PercentEncoding.h"
#include "platform/codec/UrlScheme.h"

namespace platform {

void HttpRequest::setText(std::string text) {
    contentType = "application/json";
    body = std::move(text);
}

void HttpRequest::setBytes(const std::vector<std::uint8_t>& bytes) {
    contentType = "application/octet-stream";
    body.assign(bytes.begin(), bytes.end());
}

void HttpRequest::setForm(const std::vector<std::pair<std::string, std::string>>& fields) {
    contentType = "application/x-www-form-urlencoded";
    body.clear();
    for (const auto& [name, value] : fields) {
        // Even an empty first field leaves "=" behind, so this holds from the second field on: a=1
        // and b=2 give "a=1&b=2".
        if (!body.empty())
            body += '&';
        body += urlEncode(name) + '=' + urlEncode(value);
    }
}

void HttpRequest::setForm(const Value& object) {
    std::vector<std::pair<std::string, std::string>> fields;
    // Anything but an object gives an empty form, which still has a content type and so counts as
    // a body.
    if (object.is_object()) {
        for (const auto& [name, value] : object.items()) {
            // The number 5 becomes "5"; dumping a string as well would put JSON quotes into the
            // field.
            fields.emplace_back(name, value.is_string() ? value.get<std::string>() : value.dump());
        }
    }
    setForm(fields);
}

std::string HttpRequest::urlEncode(const std::string& text) {
    return PercentEncoding::encode(text, PercentEncoding::UNRESERVED, true);
}

}  // namespace platform

namespace platform {

namespace {

bool hasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

std::string HttpRequest::validationError() const {
    if (!UrlScheme::matches(url, "http://") && !UrlScheme::matches(url, "https://")) {
        return "only http and https addresses are requested";
    }
    if (hasLineBreak(url) || url.find(' ') != std::string::npos)
        return "the address holds a blank or a line break";
    if (method.empty() || method.find_first_of(" \r\n") != std::string::npos)
        return "bad method";
    if (hasLineBreak(contentType))
        return "line break in the content type";
    for (const auto& [name, value] : headers) {
        if (name.empty() || name.find_first_of(":; \t\r\n") != std::string::npos) {
            return "bad header name \"" + name + "\"";
        }
        // A value such as "a\r\nX: 1" would otherwise start a header line of its own.
        if (hasLineBreak(value))
            return "line break in the value of header \"" + name + "\"";
    }
    return {};
}

}  // namespace platform
