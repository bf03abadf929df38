// Feeds arbitrary bytes to the development server's reading of an API
// request: the URL-encoded form of the body, then the framing of its field
// `data` with the headers taken from the fields "u", "s" and "m", under each
// of the eight settings of signature, message ids and cipher. Besides the
// sanitizers' findings it checks what the framing promises: a refusal is a
// 4xx with a code; a request taken carries the sender's id and a value that
// writes back as JSON.
#include <httplib.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "WireFraming.h"
#include "platform/codec/JsonText.h"

using dromly::server::ApiRequest;
using dromly::server::WireError;
using dromly::server::WireFraming;

namespace {

// The fields of the body as the server reads them.
std::map<std::string, std::string> formFields(const std::string& body) {
    httplib::Params fields;
    httplib::detail::parse_query_text(body, fields);
    return std::map<std::string, std::string>(fields.begin(), fields.end());
}

std::string field(const std::map<std::string, std::string>& form, const std::string& name) {
    auto it = form.find(name);
    return it == form.end() ? "" : it->second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const auto form = formFields(std::string(reinterpret_cast<const char*>(bytes), size));
    auto data = form.find("data");
    std::optional<std::string> value =
        data == form.end() ? std::nullopt : std::optional<std::string>(data->second);
    for (int switches = 0; switches < 8; ++switches) {
        WireFraming framing(
            {"signing-key", "cipher-key", (switches & 1) != 0, (switches & 2) != 0, (switches & 4) != 0});
        auto read = framing.read(value, field(form, "u"), field(form, "s"), field(form, "m"));
        if (const auto* refused = std::get_if<WireError>(&read)) {
            if (refused->status < 400 || refused->status > 499 || refused->code.empty())
                std::abort();
            continue;
        }
        const ApiRequest& request = std::get<ApiRequest>(read);
        if (request.userId != field(form, "u") || request.userId.size() > WireFraming::MAX_ID_LENGTH)
            std::abort();
        // What was taken can be written back as JSON that reads again.
        if (!platform::JsonText::parse(platform::JsonText::write(request.params)))
            std::abort();
    }
    return 0;
}
