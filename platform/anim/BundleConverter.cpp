/*
 * Spreads the loading of a bundle over calls of advanceTime, each doing one step: the whole zip
 * first, then one picture at a time. The step only moves forward, so one converter serves one
 * conversion. With 3 atlases the read takes the first call and the pictures the next three, the
 * last of which also finishes. A fault at either stage leaves through the same exit, which drops
 * what was gathered.
 */
#include "platform/anim/BundleConverter.h"

#include "platform/display/Juggler.h"
#include "platform/render/TextureLoader.h"

namespace platform {

bool BundleConverter::convert(std::string zipBytes, Juggler& juggler) {
    auto self = std::dynamic_pointer_cast<BundleConverter>(weak_from_this().lock());
    if (_step != Step::Idle || !self)
        return false;
    _bytes = std::move(zipBytes);
    // Kept as a plain address, so the juggler must outlive the conversion, whose end calls remove
    // on it.
    _juggler = &juggler;
    _step = Step::Reading;
    juggler.add(self);
    return true;
}

void BundleConverter::advanceTime(double) {
    if (_step == Step::Reading)
        read();
    else if (_step == Step::Decoding)
        decodeNext();
}

void BundleConverter::read() {
    std::string error;
    _archive = BundleArchive::read(_bytes, error);
    _bytes.clear();
    _bytes.shrink_to_fit();
    if (!_archive)
        return fail(error);
    _step = Step::Decoding;
}

void BundleConverter::decodeNext() {
    if (_nextAtlas < _archive->atlases().size()) {
        const BundleArchive::Atlas& source = _archive->atlases()[_nextAtlas++];
        std::string error;
        TexturePtr texture = TextureLoader::fromBytes(source.png, error);
        if (!texture)
            return fail(source.name + ".png: " + error);
        // The regions were checked against the header's size, so a picture decoded to another size
        // could leave them outside it.
        if (texture->root()->pixelWidth() != source.width || texture->root()->pixelHeight() != source.height)
            return fail(source.name + ".png: the picture is not the size its header gives");
        auto atlas = std::make_shared<TextureAtlas>(std::move(texture));
        for (const auto& [name, region] : source.regions)
            atlas->addRegion(name, region.region, region.frame);
        _atlases[source.name] = std::move(atlas);
    }
    // Also reached with no atlas at all, which finishes on the second call.
    if (_nextAtlas >= _archive->atlases().size())
        finish();
}

void BundleConverter::finish() {
    _bundle = std::make_shared<Bundle>(_archive->configuration(), std::move(_atlases));
    _archive.reset();
    _step = Step::Done;
    _juggler->remove(this);
    // Sent last, so a listener finds bundle() filled and converting() false.
    dispatchEventWith(Event::COMPLETE, false, Value{{"id", _id}});
}

void BundleConverter::fail(const std::string& error) {
    _error = error;
    _archive.reset();
    _atlases.clear();
    _step = Step::Done;
    _juggler->remove(this);
    dispatchEventWith(ERROR, false, Value{{"id", _id}, {"error", error}});
}

}  // namespace platform
