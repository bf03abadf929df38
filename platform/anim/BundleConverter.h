#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/anim/Bundle.h"
#include "platform/anim/BundleArchive.h"
#include "platform/display/Animatable.h"
#include "platform/display/EventDispatcher.h"

namespace platform {

class Juggler;

// Turns a bundle zip's bytes into a Bundle on the frame clock: the zip is
// read and checked on the juggler's next frame, then one atlas picture is
// decoded per frame, so the result never comes before a frame has passed
// and a big bundle does not stall one frame. It ends with "complete" or
// "error"; both carry {"id": the converter's id}, the error also
// {"error": what was wrong}. Make it with std::make_shared: the juggler
// holds it weakly, and dropping it stops the conversion.
class BundleConverter : public EventDispatcher, public Animatable {
public:
    static inline const std::string ERROR = "error";

    explicit BundleConverter(std::string id) : _id(std::move(id)) {}

    const std::string& id() const { return _id; }
    // False, and nothing starts, when a conversion was already started or
    // the converter is not shared-owned.
    bool convert(std::string zipBytes, Juggler& juggler);
    bool converting() const { return _step != Step::Idle && _step != Step::Done; }
    // Once complete; none before or after an error.
    const BundlePtr& bundle() const { return _bundle; }
    const std::string& error() const { return _error; }

    void advanceTime(double seconds) override;

private:
    enum class Step { Idle, Reading, Decoding, Done };

    void read();
    void decodeNext();
    void finish();
    void fail(const std::string& error);

    std::string _id;
    Step _step = Step::Idle;
    Juggler* _juggler = nullptr;
    std::string _bytes;
    std::optional<BundleArchive> _archive;
    std::map<std::string, TextureAtlasPtr> _atlases;
    size_t _nextAtlas = 0;
    BundlePtr _bundle;
    std::string _error;
};

using BundleConverterPtr = std::shared_ptr<BundleConverter>;

}  // namespace platform
