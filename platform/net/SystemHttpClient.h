#pragma once

// The HTTP client of the build: libcurl on the desktop, the browser's fetch
// in the web build.
#ifdef __EMSCRIPTEN__
#include "platform/web/FetchHttpClient.h"
namespace platform {
using SystemHttpClient = FetchHttpClient;
}
#else
#include "platform/net/CurlHttpClient.h"
namespace platform {
using SystemHttpClient = CurlHttpClient;
}
#endif
