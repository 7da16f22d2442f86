#include "engine/paint/PackedImage.h"

#include <zlib.h>

#include <algorithm>
#include <utility>

namespace Engine {

std::optional<PackedImage> PackedImage::Pack(const RgbaImage& image) {
    if (image.Empty())
        return std::nullopt;
    // Streamed a row at a time: packing a backdrop needs a row of differences and the packed
    // bytes, not two more pictures' worth of buffers. Every CHUNK_ROWS rows start a stream of
    // their own, so that parts of the picture can be unpacked at the same time.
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
    uint8_t alpha = 255;
    for (int y = 0; ok && y < image.Height(); ++y) {
        const size_t start = size_t(y) * row;
        // A row's first pixel is kept as it is.
        for (size_t i = 0; i < 4; ++i) deltas[i] = px[start + i];
        for (size_t i = 4; i < row; ++i) deltas[i] = uint8_t(px[start + i] - px[start + i - 4]);
        for (size_t i = 3; i < row; i += 4) alpha &= px[start + i];
        stream.next_in = deltas.data();
        stream.avail_in = uInt(row);
        const bool chunkEnds = (y + 1) % CHUNK_ROWS == 0 || y + 1 == image.Height();
        const int flush = chunkEnds ? Z_FINISH : Z_NO_FLUSH;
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
        if (ok && chunkEnds && y + 1 < image.Height()) {
            packed.chunkStarts_.push_back(written);
            ok = deflateReset(&stream) == Z_OK;
        }
    }
    deflateEnd(&stream);
    if (!ok)
        return std::nullopt;
    packed.bytes_.resize(written);
    packed.bytes_.shrink_to_fit();
    packed.width_ = image.Width();
    packed.height_ = image.Height();
    packed.chunkRows_ = CHUNK_ROWS;
    packed.opaque_ = alpha == 255;
    return packed;
}

namespace {

// Inflates the chunks of packed bytes, from a given one on, into rows of `row` bytes,
// undoing the differences.
class RowInflater {
public:
    RowInflater(const std::vector<uint8_t>& bytes, const std::vector<size_t>& starts,
                int chunkRows, size_t row, size_t firstChunk)
        : bytes_(bytes), starts_(starts), chunkRows_(chunkRows), row_(row), chunk_(firstChunk) {
        ok_ = inflateInit(&stream_) == Z_OK;
        initialised_ = ok_;
    }
    ~RowInflater() {
        if (initialised_)
            inflateEnd(&stream_);
    }
    RowInflater(const RowInflater&) = delete;
    RowInflater& operator=(const RowInflater&) = delete;

    // Fills `out` with the next `rows` rows; false when the bytes run out or are damaged.
    bool Next(uint8_t* out, size_t rows) {
        for (size_t r = 0; r < rows && ok_; ++r) ok_ = NextRow(out + r * row_);
        return ok_;
    }

private:
    bool NextRow(uint8_t* out) {
        if (rowsLeft_ == 0) {
            if (chunk_ >= starts_.size() || inflateReset(&stream_) != Z_OK)
                return false;
            const size_t end = chunk_ + 1 < starts_.size() ? starts_[chunk_ + 1] : bytes_.size();
            stream_.next_in = const_cast<Bytef*>(bytes_.data() + starts_[chunk_]);
            stream_.avail_in = uInt(end - starts_[chunk_]);
            rowsLeft_ = chunkRows_;
            ++chunk_;
        }
        stream_.next_out = out;
        stream_.avail_out = uInt(row_);
        while (stream_.avail_out > 0) {
            const int result = inflate(&stream_, Z_NO_FLUSH);
            if (result == Z_STREAM_END)
                break;
            if (result != Z_OK)
                return false;
        }
        if (stream_.avail_out != 0)
            return false;
        --rowsLeft_;
        for (size_t i = 4; i < row_; ++i) out[i] = uint8_t(out[i] + out[i - 4]);
        return true;
    }

    const std::vector<uint8_t>& bytes_;
    const std::vector<size_t>& starts_;
    int chunkRows_;
    size_t row_;
    size_t chunk_;
    int rowsLeft_ = 0;
    z_stream stream_{};
    bool ok_ = false;
    bool initialised_ = false;
};

}  // namespace

bool PackedImage::UnpackRows(int bandRows, const RowSink& sink, int firstRow, int endRow) const {
    if (width_ <= 0 || height_ <= 0)
        return false;
    endRow = endRow < 0 ? height_ : std::min(endRow, height_);
    if (firstRow < 0 || firstRow >= endRow || firstRow % chunkRows_ != 0)
        return false;
    const size_t row = size_t(width_) * 4;
    bandRows = std::clamp(bandRows, 1, endRow - firstRow);
    std::vector<uint8_t> band(row * size_t(bandRows));
    RowInflater inflater(bytes_, chunkStarts_, chunkRows_, row, size_t(firstRow / chunkRows_));
    for (int y = firstRow; y < endRow; y += bandRows) {
        const int rows = std::min(bandRows, endRow - y);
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
    packed.chunkStarts_ = {0};
    packed.chunkRows_ = std::max(1, packed.height_);
    return packed;
}

RgbaImage PackedImage::Unpack() const {
    if (width_ <= 0 || height_ <= 0)
        return {};
    RgbaImage image(width_, height_);
    RowInflater inflater(bytes_, chunkStarts_, chunkRows_, size_t(width_) * 4, 0);
    if (!inflater.Next(image.Pixels().data(), size_t(height_)))
        return {};
    return image;
}

}  // namespace Engine
