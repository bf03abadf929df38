#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What every desktop sandbox of a native service shares: its own time,
// driven from the frame loop (`update`) or by tests (`advance`); answers that
// arrive later, never inside the call that asked; and a script per
// operation that tests fill with answers, failures, cancellations and delays.
class SandboxService {
public:
    struct Step {
        enum class Kind { Answer, Fail, Cancel };
        Kind kind = Kind::Answer;
        double delayMs = 0;
        std::string code;  // a failure's error code, where the service has codes
        std::string message;

        static Step answer(double delayMs = 0) { return {Kind::Answer, delayMs, {}, {}}; }
        static Step fail(std::string message = "sandbox failure", std::string code = "", double delayMs = 0) {
            return {Kind::Fail, delayMs, std::move(code), std::move(message)};
        }
        static Step cancel(double delayMs = 0) { return {Kind::Cancel, delayMs, {}, {}}; }
    };

    // Where sandboxes write what the real service would show the player.
    static inline std::function<void(const std::string&)> LOG_SINK;

    // `service` names the sandbox in its log lines ("billing", "ads", ...).
    explicit SandboxService(std::string service = "sandbox") : _service(std::move(service)) {}
    virtual ~SandboxService() = default;

    const std::string& serviceName() const { return _service; }

    // The next call of `operation` takes this step; steps queue up in order.
    // Unscripted calls answer after the default delay.
    void script(const std::string& operation, Step step) { _scripts[operation].push_back(std::move(step)); }
    void setDefaultDelay(double ms) { _defaultDelayMs = ms; }

    void update(double nowMs);
    void advance(double ms) { update(_nowMs + ms); }
    // While a call is delivered, the moment it was due: so chained delays add
    // up exactly however coarse the updates are.
    double now() const { return _deliveringAtMs.value_or(_nowMs); }

    Step nextStep(const std::string& operation);
    // Runs `call` once the sandbox's time has moved `delayMs` on (at the
    // next update at the earliest).
    void later(double delayMs, std::function<void()> call);

    // Writes a line where the real service would have shown something.
    static void log(const std::string& line);
    // The one line of an answer: the service, the operation and how it ended
    // ("billing purchase: cancelled coins_1"). Never a receipt, a signature
    // or a token.
    void answered(const std::string& operation, const std::string& outcome) const;

private:
    std::string _service;

    struct Due {
        double atMs;
        std::uint64_t order;
        std::function<void()> call;
    };

    std::map<std::string, std::deque<Step>> _scripts;
    std::vector<Due> _due;
    double _nowMs = 0;
    double _defaultDelayMs = 0;
    std::optional<double> _deliveringAtMs;
    std::uint64_t _order = 0;
};

}  // namespace platform
