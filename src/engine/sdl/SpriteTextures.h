#pragma once
// Sprite pictures as textures of one renderer. A picture comes from the game's sprite source
// once, is uploaded, and is kept as a small chain of halved copies, so that a 512-pixel note
// drawn 120 pixels wide is scaled down from its 128- or 256-pixel copy: smooth edges and
// legible numbers even on a renderer that only filters linearly.
//
// Drawing a picture for the first time can take tens of milliseconds. A window keeps the
// frame rate by preparing at most PREPARE_BUDGET of new pictures per frame (the others are
// left out of that frame and come a frame later); a screenshot prepares everything at once.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/paint/RgbaImage.h"
#include "engine/paint/SpritePicture.h"
#include "engine/sdl/DirtyRegion.h"
#include "engine/sdl/UnpackWorker.h"

namespace Engine {

// Gives the picture of a sprite id, or none when there is no such sprite. The picture is only
// read during the call into SpriteTextures that asked for it, so a source may free its
// pictures between frames (and draw them again if they are asked for again).
using SpriteSource = std::function<SpritePicture(std::string_view id)>;

class SpriteTextures {
public:
    static constexpr std::chrono::milliseconds PREPARE_BUDGET{10};

    SpriteTextures(SDL_Renderer* renderer, SpriteSource source);
    // Another renderer's textures, seen through this one (a camera picture drawn with the
    // same SDL renderer): every picture exists once, whichever renderer shows it. The frame
    // and its budget are the owner's, so BeginFrame and SetBudgeted do nothing here.
    explicit SpriteTextures(SpriteTextures& shared);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // With a budget, pictures not yet prepared may be left for a later frame.
    void SetBudgeted(bool budgeted) {
        if (shared_ == nullptr)
            budgeted_ = budgeted;
    }
    // Starts a frame: resets the preparation budget and the "left out" flag. With
    // `zeroBudget` (a window's very first frame, which should show at once) no new picture is
    // prepared in a budgeted frame.
    // With `sideBySide`, on a software renderer, a new copy of a picture the source holds
    // packed is made on the worker threads while the frame goes on being prepared: the
    // texture handed out has no pixels until FinishPictures(), which whoever draws the frame
    // calls before drawing with any of them (a frame's new pictures, a dozen icons at a new
    // size, are then made side by side instead of one after the other on this thread).
    void BeginFrame(bool zeroBudget = false, bool sideBySide = false);
    // Waits for the pictures being made for this frame and gives them their pixels; from
    // now until the next BeginFrame, new pictures are made at once.
    void FinishPictures();
    // True when some picture was left out in this frame.
    bool LeftSomethingOut() const { return shared_ ? shared_->leftOut_ : leftOut_; }
    // True when pictures were asked of the source since the last ClearAskedFlag(): a source
    // holding its pictures may then want to let them go once things are quiet.
    bool AskedSource() const { return shared_ ? shared_->asked_ : asked_; }
    void ClearAskedFlag() { (shared_ ? shared_->asked_ : asked_) = false; }
    // Called at the start of a frame after one in which pictures were asked of the source
    // (the asked flag is cleared then). A source that can draw its pictures again frees them
    // there: a screen of new pictures, painted a few per frame, then never holds more than
    // one frame's worth of full-size pictures beside the textures made from them.
    void SetReleaseSource(std::function<void()> release) {
        (shared_ ? shared_->releaseSource_ : releaseSource_) = std::move(release);
    }

