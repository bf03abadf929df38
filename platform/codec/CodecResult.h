#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace platform {

// The outcome of decoding or encoding: a value, or a one-line error that says
// what was wrong and where. No codec lets an exception out; callers test ok()
// and read value() only when it holds.
template <typename T>
class CodecResult {
public:
    static CodecResult success(T value) {
        CodecResult result;
        result._value = std::move(value);
        return result;
    }
    static CodecResult failure(std::string error) {
        CodecResult result;
        result._error = std::move(error);
        return result;
    }

    bool ok() const { return _value.has_value(); }
    explicit operator bool() const { return ok(); }

    const T& value() const& {
        assert(ok());
        return *_value;
    }
    T& value() & {
        assert(ok());
        return *_value;
    }
    T&& value() && {
        assert(ok());
        return std::move(*_value);
    }
    const std::string& error() const { return _error; }

private:
    CodecResult() = default;

    std::optional<T> _value;
    std::string _error;
};

}  // namespace platform
