/*
 * Walks a parsed configuration from the outside in and returns the first broken rule as text, or
 * an empty text when none is broken. A fault inside a timeline gets the timeline's id put in front
 * on the way out. The order matters: types are tested before values are read, a timeline's
 * children before the frames that refer to them, and each timeline by itself before the nesting
 * between them is followed. Whether a texture exists is asked through the given lookup, so no
 * picture is needed here.
 */
#include "platform/anim/BundleCheck.h"

#include <cmath>
#include <map>
#include <set>

namespace platform {
namespace {

// The type is tested first because get would throw on a text. 2.0 is refused too, being stored as
// a floating-point number.
bool isCount(const Value& v) {
    return v.is_number_integer() && v.get<long long>() >= 0;
}

// A text member, or empty when the member is missing or no text: value()
// would throw on a member of another type, and the input is not trusted.
std::string textOf(const Value& object, const char* key) {
    if (!object.is_object())
        return "";
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

// Gives a pointer into the configuration, valid as long as that is, or null. The first match is
// enough, as duplicate ids are refused before the frames are checked.
const Value* childNamed(const Value& children, const std::string& id) {
    for (const auto& child : children) {
        if (textOf(child, "id") == id)
            return &child;
    }
    return nullptr;
}

}  // namespace

std::string BundleCheck::problem(const Value& bundle, const TextureLookup& hasTexture) {
    if (!bundle.is_object())
        return "the configuration is not an object";
    const auto version = bundle.find("version");
    // The tests stop at the first that holds, so the version is read as a number only once it is
    // known to be there and to be an integer.
    if (textOf(bundle, "format") != FORMAT || version == bundle.end() || !version->is_number_integer() ||
        version->get<long long>() != VERSION) {
        return std::string("not a ") + FORMAT + " of version " + std::to_string(VERSION);
    }
    const auto rate = bundle.find("frameRate");
    if (rate == bundle.end() || !rate->is_number() || !(rate->get<double>() > 0))
        return "frameRate must be above 0";
    const auto atlases = bundle.find("atlases");
    if (atlases == bundle.end() || !atlases->is_array())
        return "atlases must be a list";
    for (const auto& atlas : *atlases) {
        if (!atlas.is_string() || atlas.get<std::string>().empty())
            return "atlas names must be texts";
    }
    const auto timelines = bundle.find("timelines");
    if (timelines == bundle.end() || !timelines->is_object() || timelines->empty())
        return "no timelines";
    for (const auto& [id, timeline] : timelines->items()) {
        auto found = timelineProblem(timeline, *timelines, hasTexture);
        if (!found.empty())
            return "timeline " + id + ": " + found;
    }
    // Comes last because it reads children and nested names without testing their types, which the
    // loop above has settled for each timeline.
    return nestingProblem(*timelines);
}

std::string BundleCheck::timelineProblem(const Value& timeline, const Value& timelines,
                                         const TextureLookup& hasTexture) {
    if (!timeline.is_object())
        return "not an object";
    for (const char* size : {"width", "height"}) {
        auto it = timeline.find(size);
        // The size may be left out, and BundleTimeline then takes 0; a given one must be a number
        // from 0 up.
        if (it != timeline.end() && !(it->is_number() && it->get<double>() >= 0))
            return std::string("bad ") + size;
    }
    const auto children = timeline.find("children");
    if (children == timeline.end() || !children->is_array())
        return "children must be a list";
    std::set<std::string> ids;
    for (const auto& child : *children) {
        if (!child.is_object() || !child.contains("id") || !child["id"].is_string())
            return "a child without an id";
        std::string childId = child["id"];
        if (!ids.insert(childId).second)
            return "two children are named " + childId;
        bool image = child.contains("texture"), nested = child.contains("timeline"),
             text = child.contains("text");
        // A child with a texture and a text counts 2 and one with none of the three counts 0; both
        // are refused. BundleTimeline relies on this when it takes a child without texture or text
        // as a nested timeline.
        if (int(image) + int(nested) + int(text) != 1)
            return "child " + childId + " needs one of a texture, a timeline or a text";
        if (text) {
            if (auto found = textProblem(child["text"]); !found.empty())
                return "child " + childId + ": " + found;
        }
        if (image && !(child["texture"].is_string() && hasTexture(child["texture"]))) {
            return "child " + childId + " shows a missing texture";
        }
        // A timeline naming itself passes here, as its id exists; nestingProblem finds that.
        if (nested &&
            !(child["timeline"].is_string() && timelines.contains(child["timeline"].get<std::string>()))) {
            return "child " + childId + " nests a missing timeline";
        }
    }
    const auto frames = timeline.find("frames");
    if (frames == timeline.end() || !frames->is_array() || frames->empty())
        return "no frames";
    long long count = (long long)frames->size();
    for (std::size_t f = 0; f < frames->size(); ++f) {
        const Value& frame = (*frames)[f];
        if (!frame.is_array())
            return "frame " + std::to_string(f) + " is not a list";
        std::set<std::string> shown;
        for (const auto& state : frame) {
            auto found = stateProblem(state, *children, hasTexture);
            // The child's name is read only from a state that passed, since stateProblem has then
            // proved it is a text.
            if (found.empty() && !shown.insert(state["child"].get<std::string>()).second)
                found = "a child shown twice";
            if (!found.empty())
                return "frame " + std::to_string(f) + ": " + found;
        }
    }
    if (auto labels = timeline.find("labels"); labels != timeline.end()) {
        if (!labels->is_object())
            return "labels must be an object";
        for (const auto& [name, frame] : labels->items()) {
            // Frames count from 0, so with 10 frames a label may point at 0 to 9.
            if (!isCount(frame) || frame.get<long long>() >= count)
                return "label " + name + " is outside the frames";
        }
    }
    if (auto sequences = timeline.find("sequences"); sequences != timeline.end()) {
        if (!sequences->is_array())
            return "sequences must be a list";
        for (const auto& sequence : *sequences) {
            if (!sequence.is_object() || !sequence.contains("id") || !sequence["id"].is_string()) {
                return "a sequence without an id";
            }
            // A missing start or end becomes a null value, which isCount refuses, so it needs no
            // test of its own.
            const Value& start = sequence.value("start", Value());
            const Value& end = sequence.value("end", Value());
            // The end is itself a frame of the sequence, and start needs no upper limit of its own
            // as it may not pass the end. With 10 frames, 3 to 9 and 9 to 9 pass, 3 to 10 does
            // not.
            if (!isCount(start) || !isCount(end) || start.get<long long>() > end.get<long long>() ||
                end.get<long long>() >= count) {
                return "sequence " + sequence["id"].get<std::string>() + " is outside the frames";
            }
        }
    }
    if (auto regions = timeline.find("regions"); regions != timeline.end()) {
        if (!regions->is_object())
            return "regions must be an object";
        for (const auto& [name, texture] : regions->items()) {
            if (!texture.is_string() || !hasTexture(texture))
                return "region " + name + " shows a missing texture";
        }
    }
    return "";
}

std::string BundleCheck::textProblem(const Value& text) {
    if (!text.is_object())
        return "a text is an object";
    for (const char* size : {"width", "height"}) {
        auto it = text.find(size);
        if (it == text.end() || !it->is_number() || !(it->get<double>() >= 0) ||
            !std::isfinite(it->get<double>()))
            return std::string("a text needs its ") + size;
    }
    if (auto font = text.find("font");
        font != text.end() && !(font->is_string() && !font->get<std::string>().empty()))
        return "a text's font is a name";
    if (auto size = text.find("size"); size != text.end()) {
        if (!size->is_number() || !(size->get<double>() > 0) || !std::isfinite(size->get<double>()))
            return "a text's size must be above 0";
    }
    if (auto color = text.find("color"); color != text.end()) {
        // Three bytes at most: 16777215 passes and 16777216 does not.
        if (!color->is_number_integer() || color->get<long long>() < 0 || color->get<long long>() > 0xffffff)
            return "a text's color is 0 to 0xffffff";
    }
    if (auto align = text.find("align"); align != text.end()) {
        static const std::set<std::string> ALIGNS = {"left", "center", "right"};
        if (!align->is_string() || !ALIGNS.contains(align->get<std::string>()))
            return "a text's align is left, center or right";
    }
    return "";
}

std::string BundleCheck::stateProblem(const Value& state, const Value& children,
                                      const TextureLookup& hasTexture) {
    if (!state.is_object() || !state.contains("child") || !state["child"].is_string())
        return "a state without a child";
    std::string id = state["child"];
    const Value* child = childNamed(children, id);
    if (child == nullptr)
        return "no child " + id;
    const auto matrix = state.find("matrix");
    if (matrix == state.end() || !matrix->is_array() || matrix->size() != 6)
        return id + ": a matrix of six numbers";
    for (const auto& n : *matrix) {
        if (!n.is_number() || !std::isfinite(n.get<double>()))
            return id + ": a matrix of six numbers";
    }
    // Alpha may be left out, and BundleTimeline then takes 1.
    if (auto alpha = state.find("alpha"); alpha != state.end()) {
        if (!alpha->is_number() || alpha->get<double>() < 0 || alpha->get<double>() > 1)
            return id + ": alpha is 0 to 1";
    }
    if (auto texture = state.find("texture"); texture != state.end()) {
        // This asks what kind the child was declared as, not what the frame gives it; a nested
        // timeline or a text cannot take a texture from a frame.
        if (!child->contains("texture"))
            return id + ": only an image shows a texture";
        if (!texture->is_string() || !hasTexture(*texture))
            return id + ": a missing texture";
    }
    return "";
}

std::string BundleCheck::nestingProblem(const Value& timelines) {
    // Depth-first through the nesting; a timeline met again on the path is a
    // cycle. The path never grows past the deepest nesting allowed, which
    // also bounds the recursion on hostile input. Each timeline's parts (its
    // children and theirs, as a clip of it holds them) are counted on the
    // way, so a bundle cannot make a clip of millions of objects.
    std::map<std::string, int> mark;  // 1 on the path, 2 done
    std::map<std::string, long long> parts;
    std::string fault;
    // A std::function, because the lambda has to call itself by name. False means that fault is
    // set, and it unwinds the whole walk.
    std::function<bool(const std::string&, int)> visit = [&](const std::string& id, int depth) {
        if (depth > MAX_NESTING) {
            fault = "timelines are nested deeper than " + std::to_string(MAX_NESTING);
            return false;
        }
        mark[id] = 1;
        long long count = 0;
        for (const auto& child : timelines[id]["children"]) {
            ++count;
            if (child.contains("timeline")) {
                std::string nested = child["timeline"];
                // Asking the map for an id not met yet adds it with 0, which stands for unvisited.
                if (mark[nested] == 1) {
                    fault = "timeline " + nested + " is nested inside itself";
                    return false;
                }
                if (mark[nested] == 0 && !visit(nested, depth + 1))
                    return false;
                // Added for each use, on top of the child itself: a timeline of 3 children, one of
                // them nesting a timeline of 5, has 3 + 5 = 8 parts.
                count += parts[nested];
            }
            // Tested after each child, so the sum stops growing soon after the limit instead of
            // multiplying through the levels.
            if (count > MAX_PARTS) {
                fault = "a clip of timeline " + id + " would hold more than " + std::to_string(MAX_PARTS) +
                        " parts";
                return false;
            }
        }
        parts[id] = count;
        mark[id] = 2;
        return true;
    };
    // Each timeline gets its turn as a start, since one that no other nests would otherwise go
    // unchecked.
    for (const auto& [id, timeline] : timelines.items()) {
        if (mark[id] == 0 && !visit(id, 1))
            return fault;
    }
    return "";
}

}  // namespace platform
