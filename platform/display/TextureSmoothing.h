#pragma once

namespace platform {

// How a texture is sampled when drawn larger or smaller than its pixels.
enum class TextureSmoothing { None, Bilinear, Trilinear };

}  // namespace platform
