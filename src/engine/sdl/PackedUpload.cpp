/*
 * Turns packed pictures into pixel rows, halved as often as asked, and delivers them to a
 * callback, to caller-owned memory or to a new texture. Source rows are unpacked in bands and
 * pushed one by one through a chain of halving stages, whose finished rows reach the sink in order
 * from the top. Full-size rows that need no search for an opaque part skip the chain and are
 * inflated straight into place. A picture can also be unpacked in two separate row ranges, which
 * works only if the cut falls where the halving pairs start afresh.
 */
#include "engine/sdl/PackedUpload.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Log.h"
#include "engine/sdl/Occlusion.h"
#include "engine/sdl/SpriteTextures.h"

namespace Engine {

namespace {

// Rows unpacked, and rows sent to the texture, at a time: 32 rows of a 1280-pixel backdrop
// are 160 KB, small beside the picture and large enough that a band costs one call.
constexpr int BAND_ROWS = 32;

// Rows of level 0 in, rows of level `level` out: each level holds the row waiting for the
// one below it, and halves the pair when it comes.
class HalvingChain {
public:
    HalvingChain(int width, int level, std::function<void(const uint8_t*)> out)
        : level_(level), out_(std::move(out)) {
        // Widths round up at each level: a row 5 pixels wide at level 2 gets buffers for 5, 3 and
        // 2 pixels of 4 bytes.
        for (int k = 0; k <= level; ++k) {
            widths_.push_back(HalvedSide(width, k));
            pending_.emplace_back(size_t(widths_.back()) * 4);
            halved_.emplace_back(size_t(widths_.back()) * 4);
        }
        waiting_.assign(size_t(level) + 1, false);
    }

    void Push(const uint8_t* row) { Push(0, row); }
    // The last rows of odd heights are halved alone.
    void Finish() {
        // Levels must go from the top down, because a lone row halved here may become the waiting
        // row of the next level. With 5 rows at level 2, row 4 waits at level 0; it moves to level
        // 1, waits there, and the next pass emits it as the second output row.
        for (int k = 0; k < level_; ++k) {
            if (!waiting_[size_t(k)])
                continue;
            waiting_[size_t(k)] = false;
            HalveRows(pending_[size_t(k)].data(), nullptr, widths_[size_t(k)],
                      halved_[size_t(k) + 1].data());
            Push(k + 1, halved_[size_t(k) + 1].data());
        }
    }

private:
    void Push(int k, const uint8_t* row) {
        if (k == level_) {
            out_(row);
            return;
        }
        if (!waiting_[size_t(k)]) {
            // Copied because the caller's row is only borrowed: the band or the halving buffer
            // behind it is reused for later rows.
            std::memcpy(pending_[size_t(k)].data(), row, pending_[size_t(k)].size());
            waiting_[size_t(k)] = true;
            return;
        }
        waiting_[size_t(k)] = false;
        HalveRows(pending_[size_t(k)].data(), row, widths_[size_t(k)],
                  halved_[size_t(k) + 1].data());
        Push(k + 1, halved_[size_t(k) + 1].data());
    }

