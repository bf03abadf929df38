/*
 * Turns one timeline configuration into lists and maps that can be read by frame number or name.
 * Textures are resolved through the given lookup while building, so the finished timeline holds
 * textures, not their names. The constructor counts on the rules of BundleCheck: required members
 * must be there and have the right type. The read methods answer an unknown name or index with an
 * empty list, -1 or null.
 */
#include "platform/anim/BundleTimeline.h"

#include <algorithm>

namespace platform {
namespace {

// The format only promises finite numbers; a float holds far less than a double.
float matrixNumber(const Value& n) {
    // A float ends near 3.4e38, and converting a double beyond that is undefined; 1e300 becomes
    // 1e30 here.
    return static_cast<float>(std::clamp(n.get<double>(), -1e30, 1e30));
}

BundleTimeline::Text textOf(const Value& text) {
    BundleTimeline::Text t;
    t.width = text["width"].get<float>();
    t.height = text["height"].get<float>();
    t.font = text.value("font", std::string());
    // Each of these optional members falls back to the value the new Text already has, so the
    // defaults stay in one place.
    t.size = text.value("size", t.size);
    t.color = text.value("color", t.color);
    t.align = text.value("align", t.align);
    return t;
}

}  // namespace

BundleTimeline::BundleTimeline(std::string id, const Value& configuration, const TextureLookup& textures)
    : _id(std::move(id)),
      _width(configuration.value("width", 0.0f)),
      _height(configuration.value("height", 0.0f)) {
    std::map<std::string, int> childIndex;
    for (const auto& child : configuration["children"]) {
        Child c;
        c.id = child["id"].get<std::string>();
        // A nested timeline is kept by id, since Bundle builds its timelines one after another and
        // the nested one may not exist yet.
        if (child.contains("texture"))
            c.texture = textures(child["texture"].get<std::string>());
        else if (child.contains("text"))
            c.text = textOf(child["text"]);
        else
            c.timeline = child["timeline"].get<std::string>();
        // Taken before the push, so it is the index the child gets. For children body and arm, a
        // state naming arm stores 1.
        childIndex[c.id] = static_cast<int>(_children.size());
        _children.push_back(std::move(c));
    }
    for (const auto& frame : configuration["frames"]) {
        // An empty frame adds its entry too, so positions in _frames stay equal to the
        // configuration's frame numbers.
        std::vector<State>& states = _frames.emplace_back();
        for (const auto& state : frame) {
            State s;
            s.child = childIndex.at(state["child"].get<std::string>());
            const auto& m = state["matrix"];
            s.matrix = Matrix(matrixNumber(m[0]), matrixNumber(m[1]), matrixNumber(m[2]), matrixNumber(m[3]),
                              matrixNumber(m[4]), matrixNumber(m[5]));
            s.alpha = state.value("alpha", 1.0f);
            if (state.contains("texture"))
                s.texture = textures(state["texture"].get<std::string>());
            states.push_back(std::move(s));
        }
    }
    if (configuration.contains("labels")) {
        for (const auto& [name, frame] : configuration["labels"].items())
            _labels[name] = frame.get<int>();
    }
    if (configuration.contains("sequences")) {
        for (const auto& sequence : configuration["sequences"]) {
            _sequences.push_back({sequence["id"].get<std::string>(), sequence["start"].get<int>(),
                                  sequence["end"].get<int>()});
        }
    }
    if (configuration.contains("regions")) {
        for (const auto& [name, texture] : configuration["regions"].items())
            _regions[name] = textures(texture.get<std::string>());
    }
}

const std::vector<BundleTimeline::State>& BundleTimeline::frame(int index) const {
    // Static, so the returned reference stays valid when the index is outside the frames.
    static const std::vector<State> NONE;
    return index >= 0 && index < numFrames() ? _frames[static_cast<size_t>(index)] : NONE;
}

int BundleTimeline::labelFrame(const std::string& label) const {
    auto it = _labels.find(label);
    return it == _labels.end() ? -1 : it->second;
}

const BundleTimeline::Sequence* BundleTimeline::sequence(const std::string& id) const {
    // The first match wins, and the pointer leads into this timeline, so it must not be used after
    // the timeline is gone.
    for (const Sequence& s : _sequences) {
        if (s.id == id)
            return &s;
    }
    return nullptr;
}

TexturePtr BundleTimeline::region(const std::string& name) const {
    auto it = _regions.find(name);
    return it == _regions.end() ? nullptr : it->second;
}

}  // namespace platform
