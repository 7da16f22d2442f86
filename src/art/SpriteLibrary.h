#pragma once
// Every picture the game shows, drawn by our own code on first request and kept for the run.
// Pictures are named by id strings, the same ids the content files use ("money_2000",
// "icon_water", "bg_door", ...). Each id has a fixed native size at which it is drawn; the
// renderer scales from there.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "art/ArtKit.h"
#include "engine/paint/RgbaImage.h"

namespace Art {

struct SpriteSize {
    int width = 0;
    int height = 0;
    bool operator==(const SpriteSize&) const = default;
};

class SpriteLibrary {
public:
    SpriteLibrary();
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // Every id this library can draw, in a stable order.
    static const std::vector<std::string>& Ids();
    static bool Knows(std::string_view id);
    // The size the id is drawn at; {0, 0} for an unknown id.
    static SpriteSize NativeSize(std::string_view id);
    // The id of a note or coin worth `cents` ("money_2000"); empty when no euro note or coin
    // has that value.
    static std::string MoneyId(int cents);

    // The picture, drawn now if it was not drawn before. Null, with the error
    // "Unknown sprite id: <id>" logged, for an id this library does not know.
    const Engine::RgbaImage* Get(std::string_view id);
    // Number of pictures drawn so far.
    size_t CachedCount() const { return cache_.size(); }
    // The fonts the lettering uses (shared with the drawings).
    FontCache& Fonts() { return fonts_; }

private:
    FontCache fonts_;
    std::map<std::string, std::unique_ptr<Engine::RgbaImage>, std::less<>> cache_;
};

// Where on the "pointer" picture its tip is, as a fraction of the picture's width and height:
// the point to put on a target.
inline constexpr float POINTER_HOTSPOT_X = 0.5f;
inline constexpr float POINTER_HOTSPOT_Y = 0.5f;

}  // namespace Art