    int level_;
    std::function<void(const uint8_t*)> out_;
    std::vector<int> widths_;
    std::vector<std::vector<uint8_t>> pending_, halved_;
    std::vector<bool> waiting_;
};

}  // namespace

int HalvedSide(int side, int level) {
    // Rounds up each time, so 5 becomes 3, 2, then 1, and never drops below 1 once halved.
    for (int k = 0; k < level; ++k) side = std::max(1, (side + 1) / 2);
    return side;
}

bool UnpackLevel(const PackedImage& packed, int level,
                 const std::function<void(int y, const uint8_t* row)>& sink,
                 PixelRect& opaqueCore, int firstRow, int endRow,
                 std::vector<uint8_t>* scratch) {
    opaqueCore = {};
    const int w = HalvedSide(packed.Width(), level), h = HalvedSide(packed.Height(), level);
    // The source size is tested, not w and h, since halving would lift a zero side to 1.
    if (packed.Width() <= 0 || packed.Height() <= 0)
        return false;
    endRow = endRow < 0 ? packed.Height() : endRow;
    const bool whole = firstRow == 0 && endRow == packed.Height();
    // A picture packed as wholly opaque needs no looking for its opaque part.
    const bool scanning = whole && !packed.Opaque();
    OpaqueRectScan scan(scanning ? w : 0);
    // The shift is exact only when firstRow is a multiple of 2^level: source row 64 at level 2
    // begins output row 16.
    const int firstOut = firstRow >> level;
    // The picture's end takes the rounded-up height: 5 rows at level 2 make 2 rows, where 5 >> 2
    // would give 1.
    const int endOut = endRow == packed.Height() ? h : endRow >> level;
    int y = firstOut;
    HalvingChain chain(packed.Width(), level, [&](const uint8_t* out) {
        if (scanning)
            scan.Row(out);
        sink(y++, out);
    });
    const size_t sourceRow = size_t(packed.Width()) * 4;
    const bool ok = packed.UnpackRows(
        BAND_ROWS,
        [&](int, int rows, const uint8_t* pixels) {
            for (int r = 0; r < rows; ++r) chain.Push(pixels + size_t(r) * sourceRow);
        },
        firstRow, endRow, scratch);
    chain.Finish();
    // The row count is checked as well, so a range ending inside a halving group fails: rows 0 to
    // 5 at level 2 emit 2 rows where 1 is expected. The sink may already have received rows by the
    // time false is returned.
    if (!ok || y != endOut)
        return false;
    if (scanning)
        opaqueCore = scan.Best();
    else if (packed.Opaque())
        opaqueCore = {0, 0, w, h};
    return true;
}

bool UnpackInto(const PackedImage& packed, int level, uint8_t* pixels, int pitch,
                PixelRect& opaqueCore, int firstRow, int endRow, int pixelsRow, bool argb) {
    const int width = HalvedSide(packed.Width(), level);
    const size_t row = size_t(width) * 4;
    // At full size, with nothing to look for (an opaque picture, or a part of one), the rows
    // are inflated where they go.
    const bool whole = firstRow == 0 && (endRow < 0 || endRow >= packed.Height());
    if (level == 0 && (packed.Opaque() || !whole) && packed.Width() > 0 && packed.Height() > 0) {
        opaqueCore = {};
        // firstRow must not lie before pixelsRow, or the offset would wrap around as an unsigned
        // value.
        if (!packed.UnpackInto(pixels + size_t(firstRow - pixelsRow) * size_t(pitch),
                               size_t(pitch), firstRow, endRow))
            return false;
        if (argb) {
            const int end = endRow < 0 ? packed.Height() : std::min(endRow, packed.Height());
            // The rows were inflated as R, G, B, A, so they are converted afterwards, each in
            // place.
            for (int y = firstRow; y < end; ++y) {
                uint8_t* at = pixels + size_t(y - pixelsRow) * size_t(pitch);
                RgbaToArgbRow(at, width, at);
            }
        }
        // An opaque picture reports its full rectangle even when only some of its rows were
        // unpacked.
        if (packed.Opaque())
            opaqueCore = {0, 0, packed.Width(), packed.Height()};
        return true;
    }
    return UnpackLevel(
        packed, level,
        [&](int y, const uint8_t* out) {
            // y counts rows of the halved picture, not of the buffer: with pixelsRow 16, row 20
            // lands 4 pitches in.
            uint8_t* at = pixels + size_t(y - pixelsRow) * size_t(pitch);
            if (argb)
                RgbaToArgbRow(out, width, at);
            else
                std::memcpy(at, out, row);
        },
        opaqueCore, firstRow, endRow);
}

void RgbaToArgbRow(const uint8_t* rgba, int pixels, uint8_t* argb) {
    if constexpr (std::endian::native == std::endian::little) {
        // Read as 32-bit values, R is the low byte and B the third: the two swap places.
        int i = 0;
#if defined(__SSE2__)
        const __m128i keep = _mm_set1_epi32(int(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
        // Four pixels at a time, with unaligned access. Each group is loaded whole before it is
        // stored, which lets source and destination be the same row.
        for (; i + 4 <= pixels; i += 4) {
            const __m128i p =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba + size_t(i) * 4));
            const __m128i q = _mm_or_si128(
                _mm_and_si128(p, keep),
                _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 16), low),
                             _mm_slli_epi32(_mm_and_si128(p, low), 16)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(argb + size_t(i) * 4), q);
        }
#endif
        // Takes what the vector loop left, 2 of 10 pixels for example, or the whole row without
        // SSE2.
        for (; i < pixels; ++i) {
            uint32_t p;
            std::memcpy(&p, rgba + size_t(i) * 4, 4);
            // Bytes 11 22 33 44 (hex) read as 0x44332211 and become 0x44112233: alpha and green
            // stay, red and blue trade places.
            p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
            std::memcpy(argb + size_t(i) * 4, &p, 4);
        }
    } else {
        for (int i = 0; i < pixels; ++i) {
            const uint8_t* p = rgba + size_t(i) * 4;
            // The value is complete before it is written back, so converting in place works here
            // too.
            const uint32_t q =
                uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            std::memcpy(argb + size_t(i) * 4, &q, 4);
        }
    }
}

