/*
 * Expands key-framed sequences into one flat list of frames, each a list of child states with a
 * matrix and an alpha. The sequences are laid end to end in that list, and each one's start and
 * end index is recorded beside it. For each sequence the keys are checked first, then each frame
 * asks for the value of every property of a child, interpolated between its keys, and builds the
 * matrix from them. The lookup relies on that check, since it needs key frames that rise.
 */
#include "TimelineExpander.h"

#include <cmath>
#include <map>
#include <numbers>
#include <set>

namespace tools {

using platform::Value;

namespace {

const std::set<std::string> KEY_PROPERTIES = {"frame",  "x",     "y",       "rotation", "scaleX",
                                              "scaleY", "alpha", "visible", "texture",  "ease"};
const std::set<std::string> EASES = {"linear", "in", "out", "inOut", "step"};

// These live as long as the program because field() hands its fallback back by reference; a
// temporary passed there would dangle.
const Value NO_LIST = Value::array();
const Value NO_OBJECT = Value::object();

// The member, or the fallback when it is missing: a reference either way.
const Value& field(const Value& object, const char* name, const Value& fallback) {
    if (!object.is_object())
        return fallback;
    auto it = object.find(name);
    return it == object.end() ? fallback : *it;
}

// Keeps four decimals. A tiny negative such as -0.00001 rounds to -0, which compares equal to 0
// and is replaced by plain 0.
double rounded(double v) {
    double r = std::round(v * 10000) / 10000;
    return r == 0 ? 0 : r;  // no "-0" in the output
}

// The key list of one child: every key an object with a frame inside the
// sequence, frames rising, properties known.
std::string keysProblem(const Value& keys, int frames) {
    if (!keys.is_array())
        return "keys must be a list";
    // Starting at -1 allows a first key on frame 0 and refuses negative frames. In a sequence of
    // 10 frames the last key may stand on frame 9.
    int previous = -1;
    for (const auto& key : keys) {
        if (!key.is_object() || !key.contains("frame") || !key["frame"].is_number_integer())
            return "a key without a frame";
        int frame = key["frame"];
        if (frame <= previous || frame >= frames)
            return "key frames must rise inside the sequence";
        previous = frame;
        for (const auto& [name, value] : key.items()) {
            if (!KEY_PROPERTIES.contains(name))
                return "unknown key property " + name;
            if (name == "ease" && !(value.is_string() && EASES.contains(value.get<std::string>())))
                return "unknown ease";
            bool typed = name == "ease" || name == "frame" ||
                         (name == "visible"   ? value.is_boolean()
                          : name == "texture" ? value.is_string()
                                              : value.is_number());
            if (!typed)
                return "key property " + name + " has the wrong type";
        }
    }
    return "";
}

}  // namespace

// Maps progress from 0 to 1 onto an eased progress with the same ends. With inOut, 0.25 gives
// 0.125 and 0.75 gives 0.875, the two halves mirroring each other. Linear falls through to the
// last line; step never gets here, as property() answers it first.
double TimelineExpander::eased(double t, const std::string& ease) {
    if (ease == "in")
        return t * t;
    if (ease == "out")
        return 1 - (1 - t) * (1 - t);
    if (ease == "inOut")
        return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    return t;
}

// Finds the last key at or before the frame and the first one after it, counting only keys that
// hold this property, so each property of a child runs on its own track. The loop stops at the
// first later key, which is right only because key frames rise.
Value TimelineExpander::property(const Value& keys, const std::string& name, int frame,
                                 const Value& fallback) {
    const Value* before = nullptr;
    const Value* after = nullptr;
    for (const auto& key : keys) {
        if (!key.contains(name))
            continue;
        if (key["frame"].get<int>() <= frame) {
            before = &key;
        } else {
            after = &key;
            break;
        }
    }
    if (before == nullptr && after == nullptr)
        return fallback;
    // Before its first key a number takes that key's value; visibility and
    // texture stay the child's own until a key changes them.
    if (before == nullptr)
        return (*after)[name].is_number() ? (*after)[name] : fallback;
    // Past the last key the value holds to the end of the sequence.
    if (after == nullptr)
        return (*before)[name];
    // The ease is read from the later key, so a key's ease shapes the way to it, not the way from
    // it.
    std::string ease = after->value("ease", "linear");
    const Value& from = (*before)[name];
    const Value& to = (*after)[name];
    // Booleans and texture names cannot be blended, so they keep the earlier key's value until the
    // next key's frame is reached.
    if (ease == "step" || !from.is_number() || !to.is_number())
        return from;
    // The divisor is at least 1, since the earlier key is at or before the frame and the later one
    // after it. With x 0 on frame 10 and 100 on frame 20, frame 15 gives t 0.5: x is 50 when
    // linear and 25 with ease in.
    double t = double(frame - (*before)["frame"].get<int>()) /
               ((*after)["frame"].get<int>() - (*before)["frame"].get<int>());
    return from.get<double>() + (to.get<double>() - from.get<double>()) * eased(t, ease);
}

// `error` must be empty on entry, as it is tested after each sequence to tell whether that one
// failed.
Value TimelineExpander::expand(const Value& description, std::string& error) {
    Value out = Value::object();
    for (const char* size : {"width", "height"}) {
        if (description.contains(size))
            out[size] = description[size];
    }
    const Value& children = field(description, "children", NO_LIST);
    out["children"] = Value::array();
    for (const auto& child : children) {
        // The pivot is worked into every matrix below, so the children in the output go without
        // it.
        Value plain = child;
        if (plain.is_object())
            plain.erase("pivot");
        out["children"].push_back(plain);
    }
    Value frames = Value::array();
    Value labels = Value::object();
    Value sequences = Value::array();
    for (const auto& sequence : field(description, "sequences", NO_LIST)) {
        if (!sequence.is_object() || !sequence.contains("id") || !sequence["id"].is_string()) {
            error = "a sequence without an id";
            return {};
        }
        std::string id = sequence["id"];
        // The index of the sequence's first frame in the shared list. After a sequence of 5
        // frames, one of 10 gets start 5 and end 14.
        int start = int(frames.size());
        expandSequence(sequence, children, frames, error);
        if (!error.empty()) {
            error = "sequence " + id + ": " + error;
            return {};
        }
        labels[id] = start;
        sequences.push_back({{"id", id}, {"start", start}, {"end", int(frames.size()) - 1}});
    }
    // The description's own labels are set last, so one that has the name of a sequence replaces
    // that sequence's label.
    for (const auto& [name, frame] : field(description, "labels", NO_OBJECT).items())
        labels[name] = frame;
    out["frames"] = frames;
    out["labels"] = labels;
    out["sequences"] = sequences;
    if (description.contains("regions"))
        out["regions"] = description["regions"];
    return out;
}

void TimelineExpander::expandSequence(const Value& sequence, const Value& children, Value& frames,
                                      std::string& error) {
    int count = sequence.value("frames", 0);
    if (count <= 0) {
        error = "frames must be above 0";
        return;
    }
    // Without an order, the states of a frame follow the order of the children list.
    Value order = field(sequence, "order", NO_LIST);
    if (order.empty()) {
        for (const auto& child : children)
            order.push_back(child.value("id", ""));
    }
    const Value& keys = field(sequence, "keys", NO_OBJECT);
    std::map<std::string, const Value*> byId;
    for (const auto& child : children) {
        if (child.is_object() && child.contains("id") && child["id"].is_string())
            byId[child["id"]] = &child;
    }
    // All keys are checked before the first frame is built, because property() reads the frame of
    // a key without testing it.
    for (const auto& [id, list] : keys.items()) {
        if (!byId.contains(id))
            error = "keys for no child " + id;
        else if (auto problem = keysProblem(list, count); !problem.empty())
            error = id + ": " + problem;
        if (!error.empty())
            return;
    }
    for (int f = 0; f < count; ++f) {
        Value frame = Value::array();
        for (const auto& idValue : order) {
            std::string id = idValue.is_string() ? idValue.get<std::string>() : "";
            if (!byId.contains(id)) {
                error = "order names no child " + id;
                return;
            }
            const Value& child = *byId[id];
            const Value& childKeys = field(keys, id.c_str(), NO_LIST);
            // A hidden child gets no state at all in the frame; it is left out, not given alpha 0.
            if (!property(childKeys, "visible", f, true).get<bool>())
                continue;
            const Value& pivot = field(child, "pivot", NO_LIST);
            double px = pivot.empty() ? 0.0 : pivot.at(0).get<double>();
            double py = pivot.empty() ? 0.0 : pivot.at(1).get<double>();
            // The position defaults to the pivot, so a child without keys gets the identity matrix
            // and stays where it is.
            double x = property(childKeys, "x", f, px), y = property(childKeys, "y", f, py);
            double angle = property(childKeys, "rotation", f, 0.0).get<double>() * std::numbers::pi / 180;
            double sx = property(childKeys, "scaleX", f, 1.0), sy = property(childKeys, "scaleY", f, 1.0);
            // The scale applies first and the rotation after it: a and b are the turned x axis, c
            // and d the turned y axis.
            double a = std::cos(angle) * sx, b = std::sin(angle) * sx;
            double c = -std::sin(angle) * sy, d = std::cos(angle) * sy;
            // The last two matrix values are chosen so that the pivot lands on (x, y). With pivot
            // x 10, x left at 10 and scaleX 2, the shift is 10 - 20 = -10, and the pivot maps to 2
            // * 10 - 10 = 10.
            Value state = {{"child", id},
                           {"matrix",
                            {rounded(a), rounded(b), rounded(c), rounded(d), rounded(x - (a * px + c * py)),
                             rounded(y - (b * px + d * py))}},
                           {"alpha", rounded(property(childKeys, "alpha", f, 1.0))}};
            // The texture is written only when it differs from the child's own, so a state without
            // one means the child's texture.
            Value texture = property(childKeys, "texture", f, Value());
            if (texture.is_string() && texture != child.value("texture", Value()))
                state["texture"] = texture;
            frame.push_back(state);
        }
        frames.push_back(frame);
    }
}

}  // namespace tools
