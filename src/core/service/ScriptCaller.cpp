/*
 * Posts variables as a form through the HTTP client shared with ServiceCaller and passes the
 * response body to the caller, or logs the reason and signals an error.
 */
#include "core/service/ScriptCaller.h"

#include "core/service/ServiceCaller.h"
#include "core/utils/LogUtil.h"
#include "platform/codec/JsonText.h"
#include "platform/net/HttpClient.h"

namespace dromly {

void ScriptCaller::call(const std::string& url, OnComplete onComplete, OnError onError,
                        const platform::Value& variables, const std::string& method) {
    LogUtil::log("ScriptCaller::call", url, platform::JsonText::write(variables));
    // Variables that are not an object, such as null or a list, are sent as an empty form.
    platform::Value form = variables.is_object() ? variables : platform::Value::object();
    platform::HttpClient* http = ServiceCaller::httpClient();
    platform::HttpRequest request;
    request.method = method;
    request.url = url;
    request.setForm(form);
    // Holds its own copy of onError, because the request may finish after this call has returned.
    auto failed = [onError](const std::string& why) {
        LogUtil::log("Unable to load URL:", why);
        if (onError)
            onError();
    };
    if (url.empty())
        return;
    if (!http)
        return failed("no HTTP client");
    http->send(
        std::move(request),
        [onComplete](const platform::HttpResponse& response) {
            if (onComplete)
                onComplete(response.body);
        },
        [failed](const platform::HttpError& error) { failed(error.message); });
}

}  // namespace dromly
