// The stand-ins that name a backdrop in canvas pictures, and painting one a band at a time.
#include <algorithm>
#include <cstring>

#include "engine/sdl/PackedUpload.h"
#include "engine/sdl/SpriteTextures.h"

namespace Engine {

// Lets a kept canvas picture refer to a large sprite level through a 1x1 texture whose address
// alone identifies it. standIns_ maps that address back to an entry and a level; Resolve follows
// it to the real texture, making it if needed, while Held and StandInSize only look. CopyInBands
// paints from the source's rows instead, passing them through one small streaming texture, and
// UnpackRowsInOrder supplies those rows top to bottom, sharing the work with a worker thread where
// it can. A view forwards the public calls to its owner, whose maps and frame counter they use.
bool SpriteTextures::Resting(const Entry& entry, int level) {
    return size_t(HalvedSide(entry.width, level)) * size_t(HalvedSide(entry.height, level)) * 4 >=
           RESTING_BYTES;
}

SDL_Texture* SpriteTextures::StandIn(Entry& entry, int level) {
    entry.standInUsed[size_t(level)] = frame_;
    SDL_Texture*& standIn = entry.standIns[size_t(level)];
    if (standIn == nullptr) {
        // Never drawn from: its pixels do not matter, only that its address is its own.
        standIn = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                    1, 1);
        // The map keeps a pointer to the entry; entries_ is an unordered_map, so rehashing does
        // not move it, but erasing the entry would leave this pointer dangling.
        if (standIn != nullptr)
            standIns_[standIn] = {&entry, level};
    }
    return standIn;
}

SDL_Texture* SpriteTextures::Resolve(SDL_Texture* texture) {
    if (shared_ != nullptr)
        return shared_->Resolve(texture);
    if (standIns_.empty())
        return texture;
    auto it = standIns_.find(texture);
    if (it == standIns_.end())
        return texture;
    Entry& entry = *it->second.entry;
    // Passing true counts this use as painting a canvas picture, not as direct drawing, which is
    // what lets the large texture go early.
    return Level(*entry.id, entry, it->second.level, true);
}

SDL_Texture* SpriteTextures::Held(const SDL_Texture* standIn) const {
    if (shared_ != nullptr)
        return shared_->Held(standIn);
    auto it = standIns_.find(standIn);
    if (it == standIns_.end())
        return nullptr;
    return it->second.entry->levels[size_t(it->second.level)];
}

bool SpriteTextures::StandInSize(const SDL_Texture* standIn, int& width, int& height) const {
    if (shared_ != nullptr)
        return shared_->StandInSize(standIn, width, height);
    auto it = standIns_.find(standIn);
    if (it == standIns_.end())
        return false;
    width = HalvedSide(it->second.entry->width, it->second.level);
    height = HalvedSide(it->second.entry->height, it->second.level);
    return true;
}

