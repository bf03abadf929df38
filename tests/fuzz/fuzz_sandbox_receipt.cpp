// Feeds arbitrary text to the check of the sandbox store's receipts, the
// check a sandbox game server makes before it pays: the whole text as a
// self-contained receipt, and, split at its first line break, as a purchase
// record with its signature. Besides the sanitizers' findings it checks what
// the check promises: whatever passes was signed, so the record it yields
// makes a receipt that passes again with the same record; a receipt changed
// in its last character no longer passes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/codec/JsonText.h"
#include "platform/native/SandboxReceipt.h"

using platform::SandboxReceipt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(bytes), size);
    if (auto record = SandboxReceipt::verifyReceipt(text)) {
        std::string remade = SandboxReceipt::makeReceipt(platform::JsonText::write(*record));
        auto again = SandboxReceipt::verifyReceipt(remade);
        if (!again || *again != *record)
            std::abort();
        std::string forged = text;
        forged.back() = forged.back() == '0' ? '1' : '0';
        if (forged != text && SandboxReceipt::verifyReceipt(forged))
            std::abort();
    }
    auto lineBreak = text.find('\n');
    if (lineBreak != std::string::npos) {
        std::string json = text.substr(0, lineBreak);
        if (SandboxReceipt::verifySigned(json, text.substr(lineBreak + 1)) &&
            SandboxReceipt::sign(json) != text.substr(lineBreak + 1))
            std::abort();
    }
    return 0;
}
