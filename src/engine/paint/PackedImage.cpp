#include "engine/paint/PackedImage.h"

#include <libdeflate.h>
#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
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

// Each byte was packed as the difference from the same channel of the pixel to its left:
// the row is a running sum per channel.
void UndoDifferences(uint8_t* line, size_t bytes) {
    size_t i = 4;
#if defined(__SSE2__)
    // Four pixels at a time: their sums within the four, plus the pixel before them.
    if (bytes >= 20) {
        uint32_t first;
        std::memcpy(&first, line, 4);
        __m128i before = _mm_set1_epi32(int(first));
        for (; i + 16 <= bytes; i += 16) {
            __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i));
            x = _mm_add_epi8(x, _mm_slli_si128(x, 4));
            x = _mm_add_epi8(x, _mm_slli_si128(x, 8));
            x = _mm_add_epi8(x, before);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(line + i), x);
            before = _mm_shuffle_epi32(x, 0xFF);
        }
    }
#endif
    for (; i < bytes; ++i) line[i] = uint8_t(line[i] + line[i - 4]);
}

// Inflates the chunks of packed bytes, from a given one on, a whole chunk at a time (libdeflate
// is several times quicker at that than zlib's streaming inflate, which also sums every byte
// it writes), undoing the differences. Rows go into the caller's memory when it asks for a
// whole chunk's rows, into a chunk's buffer otherwise.
class ChunkInflater {
public:
    ChunkInflater(const std::vector<uint8_t>& bytes, const std::vector<size_t>& starts,
                  int chunkRows, int height, size_t row, size_t firstChunk,
                  std::vector<uint8_t>* scratch = nullptr)
        : bytes_(bytes), starts_(starts), chunkRows_(chunkRows), height_(height), row_(row),
          chunk_(firstChunk), decompressor_(libdeflate_alloc_decompressor()),
          buffer_(scratch != nullptr ? *scratch : own_) {}
    ~ChunkInflater() {
        if (decompressor_ != nullptr)
            libdeflate_free_decompressor(decompressor_);
    }
    ChunkInflater(const ChunkInflater&) = delete;
    ChunkInflater& operator=(const ChunkInflater&) = delete;

    // The rows of the next chunk (fewer than ChunkRows at the picture's end), in `out` when
    // it is given, or in a buffer of the inflater's own, valid until the next call; null when
    // the bytes run out or are damaged.
    const uint8_t* Next(int& rows, uint8_t* out = nullptr) {
        const int first = int(chunk_) * chunkRows_;
        if (decompressor_ == nullptr || chunk_ >= starts_.size() || first >= height_)
            return nullptr;
        rows = std::min(chunkRows_, height_ - first);
        const size_t size = size_t(rows) * row_;
        if (out == nullptr) {
            buffer_.resize(size);
            out = buffer_.data();
        }
        const size_t end = chunk_ + 1 < starts_.size() ? starts_[chunk_ + 1] : bytes_.size();
        if (starts_[chunk_] > end || end > bytes_.size())
            return nullptr;
        size_t written = 0;
        if (libdeflate_zlib_decompress(decompressor_, bytes_.data() + starts_[chunk_],
                                       end - starts_[chunk_], out, size,
                                       &written) != LIBDEFLATE_SUCCESS ||
            written != size)
            return nullptr;
        ++chunk_;
        for (int r = 0; r < rows; ++r) UndoDifferences(out + size_t(r) * row_, row_);
        return out;
    }

private:
    const std::vector<uint8_t>& bytes_;
    const std::vector<size_t>& starts_;
    int chunkRows_, height_;
    size_t row_;
    size_t chunk_;
    libdeflate_decompressor* decompressor_;
    std::vector<uint8_t> own_;
    std::vector<uint8_t>& buffer_;
};

}  // namespace

bool PackedImage::RowsGiven(int firstRow, int& endRow) const {
    if (width_ <= 0 || height_ <= 0)
        return false;
    endRow = endRow < 0 ? height_ : std::min(endRow, height_);
    return firstRow >= 0 && firstRow < endRow && firstRow % chunkRows_ == 0;
}

bool PackedImage::UnpackRows(int bandRows, const RowSink& sink, int firstRow, int endRow,
                             std::vector<uint8_t>* scratch) const {
    if (!RowsGiven(firstRow, endRow))
        return false;
    const size_t row = size_t(width_) * 4;
    bandRows = std::max(bandRows, 1);
    ChunkInflater inflater(bytes_, chunkStarts_, chunkRows_, height_, row,
                           size_t(firstRow / chunkRows_), scratch);
    for (int y = firstRow; y < endRow;) {
        int rows = 0;
        const uint8_t* pixels = inflater.Next(rows);
        if (pixels == nullptr)
            return false;
        rows = std::min(rows, endRow - y);
        for (int r = 0; r < rows; r += bandRows)
            sink(y + r, std::min(bandRows, rows - r), pixels + size_t(r) * row);
        y += rows;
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

bool PackedImage::UnpackInto(uint8_t* out, size_t pitch, int firstRow, int endRow) const {
    if (!RowsGiven(firstRow, endRow))
        return false;
    const size_t row = size_t(width_) * 4;
    ChunkInflater inflater(bytes_, chunkStarts_, chunkRows_, height_, row,
                           size_t(firstRow / chunkRows_));
    for (int y = firstRow; y < endRow;) {
        // A whole chunk's rows, one after another where they go: inflated there.
        const bool inPlace = pitch == row && y + chunkRows_ <= endRow;
        uint8_t* at = out + size_t(y - firstRow) * pitch;
        int rows = 0;
        const uint8_t* pixels = inflater.Next(rows, inPlace ? at : nullptr);
        if (pixels == nullptr)
            return false;
        rows = std::min(rows, endRow - y);
        if (!inPlace) {
            for (int r = 0; r < rows; ++r)
                std::memcpy(at + size_t(r) * pitch, pixels + size_t(r) * row, row);
        }
        y += rows;
    }
    return true;
}

RgbaImage PackedImage::Unpack() const {
    if (width_ <= 0 || height_ <= 0)
        return {};
    RgbaImage image(width_, height_);
    const size_t row = size_t(width_) * 4;
    ChunkInflater inflater(bytes_, chunkStarts_, chunkRows_, height_, row, 0);
    for (int y = 0; y < height_;) {
        int rows = 0;
        if (inflater.Next(rows, image.Pixels().data() + size_t(y) * row) == nullptr)
            return {};
        y += rows;
    }
    return image;
}

}  // namespace Engine
