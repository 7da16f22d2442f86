#pragma once
// A picture kept packed in memory: each byte as the difference from the same channel of the
// pixel to its left, then deflated at zlib's fastest level. The game's painted pictures are
// smooth (gradients, flat areas, soft shadows), so a 1280x720 backdrop of 3.7 MB packs to
// 0.3 to 0.8 MB in some 15 ms and comes back in about 2 ms: much cheaper to hold than the
// picture and much quicker to get back than painting it again (a tenth of a second or more).
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/paint/RgbaImage.h"

namespace Engine {

class PackedImage {
public:
    // Empty when the picture is empty or zlib fails (the caller keeps the picture then).
    static std::optional<PackedImage> Pack(const RgbaImage& image);
    // The picture, byte for byte; empty when the packed bytes are damaged.
    RgbaImage Unpack() const;
    // The same rows, top to bottom, handed to `sink` at most `bandRows` at a time (a band
    // ends at a chunk's end) without the whole picture ever being held: `sink(firstRow, rows, pixels)`, the
    // pixels tightly packed, valid only during the call. False when the packed bytes are
    // damaged (some bands may have been handed out by then).
    // From `firstRow` (a multiple of ChunkRows()) up to `endRow` (-1: the last) only, the
    // other rows may be unpacked at the same time on another thread.
    // `scratch`, when given, holds the rows of a chunk at a time: a caller unpacking often
    // keeps it, so that its pages are not asked of the system again each time.
    using RowSink = std::function<void(int firstRow, int rows, const uint8_t* pixels)>;
    bool UnpackRows(int bandRows, const RowSink& sink, int firstRow = 0, int endRow = -1,
                    std::vector<uint8_t>* scratch = nullptr) const;
    // The rows from `firstRow` (a multiple of ChunkRows()) up to `endRow` (-1: the last)
    // written into `out`, `pitch` bytes apart: chunks are inflated in place when the rows are
    // contiguous. False when the packed bytes are damaged.
    bool UnpackInto(uint8_t* out, size_t pitch, int firstRow = 0, int endRow = -1) const;
    // Rows packed as one stream: where an unpacking of part of the picture may start.
    static constexpr int CHUNK_ROWS = 64;
    int ChunkRows() const { return chunkRows_; }
    // Every pixel fully opaque.
    bool Opaque() const { return opaque_; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    size_t PackedBytes() const { return bytes_.size(); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    // A picture of that size from bytes Pack made (or damaged ones, for tests).
    static PackedImage FromBytes(int width, int height, std::vector<uint8_t> bytes);

private:
    // A range of rows that can be unpacked (`endRow` -1 made the last).
    bool RowsGiven(int firstRow, int& endRow) const;

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> bytes_;
    std::vector<size_t> chunkStarts_{0};  // where each chunk's stream begins in bytes_
    int chunkRows_ = CHUNK_ROWS;
    bool opaque_ = false;
};

}  // namespace Engine
