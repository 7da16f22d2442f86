#pragma once
// Labels as pictures: rich-text markup split into styled runs, runs broken into lines at a
// width, and the lines rendered with the game's font into one RGBA picture. The same layout
// measures labels for the UI toolkit, so what layout code is told is what gets drawn.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/paint/Font.h"

typedef struct _TTF_Font TTF_Font;
#include "engine/paint/RgbaImage.h"

namespace Engine {

struct TextRunStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    float sizeScale = 1.0f;      // relative to the label's font size
    std::optional<Color> color;  // a <color> tag; otherwise the label's colour
    bool operator==(const TextRunStyle&) const = default;
};

struct TextRun {
    std::string text;
    TextRunStyle style;
};

// Splits the text into runs. With `rich` off the whole text is one run in `base` style.
// Recognised tags: <b> <i> <u> <s> <size=N> (N in label units, or N%) <color=#rgb[a]>,
// <color=#rrggbb[aa]>, <color=name> and their closing forms; <material=..> and <quad ..>
// are dropped. Anything else in angle brackets is text. An unmatched closing tag is ignored.
std::vector<TextRun> ParseRichText(std::string_view text, bool rich, TextRunStyle base,
                                   int baseFontSize);

// The game's font in its two weights, upright and slanted (the font's own italic or oblique
// face, or the upright one slanted where the font has none). A face is opened for each size
// in use (up to
// MAX_FACES, the least recently used closed first): changing a face's size would drop every
// glyph it has loaded and hinted, and labels of a few sizes alternate all the time. The faces
// share one memory mapping of each font file. Without the font installed, nothing is
// measured or drawn (logged once) and labels stay blank.
class FontLibrary {
public:
    static constexpr size_t MAX_FACES = 8;

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // True when the weight can be drawn (opening its face at `pixelSize` if none is open).
    bool Available(bool bold, int pixelSize = 16, bool italic = false);
    struct Metrics {
        int ascent = 0;
        int lineHeight = 0;
        int capHeight = 0;
    };
    Metrics GetMetrics(bool bold, int pixelSize, bool italic = false);
    // Width of one line of UTF-8 text (0 without the font).
    int Measure(bool bold, int pixelSize, std::string_view utf8, bool italic = false);
    // One line in `color` on transparent, straight alpha; its top is the line box's top.
    RgbaImage Render(bool bold, int pixelSize, std::string_view utf8, Color color,
                     bool italic = false);
    // Faces open now (for tests).
    size_t OpenFaces() const { return faces_.size(); }

private:
    TTF_Font* Face(bool bold, bool italic, int pixelSize);
    struct OpenFace {
        TTF_Font* font = nullptr;
        bool bold = false;
        bool italic = false;
        int pixelSize = 0;
        Metrics metrics;
        unsigned long long lastUse = 0;
    };
    OpenFace* Find(bool bold, bool italic, int pixelSize);
    std::vector<OpenFace> faces_;
    unsigned long long uses_ = 0;
    // By face: bold + 2 x italic.
    std::optional<std::filesystem::path> files_[4];
    bool slantedByUs_[4] = {false, false, false, false};  // no slanted file: slant upright
    bool tried_[4] = {false, false, false, false};
    bool failed_[4] = {false, false, false, false};
    bool ttfStarted_ = false;
};

enum class HorizontalAlign { Left, Center, Right };

struct TextLayoutRequest {
    std::vector<TextRun> runs;
    int pixelSize = 14;      // the label's font size in pixels
    float wrapWidth = 0.0f;  // pixels; 0 or less: no breaking except at newlines
    float lineSpacing = 1.0f;
    HorizontalAlign align = HorizontalAlign::Left;
    Color color = Color::White();  // runs without a colour tag
};

struct LaidOutText {
    struct Piece {
        std::string text;
        int x = 0;
        int baseline = 0;  // y of the baseline from the top of the block
        int pixelSize = 14;
        TextRunStyle style;
        Color color;
        int width = 0;
    };
    int width = 0;
    int height = 0;
    std::vector<Piece> pieces;
};

LaidOutText LayoutText(FontLibrary& fonts, const TextLayoutRequest& request);
// The block as a picture (straight alpha); empty when there is nothing to draw.
RgbaImage RenderText(FontLibrary& fonts, const LaidOutText& layout);

}  // namespace Engine
