#pragma once
// Pictures (or parts of them) kept ready scaled to the size they are drawn at. A software
// renderer otherwise filters every scaled picture again in every frame it is drawn; drawing a
// copy made once with the same filtering gives the same pixels for far less work.
#include <SDL.h>

#include <compare>
#include <cstdint>
#include <map>

namespace Engine {

class ScaledCopies {
public:
    // Copies are made only on a software renderer that can draw into textures; elsewhere
    // For always answers null.
    explicit ScaledCopies(SDL_Renderer* renderer);
    ~ScaledCopies();
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    // The picture's part scaled to width x height in frame `frame`, or null to draw it scaled
    // as it is. Usually a copy is made for a size drawn in two frames running; `now` makes it
    // at once (a clipped pass: a software renderer scales a clipped picture from a rounded
    // part of it, which would not match the pixels around the clip).
    SDL_Texture* For(SDL_Texture* texture, const SDL_Rect& src, int width, int height,
                     std::int64_t frame, bool now = false);
    // Lets go of copies not drawn lately, as of frame `frame`; with `allUnused`, of every
    // copy not drawn in that frame.
    void EvictUnused(std::int64_t frame, bool allUnused = false);
    // Copies are made only while enabled (and where they can be); off, every one goes.
    void SetEnabled(bool on);
    // Every copy, or every copy of one picture (about to be destroyed).
    void DropAll();
    void DropOf(SDL_Texture* texture);
    // Copies made (sizes seen once and not yet made are not counted).
    size_t Count() const;

private:
    struct Key {
        SDL_Texture* texture = nullptr;
        int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
        int width = 0, height = 0;
        auto operator<=>(const Key&) const = default;
    };
    struct Copy {
        SDL_Texture* texture = nullptr;  // null: seen once, not made yet
        std::int64_t lastUsed = 0;
        bool transient = false;  // made for one frame; kept once used in the next
    };
    SDL_Texture* Make(SDL_Texture* texture, const SDL_Rect& src, int width, int height);

    SDL_Renderer* renderer_;
    bool capable_ = false;  // a software renderer that draws into textures
    bool enabled_ = false;
    std::map<Key, Copy> copies_;
};

}  // namespace Engine
