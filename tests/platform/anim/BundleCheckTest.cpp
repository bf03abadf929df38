/*
 * Starts from one valid bundle description and breaks it in one place at a time, expecting
 * BundleCheck::problem to return a text that names the fault, or an empty text when nothing is
 * wrong. The check gets the JSON and a callback that says whether a texture exists, so no zip,
 * atlas or picture is needed. A second builder adds generated chains of nested timelines to the
 * same bundle, to test the limits on nesting depth and on the number of objects in a clip.
 */
#include <gtest/gtest.h>

#include "platform/anim/BundleCheck.h"

namespace {

using platform::BundleCheck;
using platform::Value;

// The positions in this text matter: the cases below address its parts by JSON pointer, for
// example /timelines/hero/children/2 for the text child. Hero has two frames, 0 and 1, and shows
// blink through its child "eyes". Each call parses anew, so a caller may change its copy freely.
Value soundBundle() {
    return Value::parse(R"({
      "format": "dromly-bundle", "version": 1, "frameRate": 60, "atlases": ["a"],
      "timelines": {
        "hero": {
          "children": [{"id": "body", "texture": "body"}, {"id": "eyes", "timeline": "blink"},
                       {"id": "count", "text": {"width": 40, "height": 20, "font": "f", "size": 18,
                                                "color": 16777215, "align": "left"}}],
          "frames": [[{"child": "body", "matrix": [1, 0, 0, 1, 0, 0], "alpha": 1},
                      {"child": "eyes", "matrix": [1, 0, 0, 1, 5, 5]}],
                     [{"child": "body", "matrix": [1, 0, 0, 1, 0, 1], "texture": "body2"}]],
          "labels": {"go": 1},
          "sequences": [{"id": "all", "start": 0, "end": 1}],
          "regions": {"r": "body2"}
        },
        "blink": {"children": [{"id": "lid", "texture": "body"}], "frames": [[]]}
      }
    })");
}

// Stands in for the atlases. "gone" is the name the cases use for a texture that fails this
// lookup.
bool hasTexture(const std::string& name) {
    return name == "body" || name == "body2";
}

TEST(BundleCheck, AcceptsASoundBundle) {
    EXPECT_EQ(BundleCheck::problem(soundBundle(), hasTexture), "");
}

