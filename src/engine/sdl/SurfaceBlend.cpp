#include "engine/sdl/SurfaceBlend.h"

#include <cstdint>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {

namespace {

// SDL's blend of a fill: each channel s becomes s * (255 - a) / 255 (rounded down) plus the
// fill's channel premultiplied the same way, c * a / 255; alpha, where the format has it,
// becomes sa * (255 - a) / 255 + a.
constexpr unsigned Mul255(unsigned x, unsigned y) { return x * y / 255; }

bool IsByte(std::uint32_t mask) {
    return mask == 0xFFu || mask == 0xFF00u || mask == 0xFF0000u || mask == 0xFF000000u;
}

int ShiftOf(std::uint32_t mask) {
    int shift = 0;
    while (shift < 32 && ((mask >> shift) & 1u) == 0) ++shift;
    return shift;
}

void BlendRow(std::uint32_t* row, int count, unsigned inva, std::uint32_t add,
              std::uint32_t keep) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i factor = _mm_set1_epi16(static_cast<short>(inva));
    const __m128i one = _mm_set1_epi16(1);
    const __m128i addend = _mm_set1_epi32(static_cast<int>(add));
    const __m128i kept = _mm_set1_epi32(static_cast<int>(keep));
    // x / 255 for x = s * inva <= 65025 is exactly (x + 1 + (x >> 8)) >> 8, in 16 bits.
    auto blend = [&](__m128i wide) {
        const __m128i x = _mm_mullo_epi16(wide, factor);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    for (; x + 4 <= count; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(row + x);
        const __m128i p = _mm_loadu_si128(at);
        const __m128i lo = blend(_mm_unpacklo_epi8(p, zero));
        const __m128i hi = blend(_mm_unpackhi_epi8(p, zero));
        // Each byte is at most 255 - a plus a at most: the sum never carries into the next.
        const __m128i out = _mm_add_epi8(_mm_packus_epi16(lo, hi), addend);
        _mm_storeu_si128(at, _mm_and_si128(out, kept));
    }
#endif
    for (; x < count; ++x) {
        const std::uint32_t p = row[x];
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= (Mul255((p >> shift) & 0xFFu, inva) + ((add >> shift) & 0xFFu)) << shift;
        row[x] = out & keep;
    }
}

}  // namespace

bool CanBlendFill(const SDL_PixelFormat& format) {
    if (format.BytesPerPixel != 4 || !IsByte(format.Rmask) || !IsByte(format.Gmask) ||
        !IsByte(format.Bmask) || (format.Amask != 0 && !IsByte(format.Amask)))
        return false;
    const std::uint32_t all = format.Rmask | format.Gmask | format.Bmask | format.Amask;
    // Three or four distinct bytes.
    return (format.Rmask & format.Gmask) == 0 && (format.Rmask & format.Bmask) == 0 &&
           (format.Gmask & format.Bmask) == 0 && (format.Amask & (all ^ format.Amask)) == 0;
}

bool BlendFillRect(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color) {
    if (surface == nullptr || surface->format == nullptr || !CanBlendFill(*surface->format))
        return false;
    SDL_Rect area{};
    if (!SDL_IntersectRect(&rect, &surface->clip_rect, &area))
        return true;  // nothing of it lies on the surface
    const SDL_PixelFormat& f = *surface->format;
    const unsigned a = color.a, inva = 255u - a;
    std::uint32_t add = (Mul255(color.r, a) << ShiftOf(f.Rmask)) |
                        (Mul255(color.g, a) << ShiftOf(f.Gmask)) |
                        (Mul255(color.b, a) << ShiftOf(f.Bmask));
    if (f.Amask != 0)
        add |= a << ShiftOf(f.Amask);
    // A format without alpha keeps its spare byte clear, as SDL writes it.
    const std::uint32_t keep = f.Rmask | f.Gmask | f.Bmask | f.Amask;
    const bool locked = SDL_MUSTLOCK(surface);
    if (locked && SDL_LockSurface(surface) != 0)
        return false;
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + std::ptrdiff_t(y) * surface->pitch) +
                    area.x;
        BlendRow(row, area.w, inva, add, keep);
    }
    if (locked)
        SDL_UnlockSurface(surface);
    return true;
}

}  // namespace Engine
