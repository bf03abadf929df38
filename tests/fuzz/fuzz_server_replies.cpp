// Feeds arbitrary bytes to the client's reading of a server reply as it
// arrives, plain and ciphered: empty, undecipherable, unparseable and
// false-like replies are failures, anything else goes to the reply handlers.
// Besides the sanitizers' findings it checks what the reading promises:
// exactly one of the reply and failure handlers runs, and a reply handed on
// is never false-like.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/service/ServiceCall.h"
#include "core/service/ServiceCaller.h"
#include "core/utils/ValueConvert.h"

using namespace dromly;
using platform::Value;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static bool keyed = (ServiceCaller::CIPHER_KEY = "cipher-key-of-the-fuzzer", true);
    (void)keyed;
    std::string body(reinterpret_cast<const char*>(bytes), size);
    for (bool ciphered : {false, true}) {
        int handled = 0;
        ServiceCall call("single/initGame", Value(), ciphered, {[&](const Value& reply) {
                             ++handled;
                             if (ValueConvert::isFalseLike(reply))
                                 std::abort();
                         }},
                         {[&] { ++handled; }});
        call.onResponse(body);
        if (handled != 1)
            std::abort();
    }
    return 0;
}
