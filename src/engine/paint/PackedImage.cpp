/*
 * Packs a picture by replacing each row with differences between neighbouring pixels and streaming
 * those through zlib, and restores it by inflating everything and adding the differences up again.
 * Both directions must agree on four bytes per pixel and on rows starting afresh, since only the
 * size is stored beside the bytes.
 */
#include "engine/paint/PackedImage.h"

#include <zlib.h>

#include <algorithm>

namespace Engine {

std::optional<PackedImage> PackedImage::Pack(const RgbaImage& image) {
    if (image.Empty())
        return std::nullopt;
    // Streamed a row at a time: packing a backdrop needs a row of differences and the packed
    // bytes, not two more pictures' worth of buffers.
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK)
        return std::nullopt;
    const std::vector<uint8_t>& px = image.Pixels();
    const size_t row = size_t(image.Width()) * 4;
    // One buffer serves all rows: the inner loop goes on to the next row only after zlib has taken
    // the whole of this one.
    std::vector<uint8_t> deltas(row);
    PackedImage packed;
    packed.bytes_.resize(std::max<size_t>(row, 64 * 1024));
    size_t written = 0;
    bool ok = true;
    for (size_t start = 0; ok && start < px.size(); start += row) {
        // A row's first pixel is kept as it is.
        for (size_t i = 0; i < 4; ++i) deltas[i] = px[start + i];
        // The subtraction wraps at 256 and the addition in Unpack wraps back: 250 followed by 10
        // is stored as 16, and 250 + 16 gives 10 again.
        for (size_t i = 4; i < row; ++i) deltas[i] = uint8_t(px[start + i] - px[start + i - 4]);
        stream.next_in = deltas.data();
        stream.avail_in = uInt(row);
        const int flush = start + row >= px.size() ? Z_FINISH : Z_NO_FLUSH;
        for (;;) {
            if (written == packed.bytes_.size())
                packed.bytes_.resize(packed.bytes_.size() * 2);
            // Set again on every pass, because growing the vector may move its bytes.
            stream.next_out = packed.bytes_.data() + written;
            stream.avail_out = uInt(packed.bytes_.size() - written);
            const int result = deflate(&stream, flush);
            written = packed.bytes_.size() - stream.avail_out;
            if (result == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            // An ordinary row is done when its input is used up; the last must go on until zlib
            // has written out everything it held back.
            if (flush == Z_FINISH ? result == Z_STREAM_END : stream.avail_in == 0)
                break;
        }
    }
    deflateEnd(&stream);
    if (!ok)
        return std::nullopt;
    packed.bytes_.resize(written);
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
    // Must run from left to right, as each pixel adds to the already restored one before it.
    for (size_t start = 0; start < px.size(); start += row)
        for (size_t i = start + 4; i < start + row; ++i) px[i] = uint8_t(px[i] + px[i - 4]);
    return image;
}

}  // namespace Engine
