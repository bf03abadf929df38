#pragma once

#include <map>
#include <memory>
#include <string>

#include "single/board/runtime/ClipPort.h"

namespace platform {
class Tween;
}

namespace dromly {

// A clip without a picture, for a board that has no view and in place of a
// clip or sequence the bundles lack. Whatever it plays without looping ends
// after a nominal length (the next frame unless told otherwise) on the
// board's clock; a looping play never ends.
class HeadlessClip : public ClipPort {
public:
    explicit HeadlessClip(std::string name);
    ~HeadlessClip() override;

    // How long a sequence takes here, in seconds; 0 is the next frame.
    void setSequenceLength(const std::string& sequence, double seconds);

    const std::string& name() const override { return _name; }
    platform::DisplayObjectPtr display() const override { return nullptr; }
    float width() const override { return 0; }
    float height() const override { return 0; }
    std::shared_ptr<platform::TextField> textField(const std::string&) const override { return nullptr; }
    bool visible() const override { return _visible; }
    void setVisible(bool visible) override { _visible = visible; }
    void gotoAndStop(int frame) override;
    void gotoAndPlay(int frame) override;
    void gotoAndStop(const std::string& label) override;
    void gotoAndPlay(const std::string& label) override;
    void play() override;
    void stop() override;
    bool isPlaying() const override { return _playing; }
    bool loop() const override { return _loop; }
    void setLoop(bool loop) override { _loop = loop; }
    void setFrameRate(double) override {}
    void clearSequence() override { _sequence.clear(); }
    const std::string& currentSequence() const override { return _sequence; }
    void playSequence(const std::string& sequence, bool reverse = false) override;
    void dispose() override;

private:
    void start();
    void cancelEnd();
    void end();

    std::string _name;
    std::string _sequence;
    std::map<std::string, double> _lengths;
    std::shared_ptr<platform::Tween> _pendingEnd;
    bool _visible = true;
    bool _playing = false;
    // A new clip loops, as a GAF clip does.
    bool _loop = true;
};

}  // namespace dromly
