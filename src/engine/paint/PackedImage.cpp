#include "engine/paint/PackedImage.h"

#include <zlib.h>

#include <algorithm>
#include <utility>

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
    std::vector<uint8_t> deltas(row);
    PackedImage packed;
    packed.bytes_.resize(std::max<size_t>(row, 64 * 1024));
    size_t written = 0;
    bool ok = true;
    for (size_t start = 0; ok && start < px.size(); start += row) {
        // A row's first pixel is kept as it is.
        for (size_t i = 0; i < 4; ++i) deltas[i] = px[start + i];
        for (size_t i = 4; i < row; ++i) deltas[i] = uint8_t(px[start + i] - px[start + i - 4]);
        stream.next_in = deltas.data();
        stream.avail_in = uInt(row);
        const int flush = start + row >= px.size() ? Z_FINISH : Z_NO_FLUSH;
        for (;;) {
            if (written == packed.bytes_.size())
                packed.bytes_.resize(packed.bytes_.size() * 2);
            stream.next_out = packed.bytes_.data() + written;
            stream.avail_out = uInt(packed.bytes_.size() - written);
            const int result = deflate(&stream, flush);
            written = packed.bytes_.size() - stream.avail_out;
            if (result == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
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

namespace {

// Inflates the packed bytes into rows of `row` bytes, undoing the differences.
class RowInflater {
public:
    RowInflater(const std::vector<uint8_t>& bytes, size_t row) : row_(row) {
        stream_.next_in = const_cast<Bytef*>(bytes.data());
        stream_.avail_in = uInt(bytes.size());
        ok_ = inflateInit(&stream_) == Z_OK;
    }
    ~RowInflater() {
        if (ok_)
            inflateEnd(&stream_);
    }
    RowInflater(const RowInflater&) = delete;
    RowInflater& operator=(const RowInflater&) = delete;

    // Fills `out` with the next `rows` rows; false when the bytes run out or are damaged.
    bool Next(uint8_t* out, size_t rows) {
        if (!ok_)
            return false;
        stream_.next_out = out;
        stream_.avail_out = uInt(rows * row_);
        while (stream_.avail_out > 0) {
            const int result = inflate(&stream_, Z_NO_FLUSH);
            if (result == Z_STREAM_END)
                break;
            if (result != Z_OK)
                return false;
        }
        if (stream_.avail_out != 0)
            return false;
        for (size_t start = 0; start < rows * row_; start += row_)
            for (size_t i = start + 4; i < start + row_; ++i) out[i] = uint8_t(out[i] + out[i - 4]);
        return true;
    }

private:
    z_stream stream_{};
    size_t row_;
    bool ok_ = false;
};

}  // namespace

bool PackedImage::UnpackRows(int bandRows, const RowSink& sink) const {
    if (width_ <= 0 || height_ <= 0)
        return false;
    const size_t row = size_t(width_) * 4;
    bandRows = std::clamp(bandRows, 1, height_);
    std::vector<uint8_t> band(row * size_t(bandRows));
    RowInflater inflater(bytes_, row);
    for (int y = 0; y < height_; y += bandRows) {
        const int rows = std::min(bandRows, height_ - y);
        if (!inflater.Next(band.data(), size_t(rows)))
            return false;
        sink(y, rows, band.data());
    }
    return true;
}

PackedImage PackedImage::FromBytes(int width, int height, std::vector<uint8_t> bytes) {
    PackedImage packed;
    packed.width_ = std::max(0, width);
    packed.height_ = std::max(0, height);
    packed.bytes_ = std::move(bytes);
    return packed;
}

RgbaImage PackedImage::Unpack() const {
    if (width_ <= 0 || height_ <= 0)
        return {};
    RgbaImage image(width_, height_);
    RowInflater inflater(bytes_, size_t(width_) * 4);
    if (!inflater.Next(image.Pixels().data(), size_t(height_)))
        return {};
    return image;
}

}  // namespace Engine
