#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Matrix.h"
#include "platform/display/Texture.h"
#include "platform/value/Value.h"

namespace platform {

// One timeline of a converted bundle, ready to be shown: children with
// their textures resolved, every frame's child states, labels, sequences
// and custom regions. Frames are counted from 0.
class BundleTimeline {
public:
    using TextureLookup = std::function<TexturePtr(const std::string&)>;

    // A text box the game writes into (a counter, a label), in the
    // bundle's fonts.
    struct Text {
        float width = 0;
        float height = 0;
        std::string font;
        float size = 12;
        unsigned color = 0xffffff;
        std::string align = "center";
    };
    // An image (texture), a nested timeline (by id) or a text box.
    struct Child {
        std::string id;
        TexturePtr texture;
        std::string timeline;
        std::optional<Text> text;
    };
    struct State {
        int child = 0;
        Matrix matrix;
        float alpha = 1;
        // None: the child's own texture.
        TexturePtr texture;
    };
    struct Sequence {
        std::string id;
        int start = 0;
        int end = 0;
    };

    // From a configuration that passed BundleCheck, with every texture it
    // names found by the lookup.
    BundleTimeline(std::string id, const Value& configuration, const TextureLookup& textures);

    const std::string& id() const { return _id; }
    float width() const { return _width; }
    float height() const { return _height; }
    const std::vector<Child>& children() const { return _children; }
    int numFrames() const { return static_cast<int>(_frames.size()); }
    // Back to front; empty for a frame out of range.
    const std::vector<State>& frame(int index) const;
    const std::map<std::string, int>& labels() const { return _labels; }
    // -1 for an unknown label.
    int labelFrame(const std::string& label) const;
    const std::vector<Sequence>& sequences() const { return _sequences; }
    // None for an unknown id.
    const Sequence* sequence(const std::string& id) const;
    const std::map<std::string, TexturePtr>& regions() const { return _regions; }
    // None for an unknown name.
    TexturePtr region(const std::string& name) const;

private:
    std::string _id;
    float _width = 0;
    float _height = 0;
    std::vector<Child> _children;
    std::vector<std::vector<State>> _frames;
    std::map<std::string, int> _labels;
    std::vector<Sequence> _sequences;
    std::map<std::string, TexturePtr> _regions;
};

}  // namespace platform
