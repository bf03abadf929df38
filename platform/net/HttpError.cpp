/*
 * Builds errors so that the kind alone settles `reachedServer`, with the status form going through
 * the same function.
 */
#include "platform/net/HttpError.h"

namespace platform {

HttpError HttpError::of(Kind kind, std::string message) {
    HttpError error;
    error.kind = kind;
    error.message = std::move(message);
    // A timeout keeps this true: the server may have acted on the request before the wait ended.
    error.reachedServer = kind != Kind::InvalidRequest && kind != Kind::CouldNotResolve &&
                          kind != Kind::CouldNotConnect && kind != Kind::Tls;
    return error;
}

HttpError HttpError::ofStatus(int status, std::string body) {
    HttpError error = of(Kind::HttpStatus, "HTTP status " + std::to_string(status));
    error.status = status;
    error.body = std::move(body);
    return error;
}

}  // namespace platform
