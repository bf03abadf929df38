#pragma once

#include <memory>
#include <string>

#include "platform/anim/GAFClip.h"
#include "platform/signal/SignalConnection.h"
#include "single/board/runtime/ClipPort.h"
#include "single/board/runtime/HeadlessClip.h"

namespace dromly {

// A clip of an animation bundle, driven by the board's clock itself rather
// than the stage, so a sequence ends on time whether or not the clip is on
// the stage: logic that waits on it never waits on the display. What the
// bundle lacks (a label, a sequence) is logged once and played by a
// headless stand-in instead.
class GafClipPort : public ClipPort {
public:
    explicit GafClipPort(platform::GAFClipPtr clip);
    ~GafClipPort() override;

    const platform::GAFClipPtr& clip() const { return _clip; }

    const std::string& name() const override { return _clip->timelineId(); }
    platform::DisplayObjectPtr display() const override { return _clip; }
    float width() const override { return _clip->timeline().width(); }
    float height() const override { return _clip->timeline().height(); }
    std::shared_ptr<platform::TextField> textField(const std::string& child) const override {
        return _clip->textField(child);
    }
    bool visible() const override { return _clip->visible(); }
    void setVisible(bool visible) override { _clip->setVisible(visible); }
    void gotoAndStop(int frame) override;
    void gotoAndPlay(int frame) override;
    void gotoAndStop(const std::string& label) override;
    void gotoAndPlay(const std::string& label) override;
    void play() override;
    void stop() override;
    bool isPlaying() const override { return _clip->isPlaying() || _standIn.isPlaying(); }
    bool loop() const override { return _clip->loop(); }
    void setLoop(bool loop) override;
    void setFrameRate(double framesPerSecond) override;
    void clearSequence() override;
    const std::string& currentSequence() const override;
    void playSequence(const std::string& sequence, bool reverse = false) override;
    void dispose() override;

private:
    // Frames count from 1 here and from 0 in the clip.
    static int clipFrame(int frame) { return frame - 1; }
    void onClipComplete(platform::Event& event);
    // Logs the first time a clip of this timeline lacks the name.
    void reportMissing(const std::string& kind, const std::string& what) const;
    void playStandIn(const std::string& sequence);
    void stopStandIn();

    platform::GAFClipPtr _clip;
    // Plays what the bundle lacks.
    HeadlessClip _standIn;
    bool _standInActive = false;
    platform::SignalConnection _frame;
};

}  // namespace dromly