TEST(BundleCheck, NamesWhatIsWrong) {
    struct Case {
        const char* pointer;
        Value value;
        const char* said;
    };
    // Several values sit just past a limit. With two frames the last valid index is 1, so label 2
    // and sequence end 2 are refused, and 0x1000000 is one above the highest colour. Giving blink
    // a child that shows hero closes the loop hero, blink, hero.
    for (const auto& c : std::vector<Case>{
             {"/format", "other", "not a dromly-bundle"},
             {"/version", 2, "not a dromly-bundle"},
             // Members of the wrong kind are faults to name, not exceptions.
             {"/format", 5, "not a dromly-bundle"},
             {"/version", "1", "not a dromly-bundle"},
             {"/timelines/hero/children/0", 7, "without an id"},
             {"/frameRate", 0, "frameRate"},
             {"/atlases", "a", "atlases"},
             {"/timelines", Value::object(), "no timelines"},
             {"/timelines/hero/children/0/texture", "gone", "missing texture"},
             {"/timelines/hero/children/1", Value::parse(R"({"id": "eyes"})"),
              "one of a texture, a timeline or a text"},
             {"/timelines/hero/children/2/texture", "body", "one of a texture, a timeline or a text"},
             {"/timelines/hero/children/2/text", 7, "a text is an object"},
             {"/timelines/hero/children/2/text/width", "wide", "needs its width"},
             {"/timelines/hero/children/2/text/height", -1, "needs its height"},
             {"/timelines/hero/children/2/text/font", "", "font is a name"},
             {"/timelines/hero/children/2/text/size", 0, "size must be above 0"},
             {"/timelines/hero/children/2/text/color", 0x1000000, "color is 0 to 0xffffff"},
             {"/timelines/hero/children/2/text/color", "white", "color is 0 to 0xffffff"},
             {"/timelines/hero/children/2/text/align", "justify", "align is left, center or right"},
             {"/timelines/hero/children/1/id", "body", "two children"},
             {"/timelines/hero/children/1/timeline", "none", "missing timeline"},
             {"/timelines/hero/frames", Value::array(), "no frames"},
             {"/timelines/hero/frames/0/0/child", "legs", "no child legs"},
             {"/timelines/hero/frames/0/1/child", "body", "shown twice"},
             {"/timelines/hero/frames/0/0/matrix", Value::parse("[1, 0, 0, 1, 0]"), "six numbers"},
             {"/timelines/hero/frames/0/0/matrix/2", "x", "six numbers"},
             {"/timelines/hero/frames/0/0/alpha", 1.5, "alpha"},
             {"/timelines/hero/frames/0/1/texture", "body", "only an image shows a texture"},
             {"/timelines/hero/frames/1/1", Value::parse(R"({"child": "count", "matrix": [1, 0, 0, 1, 0, 0],
                                                             "texture": "body"})"),
              "only an image shows a texture"},
             {"/timelines/hero/frames/1/0/texture", "gone", "missing texture"},
             {"/timelines/hero/labels/go", 2, "label go"},
             {"/timelines/hero/labels/go", -1, "label go"},
             {"/timelines/hero/sequences/0/end", 2, "sequence all"},
             {"/timelines/hero/sequences/0/start", 3, "sequence all"},
             {"/timelines/hero/regions/r", "gone", "region r"},
             {"/timelines/blink/children/0", Value::parse(R"({"id": "lid", "timeline": "hero"})"),
              "inside itself"}}) {
        Value bundle = soundBundle();
        // Indexing with a pointer creates what is absent: /children/2/texture adds a second kind
        // beside the text, and /frames/1/1 appends an entry to a frame that held one.
        bundle[Value::json_pointer(c.pointer)] = c.value;
        std::string problem = BundleCheck::problem(bundle, hasTexture);
        // A part of the message is enough, so its wording may grow around that part. An empty
        // problem fails too, since no expected part is empty.
        EXPECT_NE(problem.find(c.said), std::string::npos) << c.pointer << " gave \"" << problem << "\"";
    }
    // A root that is an array, a string or null must be answered with a reason as well, not with
    // an exception from looking up members.
    EXPECT_NE(BundleCheck::problem(Value::array(), hasTexture), "");
    EXPECT_NE(BundleCheck::problem(Value("text"), hasTexture), "");
    EXPECT_NE(BundleCheck::problem(Value(), hasTexture), "");
}

// A chain of timelines, each holding `width` copies of the next one.
Value chain(int depth, int width) {
    // Nothing in the sound bundle shows t0, so the check must also follow timelines that no other
    // timeline uses.
    Value bundle = soundBundle();
    Value& timelines = bundle["timelines"];
    for (int level = 0; level < depth; ++level) {
        std::string id = "t" + std::to_string(level);
        Value children = Value::array();
        // The last level holds one image instead of copies, which ends the chain without naming a
        // timeline that doesn't exist.
        if (level + 1 == depth) {
            children.push_back({{"id", "leaf"}, {"texture", "body"}});
        } else {
            for (int i = 0; i < width; ++i)
                children.push_back(
                    {{"id", "c" + std::to_string(i)}, {"timeline", "t" + std::to_string(level + 1)}});
        }
        // The frames are [[]], one frame that shows nothing, because a timeline with an empty list
        // of frames is refused.
        timelines[id] = {{"children", children}, {"frames", Value::array({Value::array()})}};
    }
    return bundle;
}

TEST(BundleCheck, BoundsTheNestingAndTheSizeOfAClip) {
    // The limit counts timelines from t0 to the one with the leaf and is itself allowed. A width
    // of 1 keeps the object count low, so depth alone decides.
    EXPECT_EQ(BundleCheck::problem(chain(BundleCheck::MAX_NESTING, 1), hasTexture), "");
    EXPECT_NE(BundleCheck::problem(chain(BundleCheck::MAX_NESTING + 1, 1), hasTexture).find("deeper"),
              std::string::npos);
    // Ten levels of ten copies would make a clip of ten billion objects.
    EXPECT_NE(BundleCheck::problem(chain(10, 10), hasTexture).find("more than"), std::string::npos);
    // Three levels of ten stay small: 10 copies of t1, 100 of t2 and 100 leaves, 210 objects in
    // all.
    EXPECT_EQ(BundleCheck::problem(chain(3, 10), hasTexture), "");
}

}  // namespace
