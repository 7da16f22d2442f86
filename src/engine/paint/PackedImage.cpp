#include "engine/paint/PackedImage.h"

#include <zlib.h>

namespace Engine {

std::optional<PackedImage> PackedImage::Pack(const RgbaImage& image) {
    if (image.Empty())
        return std::nullopt;
    const std::vector<uint8_t>& px = image.Pixels();
    // Row by row, so that a row's first pixel is kept as it is.
    std::vector<uint8_t> deltas(px.size());
    const size_t row = size_t(image.Width()) * 4;
    for (size_t start = 0; start < px.size(); start += row) {
        for (size_t i = 0; i < 4; ++i) deltas[start + i] = px[start + i];
        for (size_t i = start + 4; i < start + row; ++i) deltas[i] = uint8_t(px[i] - px[i - 4]);
    }
    uLongf length = compressBound(uLong(deltas.size()));
    PackedImage packed;
    packed.bytes_.resize(length);
    if (compress2(packed.bytes_.data(), &length, deltas.data(), uLong(deltas.size()),
                  Z_BEST_SPEED) != Z_OK)
        return std::nullopt;
    packed.bytes_.resize(length);
    packed.bytes_.shrink_to_fit();
    packed.width_ = image.Width();
    packed.height_ = image.Height();
    return packed;
}

RgbaImage PackedImage::Unpack() const {
    RgbaImage image(width_, height_);
    std::vector<uint8_t>& px = image.Pixels();
    uLongf length = uLongf(px.size());
    if (uncompress(px.data(), &length, bytes_.data(), uLong(bytes_.size())) != Z_OK ||
        length != px.size())
        return {};
    const size_t row = size_t(width_) * 4;
    for (size_t start = 0; start < px.size(); start += row)
        for (size_t i = start + 4; i < start + row; ++i) px[i] = uint8_t(px[i] + px[i - 4]);
    return image;
}

}  // namespace Engine
