#pragma once
// Text through SDL_ttf, with the font file found by fontconfig. The game's font is DejaVu Sans
// (regular and bold, upright and slanted): it carries the euro sign and the cent sign the money
// labels need.
//
// Opening a font needs no display and no SDL_Init; each open Font holds one reference on
// SDL_ttf's library (TTF_Init is reference counted), released when the font closes.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/paint/RgbaImage.h"

typedef struct _TTF_Font TTF_Font;

namespace Engine {

inline constexpr std::string_view DEFAULT_FONT_FAMILY = "DejaVu Sans";

// The file of an installed font whose family is exactly `family` (ignoring case), in the bold
// weight when asked. Fontconfig always suggests some fallback; a fallback of another family is
// refused, because a substitute may lack the euro and cent signs. Logs an error and returns
// nothing when no such font is installed.
//
// Loading fontconfig's configuration and font caches takes some milliseconds, so it is done
// once per process and every answer is kept: later look-ups, from any thread, are a map search.
std::optional<std::filesystem::path> FindFontFile(std::string_view family, bool bold);
// The slanted face of the family (italic or oblique), or nothing, without logging: a caller
// slants the upright face instead.
std::optional<std::filesystem::path> FindSlantedFontFile(std::string_view family, bool bold);

// Looks up DEFAULT_FONT_FAMILY in both weights on a background thread, so that starting
// fontconfig overlaps the rest of the program's start-up instead of delaying its first text.
// A FindFontFile meanwhile waits for it. Only the first call starts anything.
void StartFontLookup();

// How many times this process has loaded fontconfig's configuration: at most once.
int FontConfigLoads();

// Opens a font file with SDL_ttf at `pixelSize`, read from memory: each file is mapped once
// per process and shared by every face opened from it, so that loading a glyph is a memory
// read instead of a seek and a read of the file (thousands of system calls on the first
// screen). The caller holds a TTF_Init reference and closes the font; null (with SDL_ttf's
// error set) when the file cannot be opened.
TTF_Font* OpenTtfFont(const std::filesystem::path& file, int pixelSize);

struct TextSize {
    int width = 0;
    int height = 0;
};

class Font {
public:
    // Opens `family` at a size of `pixelSize` pixels (the em height). Logs an error and returns
    // null when the family is not installed or cannot be opened.
    static std::unique_ptr<Font> Open(std::string_view family, bool bold, int pixelSize);
    static std::unique_ptr<Font> OpenFile(const std::filesystem::path& file, int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int PixelSize() const { return pixelSize_; }
    // Line box height, ascent above the baseline, and the height of the capital letters and
    // digits (what a label is centred on so it looks centred).
    int LineHeight() const;
    int Ascent() const;
    int CapHeight() const { return capHeight_; }

    // True when the font itself has a glyph for the character (no substitute box).
    bool HasGlyph(char32_t character) const;
    // Size of the rendered line box of one line of UTF-8 text.
    TextSize Measure(std::string_view utf8) const;
    // One line of UTF-8 text in `color` on transparent, straight alpha, anti-aliased. The
    // picture is the line box: the baseline lies Ascent() pixels below its top. Empty for an
    // empty text or when rendering fails (logged).
    RgbaImage Render(std::string_view utf8, PaintColor color) const;

private:
    Font(TTF_Font* font, int pixelSize);
    TTF_Font* font_;
    int pixelSize_;
    int capHeight_ = 0;
};

}  // namespace Engine
