#pragma once

#include <vector>

#include "platform/display/Animatable.h"
#include "platform/display/Image.h"

namespace platform {

// An image that steps through a sequence of textures. It moves only while
// something advances it (the stage's juggler, once added there). At the end
// of the sequence it sends "complete": every round when looping, once when
// not, and then rests on the last frame.
class MovieClip : public Image, public Animatable {
public:
    MovieClip(const std::vector<TexturePtr>& textures, float fps = 12);

    int numFrames() const { return static_cast<int>(_frames.size()); }
    void addFrame(TexturePtr texture, double duration = -1);
    void addFrameAt(int index, TexturePtr texture, double duration = -1);
    // The last frame is never removed: a clip always has one.
    void removeFrameAt(int index);
    TexturePtr getFrameTexture(int index) const;
    void setFrameTexture(int index, TexturePtr texture);
    double getFrameDuration(int index) const;
    void setFrameDuration(int index, double seconds);

    float fps() const { return _fps; }
    // Gives every frame the duration 1 / fps.
    void setFps(float fps);
    bool loop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }

    int currentFrame() const { return _currentFrame; }
    void setCurrentFrame(int frame);
    double currentTime() const { return _currentTime; }
    double totalTime() const;
    bool isPlaying() const { return _playing && !isComplete(); }
    bool isComplete() const { return !_loop && totalTime() > 0 && _currentTime >= totalTime(); }

    void play() { _playing = true; }
    void pause() { _playing = false; }
    // Pauses and goes back to the first frame.
    void stop();

    void advanceTime(double seconds) override;

private:
    struct Frame {
        TexturePtr texture;
        double duration;
    };

    double frameStart(int index) const;
    void showFrame(int index);

    std::vector<Frame> _frames;
    float _fps;
    bool _loop = true;
    bool _playing = true;
    int _currentFrame = 0;
    double _currentTime = 0;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace platform