    struct Found {
        SDL_Texture* texture = nullptr;
        int width = 0;  // of the picture at its native size
        int height = 0;
        // Where the texture was found, for Again.
        const void* entry = nullptr;
        int level = 0;
    };
    // The texture to draw `id` at about `pixelWidth` x `pixelHeight` pixels. texture is null
    // for an unknown id (width and height 0) and for a picture left for a later frame.
    // `intoCanvasPicture`: it is asked for to paint a kept canvas picture, which shows it
    // for as long as the canvas is seen (see EvictUnused). For a picture of RESTING_BYTES or
    // more the texture handed out then is a stand-in: a tiny texture that names this picture
    // at this size for as long as it is in use, while the picture's own texture is made only
    // when the canvas is painted (Resolve) and goes soon after. A canvas picture shown as it
    // is then holds no backdrop beside it, and its commands stay the same as what it was
    // painted with, so it is not painted again.
    static constexpr size_t RESTING_BYTES = 1u << 20;
    Found Get(std::string_view id, float pixelWidth, float pixelHeight,
              bool intoCanvasPicture = false);
    // What Get answered in an earlier frame, asked again for the same id and size: the
    // texture, now marked as drawn in this frame, without looking the id up. Null when that
    // texture was let go since (Get then makes it again).
    SDL_Texture* Again(const Found& found, bool intoCanvasPicture = false);
    // The texture to draw with for a texture handed out: the picture itself for a stand-in
    // (made now if it went; null when it cannot be made), the texture otherwise.
    SDL_Texture* Resolve(SDL_Texture* texture);
    bool IsStandIn(const SDL_Texture* texture) const {
        return shared_ ? shared_->IsStandIn(texture) : standIns_.contains(texture);
    }
    // The picture's own texture for a stand-in, when it is there now (null otherwise); the
    // size of the picture a stand-in names (false for any other texture).
    SDL_Texture* Held(const SDL_Texture* standIn) const;
    bool StandInSize(const SDL_Texture* standIn, int& width, int& height) const;
    // Copies the rows `src` of the picture a stand-in names, unscaled, to `dst` (the same
    // size) on the current render target, tinted by `color`, with the picture made a band of
    // rows at a time into a small texture: painting a canvas picture of a backdrop then holds
    // no whole texture of it beside the canvas's. False, having drawn nothing, when the
    // picture cannot be had that way.
    bool CopyInBands(const SDL_Texture* standIn, const SDL_Rect& src, const SDL_Rect& dst,
                     SDL_Color color);
    // The native size of the picture, preparing it (unbudgeted) if needed; {0, 0} if unknown.
    Found NativeSize(std::string_view id);
    // The texture Get would give for that size is about to be asked for (its place is coming
    // into view): on a software renderer, a picture the source holds packed is unpacked
    // straight into a new texture on a worker thread meanwhile, so the frame that needs it
    // only waits for what is left of that. Does nothing for a picture never asked for yet
    // (its size is not known without asking the source to paint it), one already made or on
    // its way, or one the source holds unpacked (uploading that is quick).
    void Warm(std::string_view id, float pixelWidth, float pixelHeight);
    // What Warm may ask when nothing was asked of the sprite source yet: a picture the source
    // can give without painting it (one kept packed), none otherwise. Without it, Warm
    // starts only pictures asked for before.
    void SetPeekSource(SpriteSource peek) { (shared_ ? shared_->peek_ : peek_) = std::move(peek); }
    // Textures on their way (for tests).
    size_t WarmingCount() const { return shared_ ? shared_->pending_.size() : pending_.size(); }

    // The largest rectangle of fully opaque texels of a texture handed out (null when it has
    // none): what drawing it at full alpha hides of whatever lies below.
    const PixelRect* OpaqueCore(const SDL_Texture* texture) const;
    // The texture got new pixels from elsewhere: its opaque part is no longer known.
    void ForgetOpaqueCore(const SDL_Texture* texture);