bool SpriteTextures::CopyInBands(const SDL_Texture* standIn, const SDL_Rect& src,
                                 const SDL_Rect& dst, SDL_Color color) {
    if (shared_ != nullptr)
        return shared_->CopyInBands(standIn, src, dst, color);
    auto it = standIns_.find(standIn);
    if (it == standIns_.end())
        return false;
    const Entry& entry = *it->second.entry;
    const int level = it->second.level;
    // The peek source comes first because it can hand over a packed picture without painting it;
    // only when that fails is the real source asked and the asked flag raised.
    SpritePicture source = peek_ ? peek_(*entry.id) : SpritePicture{};
    if (source.packed == nullptr) {
        asked_ = true;
        source = source_ ? source_(*entry.id) : SpritePicture{};
    }
    // A picture held unpacked gives its rows as they are only at its own size.
    if (source.Empty() || source.Width() != entry.width || source.Height() != entry.height ||
        (source.packed == nullptr && level != 0))
        return false;
    // From here src is in rows and columns of the halved level, not of the native picture.
    const int w = HalvedSide(entry.width, level), h = HalvedSide(entry.height, level);
    const int y0 = src.y, y1 = src.y + src.h;
    if (src.x < 0 || src.w <= 0 || src.x + src.w > w || src.y < 0 || src.h <= 0 ||
        src.y + src.h > h || dst.w != src.w || dst.h != src.h)
        return false;
    // A wholly opaque picture drawn untinted gives its own pixels: copied in the target's
    // format, a software renderer moves the rows as they are instead of blending each pixel.
    Uint32 targetFormat = 0;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    const bool untinted = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    const bool plain = untinted && source.packed != nullptr && source.packed->Opaque() &&
                       target != nullptr &&
                       SDL_QueryTexture(target, &targetFormat, nullptr, nullptr, nullptr) == 0 &&
                       targetFormat == SDL_PIXELFORMAT_ARGB8888;
    constexpr int BAND_ROWS = 32;
    SDL_Texture* band =
        SDL_CreateTexture(renderer_, plain ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32,
                          SDL_TEXTUREACCESS_STREAMING, w, BAND_ROWS);
    if (band == nullptr)
        return false;
    SDL_SetTextureBlendMode(band, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(band, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(band, color.a);
    void* pixels = nullptr;
    int pitch = 0;
    int rows = 0, top = 0;
    bool ok = SDL_LockTexture(band, nullptr, &pixels, &pitch) == 0;
    // Draws the rows gathered so far and locks the band again for the next ones. Locking may give
    // another address and pitch, and old contents are not kept, so each band is filled from row 0
    // and only its written rows are copied. With src.y 100, the second band has top 132 and lands
    // at dst.y + 32.
    auto flush = [&] {
        SDL_UnlockTexture(band);
        const SDL_Rect from{src.x, 0, src.w, rows};
        const SDL_Rect to{dst.x, dst.y + (top - src.y), src.w, rows};
        SDL_RenderCopy(renderer_, band, &from, &to);
        rows = 0;
        ok = SDL_LockTexture(band, nullptr, &pixels, &pitch) == 0;
    };
    // Unpacking works in whole chunks, so rows outside y0 to y1 arrive too and are dropped here.
    // After a failed lock nothing more is written, as pixels may be invalid.
    auto take = [&](int y, const uint8_t* row) {
        if (!ok || y < y0 || y >= y1)
            return;
        if (rows == 0)
            top = y;
        uint8_t* out = static_cast<uint8_t*>(pixels) + size_t(rows) * size_t(pitch);
        if (plain)
            RgbaToArgbRow(row, w, out);
        else
            std::memcpy(out, row, size_t(w) * 4);
        if (++rows == BAND_ROWS)
            flush();
    };
    if (source.packed != nullptr) {
        // Only the chunks holding the rows wanted are unpacked.
        const int chunk = source.packed->ChunkRows();
        const bool aligned = chunk % (1 << level) == 0;
        // With chunks of 64 rows, level 1 and y0 = 100, source row 200 lies in the chunk starting
        // at 192, so halved rows 96 to 99 come out first and are skipped by take.
        const int first = aligned ? ((y0 << level) / chunk) * chunk : 0;
        const int end = std::min(entry.height, y1 << level);
        // The call stands before ok because flush may clear ok while the rows arrive.
        ok = UnpackRowsInOrder(source.packed, level, first, end, take) && ok;
    } else {
        const auto& all = source.image->Pixels();
        for (int y = y0; y < y1; ++y) take(y, &all[size_t(y) * size_t(w) * 4]);
    }
    // The last band is usually shorter than BAND_ROWS and has not been flushed by take.
    if (ok && rows > 0)
        flush();
    SDL_UnlockTexture(band);
    SDL_DestroyTexture(band);
    return ok;
}

bool SpriteTextures::UnpackRowsInOrder(const std::shared_ptr<const PackedImage>& packed, int level,
                                       int first, int end,
                                       const std::function<void(int, const uint8_t*)>& take) {
    // UnpackLevel reports an opaque part here, which painting rows has no use for.
    PixelRect core;
    const int chunk = packed->ChunkRows();
    scratchUsed_ = frame_;
    // Chunk by chunk, every other one unpacked on a worker meanwhile into a buffer of its own
    // (a chunk's rows, not the picture's): the rows still come out top to bottom, in about
    // half the time on this thread.
    if (!canWarm_ || first % chunk != 0 || chunk % (1 << level) != 0 || end - first <= chunk)
        return UnpackLevel(*packed, level, take, core, first, end, &scratch_);
    const int w = HalvedSide(packed->Width(), level);
    const size_t row = size_t(w) * 4;
    std::vector<uint8_t>& theirs = workerScratch_;
    theirs.resize(row * size_t(chunk >> level));
    // Each round covers two chunks, this thread's and the worker's. With chunks of 64, rows 0 to
    // 200 give 0-64 here with 64-128 on the worker, then 128-192 here with 192-200 there.
    for (int at = first; at < end; at += 2 * chunk) {
        const int mineEnd = std::min(end, at + chunk);
        const int theirsEnd = std::min(end, at + 2 * chunk);
        std::shared_ptr<UnpackWorker::Job> job;
        if (mineEnd < theirsEnd)
            job = Worker().Start(packed, level, theirs.data(), int(row), mineEnd,
                                 theirsEnd == packed->Height() ? -1 : theirsEnd,
                                 UnpackWorker::When::Now, mineEnd >> level);
        const bool mine = UnpackLevel(*packed, level, take, core, at,
                                      mineEnd == packed->Height() ? -1 : mineEnd, &scratch_);
        // Must come before the return below as well as before the rows are read: until the job is
        // finished, the worker may still be writing into workerScratch_.
        if (job)
            Worker().Finish(*job);
        if (!mine || (job && !job->ok))
            return false;
        if (job) {
            const int from = mineEnd >> level;
            // At the bottom of the picture the halved height rounds up: 201 rows at level 1 give
            // 101, where a plain shift would give 100 and lose the last row.
            const int to = theirsEnd == packed->Height() ? HalvedSide(packed->Height(), level)
                                                         : theirsEnd >> level;
            for (int y = from; y < to; ++y) take(y, &theirs[size_t(y - from) * row]);
        }
    }
    return true;
}

}  // namespace Engine