int SplitRow(const PackedImage& packed, int level) {
    const int chunk = packed.ChunkRows();
    // The worker's part starts at a chunk, on a row the halving pairs up from (a chunk is a
    // multiple of 2^level rows), and must not be empty.
    if (!packed.Opaque() || level > 6 || chunk % (1 << level) != 0 ||
        packed.Height() < 2 * chunk)
        return -1;
    // The middle, rounded down to a chunk start: with 64-row chunks and 720 rows, 360 becomes 320.
    // The height check above leaves at least one chunk on either side.
    return std::max(chunk, packed.Height() / 2 / chunk * chunk);
}

SDL_Texture* UploadPacked(SDL_Renderer* renderer, const PackedImage& packed, int level,
                          PixelRect& opaqueCore) {
    opaqueCore = {};
    const int w = HalvedSide(packed.Width(), level), h = HalvedSide(packed.Height(), level);
    if (packed.Width() <= 0 || packed.Height() <= 0)
        return nullptr;
    SDL_Texture* texture = CreateSpriteTexture(renderer, w, h);
    if (texture == nullptr)
        return nullptr;
    const size_t row = size_t(w) * 4;
    std::vector<uint8_t> band(row * BAND_ROWS);
    int bandFirst = 0, bandRows = 0;
    // Runs for each full band and once more for the remainder: 70 rows go out as 32, 32 and 6. The
    // empty case arises when the height is a multiple of the band.
    auto flush = [&] {
        if (bandRows == 0)
            return;
        const SDL_Rect rect{0, bandFirst, w, bandRows};
        SDL_UpdateTexture(texture, &rect, band.data(), int(row));
        bandFirst += bandRows;
        bandRows = 0;
    };
    const bool ok = UnpackLevel(
        packed, level,
        [&](int, const uint8_t* out) {
            std::memcpy(&band[size_t(bandRows) * row], out, row);
            if (++bandRows == BAND_ROWS)
                flush();
        },
        opaqueCore);
    flush();
    // Damage may show only after earlier bands have reached the texture, so the partly filled
    // texture is destroyed rather than returned.
    if (!ok) {
        LogError(fmt::format("A packed {0}x{1} picture is damaged", packed.Width(),
                             packed.Height()));
        SDL_DestroyTexture(texture);
        opaqueCore = {};
        return nullptr;
    }
    return texture;
}

}  // namespace Engine