    // Drops every texture (after the renderer lost them, or to free memory).
    void Clear();
    // Lets go of the textures not handed out in the last `keepFrames` frames (0: not in this
    // frame), or `keepLargeFrames` for those of LARGE_BYTES or more, appending each to
    // `retired` before it is destroyed, so that whoever drew with it knows. A large one
    // handed out lately only to paint canvas pictures goes `keepCanvasFrames` after the last
    // time, with the canvas picture: a place's backdrop behind a camera travel is not held
    // while the next place's comes into view. So does one a stand-in names whose last use
    // painted a canvas picture, however lately it was drawn directly. A stand-in goes
    // `keepLargeFrames` after a canvas picture last named it. The picture is made again from
    // the source when it is asked for again.
    static constexpr size_t LARGE_BYTES = 256u << 10;
    void EvictUnused(std::int64_t keepFrames, std::int64_t keepLargeFrames,
                     std::int64_t keepCanvasFrames, std::vector<SDL_Texture*>& retired);
    // Changes whenever textures handed out may have been destroyed, so that whoever keeps
    // something made from them knows to let it go.
    std::uint64_t Generation() const { return shared_ ? shared_->generation_ : generation_; }
    size_t TextureCount() const;

private:
    struct Entry {
        bool known = false;
        int width = 0, height = 0;
        // levels[k] is the picture halved k times; null until first needed.
        std::vector<SDL_Texture*> levels;
        std::vector<std::int64_t> used;  // the frame each level was last handed out in
        std::vector<std::int64_t> usedDirectly;  // ... not for a canvas picture
        // A level's stand-in while canvas pictures name it, and the frame it was last named.
        std::vector<SDL_Texture*> standIns;
        std::vector<std::int64_t> standInUsed;
        const std::string* id = nullptr;  // the entry's key
    };
    struct StandInOf {
        Entry* entry = nullptr;
        int level = 0;
    };
    SDL_Texture* StandIn(Entry& entry, int level);
    static bool Resting(const Entry& entry, int level);
    Entry* Prepare(std::string_view id, bool budgeted);
    Entry& AddEntry(std::string_view id, const SpritePicture& source);
    static int LevelFor(const Entry& entry, float pixelWidth, float pixelHeight);
    // A texture being unpacked on the worker, with its pixels locked.
    struct Pending {
        Entry* entry = nullptr;
        int level = 0;
        SDL_Texture* texture = nullptr;
        std::shared_ptr<UnpackWorker::Job> job;
        // Handed out already (made for this frame), not only on its way for a later one.
        bool handedOut = false;
    };
    // Takes in what the workers finished; with `wait`, everything they were given, with
    // `waitHandedOut` what was handed out.
    void InstallPending(bool wait, bool waitHandedOut = false);
    // A texture of the packed picture, handed out at once and made on a worker (null when it
    // cannot be made so).
    SDL_Texture* StartSideBySide(const std::shared_ptr<const PackedImage>& packed, Entry& entry,
                                 int level);
    // A texture of a large opaque packed picture unpacked in two parts at once, this thread
    // and the worker's; null when it cannot be split.
    SDL_Texture* UnpackSplit(const std::shared_ptr<const PackedImage>& packed, int level,
                             PixelRect& core);
    void Install(Pending& pending);
    // The texture of a picture given as it is, `core` its opaque part: a large wholly opaque
    // one (a backdrop) in ARGB8888, the order of the canvas pictures it is painted into.
    SDL_Texture* UploadImage(const RgbaImage& image, const PixelRect& core);
    // A streaming texture of that size and format, locked (its pixels to be written),
    // blending and filtering as sprites do; null when it cannot be made.
    SDL_Texture* LockedTexture(int width, int height, void*& pixels, int& pitch,
                               Uint32 format = SDL_PIXELFORMAT_RGBA32);
    UnpackWorker& Worker();  // started when first needed
    // The rows of the packed picture halved `level` times, from source row `first` to `end`,
    // to `take` top to bottom; on a software renderer every other chunk is unpacked on a
    // worker meanwhile. False when the bytes are damaged.
    bool UnpackRowsInOrder(const std::shared_ptr<const PackedImage>& packed, int level, int first,
                           int end, const std::function<void(int, const uint8_t*)>& take);
    SDL_Texture* Level(std::string_view id, Entry& entry, int level, bool intoCanvasPicture);
    SDL_Texture* MakeLevel(const SpritePicture& source, Entry& entry, int level);

    SpriteTextures* shared_ = nullptr;  // the owner, when this is a view of its textures
    SDL_Renderer* renderer_;
    SpriteSource source_;
    SpriteSource peek_;
    std::function<void()> releaseSource_;
    // Looked up by every image in every frame: hashed, and by the id's characters without
    // making a string of them.
    struct IdHash {
        using is_transparent = void;
        size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
    };
    std::unordered_map<std::string, Entry, IdHash, std::equal_to<>> entries_;
    std::unordered_map<const SDL_Texture*, PixelRect> opaque_;
    std::unordered_map<const SDL_Texture*, StandInOf> standIns_;
    bool budgeted_ = false;
    bool leftOut_ = false;
    bool preparedThisFrame_ = false;
    bool asked_ = false;
    bool zeroBudget_ = false;
    std::uint64_t generation_ = 0;
    std::int64_t frame_ = 0;
    std::chrono::steady_clock::time_point frameStart_;
    bool canWarm_ = false;  // a software renderer: locked texture pixels are plain memory
    bool sideBySide_ = false;
    std::vector<Pending> pending_;
    std::unique_ptr<UnpackWorker> worker_;
    // Rows of a chunk, unpacked here and on the worker while a backdrop is painted a band at
    // a time: kept while backdrops keep coming (a travel past several places), so that their
    // pages are not asked of the system again for each; let go when things are quiet.
    static constexpr std::int64_t SCRATCH_KEEP_FRAMES = 300;
    std::vector<uint8_t> scratch_, workerScratch_;
    std::int64_t scratchUsed_ = 0;
};

// One halving step with a 2x2 box filter on premultiplied colour, so transparent edges do not
// darken; odd sizes round up.
RgbaImage HalveImage(const RgbaImage& image);
// One row of that: the pixels of `top` and `bottom` (null below the last row of an odd
// height), `sourceWidth` wide, halved into `out` ((sourceWidth + 1) / 2 pixels).
void HalveRows(const uint8_t* top, const uint8_t* bottom, int sourceWidth, uint8_t* out);
// An SDL texture holding the picture (straight alpha, blending on, linear filtering).
SDL_Texture* UploadTexture(SDL_Renderer* renderer, const RgbaImage& image);
// Such a texture with no pixels given yet (null, logged, when it cannot be made).
SDL_Texture* CreateSpriteTexture(SDL_Renderer* renderer, int width, int height);

}  // namespace Engine
