/*
 * Turns text with optional markup into a picture in three steps: ParseRichText cuts it into runs
 * of one style, LayoutText breaks the runs into lines of positioned pieces, and RenderText blends
 * glyphs and lines into an image. FontLibrary serves the last two, opening faces on demand and
 * closing the least recently used when its cache is full. Measuring and drawing ask for a face by
 * the same style and pixel size, so both work from the same font. A font pointer from Face is good
 * only until the next call that may open another face.
 */
#include "engine/sdl/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include <SDL_ttf.h>

#include "engine/core/Log.h"

namespace Engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters for UTF-8: bytes above 127 may be negative as char, which tolower does not
    // accept.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<Color> ParseColor(std::string_view value) {
    // Quotes around the value are dropped, so "red" in quotes works like the bare word. A lone
    // quote is left as it is and matches no colour.
    if (!value.empty() && (value.front() == '"' || value.front() == '\'') && value.size() >= 2)
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            c = char(std::tolower(static_cast<unsigned char>(c)));
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            return -1;
        };
        std::vector<int> d;
        for (char c : hex) {
            const int v = digit(c);
            if (v < 0)
                return std::nullopt;
            d.push_back(v);
        }
        auto ch = [](int v) { return float(v) / 255.0f; };
        // Short forms repeat each digit, and 17 * v equals 16 * v + v: #f80 becomes 255, 136, 0. A
        // fourth digit is the alpha; without it the colour is opaque.
        if (d.size() == 3 || d.size() == 4) {
            Color c{ch(d[0] * 17), ch(d[1] * 17), ch(d[2] * 17), 1.0f};
            if (d.size() == 4)
                c.a = ch(d[3] * 17);
            return c;
        }
        if (d.size() == 6 || d.size() == 8) {
            Color c{ch(d[0] * 16 + d[1]), ch(d[2] * 16 + d[3]), ch(d[4] * 16 + d[5]), 1.0f};
            if (d.size() == 8)
                c.a = ch(d[6] * 16 + d[7]);
            return c;
        }
        // Any other digit count is no colour; ApplyTag then rejects the tag and it shows as plain
        // text.
        return std::nullopt;
    }
    static const std::map<std::string, Color, std::less<>> names{
        {"black", Color::FromBytes(0, 0, 0)},       {"white", Color::FromBytes(255, 255, 255)},
        {"red", Color::FromBytes(255, 0, 0)},       {"green", Color::FromBytes(0, 128, 0)},
        {"lime", Color::FromBytes(0, 255, 0)},      {"blue", Color::FromBytes(0, 0, 255)},
        {"yellow", Color::FromBytes(255, 255, 0)},  {"orange", Color::FromBytes(255, 165, 0)},
        {"purple", Color::FromBytes(160, 32, 240)}, {"grey", Color::FromBytes(128, 128, 128)},
        {"gray", Color::FromBytes(128, 128, 128)},  {"cyan", Color::FromBytes(0, 255, 255)},
        {"magenta", Color::FromBytes(255, 0, 255)}, {"brown", Color::FromBytes(165, 42, 42)},
    };
    if (auto it = names.find(Lower(value)); it != names.end())
        return it->second;
    return std::nullopt;
}

// One tag between '<' and '>' applied to the style stack; false if it is not a tag we know.
bool ApplyTag(std::string_view tag, std::vector<TextRunStyle>& stack, int baseFontSize) {
    if (tag.empty())
        return false;
    const bool closing = tag.front() == '/';
    if (closing)
        tag.remove_prefix(1);
    std::string_view name = tag, value;
    // The name ends at the first '=' or space, so "size=20" gives "size" and "20", and a quad with
    // attributes is still recognised by its name.
    if (const auto cut = tag.find_first_of("= "); cut != std::string_view::npos) {
        name = tag.substr(0, cut);
        value = tag.substr(cut + 1);
    }
    const std::string n = Lower(name);
    static const char* known[] = {"b", "i", "u", "s", "size", "color", "material", "quad"};
    if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return n == k; }) ==
        std::end(known))
        return false;
    // This comes before the closing case on purpose: the opening tag pushed no style, so its
    // closing tag must not pop one.
    if (n == "material" || n == "quad")
        return true;  // no materials or inline pictures here: the tag just vanishes
    if (closing) {
        // A closing tag pops the innermost style, whichever tag opened it. The base style is never
        // popped, so stack.back() is valid throughout and a surplus closing tag simply vanishes.
        if (stack.size() > 1)
            stack.pop_back();
        return true;
    }
    TextRunStyle next = stack.back();
    if (n == "b") {
        next.bold = true;
    } else if (n == "i") {
        next.italic = true;
    } else if (n == "u") {
        next.underline = true;
    } else if (n == "s") {
        next.strikethrough = true;
    } else if (n == "size") {
        std::string v(value);
        bool percent = !v.empty() && v.back() == '%';
        if (percent)
            v.pop_back();
        float number = 0.0f;
        auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), number);
        // The number must fill the whole value: "20px" stops at the p, so the tag is refused and
        // stays visible as text.
        if (ec != std::errc() || ptr != v.data() + v.size() || number <= 0.0f)
            return false;
        // Percentages build on the enclosing size, so 50% inside 200% is scale 1. Plain numbers
        // ignore it: 30 with a base size of 20 is scale 1.5 at any depth.
        next.sizeScale = percent ? stack.back().sizeScale * number / 100.0f
                                 : number / float(std::max(baseFontSize, 1));
    } else if (n == "color") {
        auto c = ParseColor(value);
        if (!c)
            return false;
        next.color = *c;
    }
    stack.push_back(next);
    return true;
}

uint8_t Byte(float v) {
    return Color::ToByte(v);
}

}  // namespace

// Each run holds text of one style. Plain text always gives one run, even when empty, while empty
// rich text gives none.
std::vector<TextRun> ParseRichText(std::string_view text, bool rich, TextRunStyle base,
                                   int baseFontSize) {
    std::vector<TextRun> runs;
    if (!rich) {
        runs.push_back({std::string(text), base});
        return runs;
    }
    std::vector<TextRunStyle> stack{base};
    std::string current;
    // Nothing is added for empty text, so neighbouring tags leave no empty runs.
    auto flush = [&] {
        if (!current.empty()) {
            runs.push_back({current, stack.back()});
            current.clear();
        }
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const auto close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                // The tag is tried on a copy because the text before it must be flushed under the
                // old style, and a refused tag must leave the stack as it was.
                std::vector<TextRunStyle> trial = stack;
                if (ApplyTag(tag, trial, baseFontSize)) {
                    flush();
                    stack = std::move(trial);
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unrecognised '<' is kept as one character and scanning goes on right behind it. In "a
        // < b <i>x</i>" the first '<' pairs with the '>' of <i> and is refused, yet <i> itself is
        // still found.
        current.push_back(text[i]);
        ++i;
    }
    flush();
    return runs;
}

FontLibrary::FontLibrary() = default;

FontLibrary::~FontLibrary() {
    // Fonts have to be closed before TTF_Quit, which runs only if this library started SDL_ttf.
    for (const OpenFace& f : faces_) TTF_CloseFont(f.font);
    if (ttfStarted_)
        TTF_Quit();
}

FontLibrary::OpenFace* FontLibrary::Find(bool bold, bool italic, int pixelSize) {
    for (OpenFace& f : faces_) {
        if (f.bold == bold && f.italic == italic && f.pixelSize == pixelSize)
            return &f;
    }
    return nullptr;
}

// Returns the open face for a style and size, opening it if needed, or null when the style has no
// usable font. Opening may close another face and move the entries of faces_, so neither a font
// nor an OpenFace pointer may be held across calls.
TTF_Font* FontLibrary::Face(bool bold, bool italic, int pixelSize) {
    // Index of the style in the per-style arrays: 0 regular, 1 bold, 2 italic, 3 both.
    const int w = (bold ? 1 : 0) | (italic ? 2 : 0);
    // Clamped before the lookup, so requests for 600 and 512 share one face.
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (OpenFace* open = Find(bold, italic, pixelSize)) {
        open->lastUse = ++uses_;
        return open->font;
    }
    // The file search runs once per style, found or not; other sizes reuse its result.
    if (!tried_[w]) {
        tried_[w] = true;
        if (!ttfStarted_) {
            if (TTF_Init() != 0) {
                LogError(fmt::format("Text rendering could not start: {0}", TTF_GetError()));
                std::fill(std::begin(failed_), std::end(failed_), true);
                return nullptr;
            }
            ttfStarted_ = true;
        }
        if (italic) {
            files_[w] = FindSlantedFontFile(DEFAULT_FONT_FAMILY, bold);
            if (!files_[w]) {
                // The upright face (which logs when it is missing), slanted by SDL_ttf.
                const int upright = bold ? 1 : 0;
                // The upright slot is filled just as an upright request would fill it, so a later
                // one does not search again.
                if (!tried_[upright]) {
                    tried_[upright] = true;
                    files_[upright] = FindFontFile(DEFAULT_FONT_FAMILY, bold);
                    failed_[upright] = !files_[upright].has_value();
                }
                files_[w] = files_[upright];
                slantedByUs_[w] = true;
            }
        } else {
            files_[w] = FindFontFile(DEFAULT_FONT_FAMILY, bold);
        }
        failed_[w] = !files_[w].has_value();
    }
    if (failed_[w])
        return nullptr;
    TTF_Font* font = OpenTtfFont(*files_[w], pixelSize);
    if (font == nullptr) {
        LogError(
            fmt::format("Could not open the font {0}: {1}", files_[w]->string(), TTF_GetError()));
        // Gives up the style for sizes not yet open. Sizes already open are still served, because
        // Find runs before this flag is read.
        failed_[w] = true;
        return nullptr;
    }
    // Room is made only after the new font has opened, so a failed open costs no cached face.
    if (faces_.size() >= MAX_FACES) {
        auto oldest = std::min_element(
            faces_.begin(), faces_.end(),
            [](const OpenFace& a, const OpenFace& b) { return a.lastUse < b.lastUse; });
        TTF_CloseFont(oldest->font);
        faces_.erase(oldest);
    }
    // Set before the metrics are read, so they describe the face as it will be drawn.
    if (slantedByUs_[w])
        TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
    OpenFace face;
    face.font = font;
    face.bold = bold;
    face.italic = italic;
    face.pixelSize = pixelSize;
    face.lastUse = ++uses_;
    face.metrics.ascent = TTF_FontAscent(font);
    face.metrics.lineHeight = TTF_FontHeight(font);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    // The top of the digit 0 above the baseline stands for the capital height; without that glyph
    // it is three quarters of the size, 15 for 20 pixels.
    face.metrics.capHeight =
        TTF_GlyphMetrics32(font, '0', &minX, &maxX, &minY, &maxY, &advance) == 0
            ? maxY
            : pixelSize * 3 / 4;
    faces_.push_back(face);
    return font;
}

// An open face of any size is enough for a yes, so asking does not open one needlessly. The size
// asked for may still fail to open, which is why the calls below handle a null face themselves.
bool FontLibrary::Available(bool bold, int pixelSize, bool italic) {
    const bool open = std::any_of(faces_.begin(), faces_.end(), [bold, italic](const OpenFace& f) {
        return f.bold == bold && f.italic == italic;
    });
    return open || Face(bold, italic, pixelSize) != nullptr;
}

FontLibrary::Metrics FontLibrary::GetMetrics(bool bold, int pixelSize, bool italic) {
    if (Face(bold, italic, pixelSize) == nullptr)
        return {pixelSize, pixelSize, pixelSize * 3 / 4};
    // Face has just opened or found this entry, so Find cannot return null, provided the size is
    // clamped exactly as Face does it.
    return Find(bold, italic, std::clamp(pixelSize, 1, 512))->metrics;
}

int FontLibrary::Measure(bool bold, int pixelSize, std::string_view utf8, bool italic) {
    TTF_Font* face = Face(bold, italic, pixelSize);
    if (face == nullptr || utf8.empty())
        return 0;
    // SDL_ttf reads up to a terminating zero, which a string_view does not promise.
    const std::string text(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(face, text.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

RgbaImage FontLibrary::Render(bool bold, int pixelSize, std::string_view utf8, Color color,
                              bool italic) {
    TTF_Font* face = Face(bold, italic, pixelSize);
    if (face == nullptr || utf8.empty())
        return {};
    const std::string text(utf8);
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(face, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        LogError(fmt::format("Could not render the text \"{0}\": {1}", text, TTF_GetError()));
        return {};
    }
    RgbaImage image = FromSurface(surface);
    SDL_FreeSurface(surface);
    // Rendered white, coloured here: the glyph coverage is the alpha channel.
    const uint8_t r = Color::ToByte(color.r), g = Color::ToByte(color.g),
                  b = Color::ToByte(color.b);
    auto& px = image.Pixels();
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        // Coverage is multiplied by the colour's own alpha: 128 at half opacity becomes 64.
        px[i + 3] = uint8_t(std::lround(px[i + 3] * std::clamp(color.a, 0.0f, 1.0f)));
    }
    return image;
}

// Works in three passes: cut the runs into tokens, fill lines with measured pieces, then place the
// lines once the widest is known, since alignment depends on it.
LaidOutText LayoutText(FontLibrary& fonts, const TextLayoutRequest& request) {
    LaidOutText out;
    struct Token {
        std::string text;
        // Points into request.runs, which outlives the tokens.
        const TextRun* run;
        bool newline = false;
        bool space = false;
    };
    // Words and the spaces between them, so lines break between words.
    std::vector<Token> tokens;
    for (const TextRun& run : request.runs) {
        std::string word;
        auto push = [&](bool space) {
            if (!word.empty())
                tokens.push_back({word, &run, false, space});
            word.clear();
        };
        // Splitting only at ASCII characters keeps multi-byte UTF-8 sequences whole. Each space
        // becomes its own token, and '\r' is dropped so that "\r\n" is a single break.
        for (char c : run.text) {
            if (c == '\n') {
                push(false);
                tokens.push_back({"", &run, true, false});
            } else if (c == ' ') {
                push(false);
                word = " ";
                push(true);
            } else if (c != '\r') {
                word.push_back(c);
            }
        }
        // A token has a single style, so the end of a run also ends the word, and a line may break
        // there.
        push(false);
    }

    struct LinePiece {
        LaidOutText::Piece piece;
        int ascent = 0;
        int lineHeight = 0;
        bool space = false;
    };
    // lines and lineWidths grow together and start with one entry, so back() is always valid and a
    // text without tokens is still one line high.
    std::vector<std::vector<LinePiece>> lines(1);
    std::vector<int> lineWidths(1, 0);
    const float wrap = request.wrapWidth;
    auto pixelsOf = [&](const TextRun& run) {
        return std::max(1, int(std::lround(float(request.pixelSize) * run.style.sizeScale)));
    };
    for (const Token& t : tokens) {
        if (t.newline) {
            lines.emplace_back();
            lineWidths.push_back(0);
            continue;
        }
        const int px = pixelsOf(*t.run);
        const bool bold = t.run->style.bold, italic = t.run->style.italic;
        if (!fonts.Available(bold, px, italic))
            continue;
        const FontLibrary::Metrics metrics = fonts.GetMetrics(bold, px, italic);
        const int width = fonts.Measure(bold, px, t.text, italic);
        // This reference is good only until lineWidths grows; the code after the break therefore
        // goes back to lineWidths.back().
        int& lineWidth = lineWidths.back();
        // Only a word can cause a break, and only on a line that already has width, so a word
        // wider than the wrap width stands alone and sticks out. The half pixel absorbs rounding:
        // at a wrap of 100, 100 pixels fit and 101 do not.
        if (wrap > 0.0f && !t.space && lineWidth > 0 && float(lineWidth + width) > wrap + 0.5f) {
            // Trailing spaces do not count at the end of a broken line.
            while (!lines.back().empty() && lines.back().back().space) {
                lineWidth -= lines.back().back().piece.width;
                lines.back().pop_back();
            }
            lines.emplace_back();
            lineWidths.push_back(0);
        }
        // The first line keeps its leading spaces, and so do later lines when wrapping is off.
        if (t.space && lineWidths.back() == 0 && lines.size() > 1 && wrap > 0.0f &&
            lines.back().empty())
            continue;  // a wrapped line does not start with a space
        LinePiece lp;
        lp.piece.text = t.text;
        lp.piece.x = lineWidths.back();
        lp.piece.pixelSize = px;
        lp.piece.style = t.run->style;
        lp.piece.color = t.run->style.color.value_or(request.color);
        lp.piece.width = width;
        lp.ascent = metrics.ascent;
        lp.lineHeight = metrics.lineHeight;
        lp.space = t.space;
        lineWidths.back() += width;
        lines.back().push_back(std::move(lp));
    }

    // An empty line is as high as the label's regular line; asked only when there is one, so
    // a label all in bold opens no regular face.
    std::optional<FontLibrary::Metrics> baseMetrics;
    int y = 0;
    out.width = 0;
    for (size_t i = 0; i < lines.size(); ++i) out.width = std::max(out.width, lineWidths[i]);
    for (size_t i = 0; i < lines.size(); ++i) {
        int ascent = 0, height = 0;
        // The largest ascent sets the baseline for the whole line, so pieces of different sizes
        // stand on one baseline.
        for (const auto& lp : lines[i]) {
            ascent = std::max(ascent, lp.ascent);
            height = std::max(height, lp.lineHeight);
        }
        if (height == 0) {
            if (!baseMetrics)
                baseMetrics = fonts.GetMetrics(false, request.pixelSize);
            ascent = baseMetrics->ascent;
            height = baseMetrics->lineHeight;
        }
        int offset = 0;
        // With a widest line of 100, a line of 40 moves right by 30 when centred and by 60 when
        // right-aligned.
        if (request.align == HorizontalAlign::Center)
            offset = (out.width - lineWidths[i]) / 2;
        else if (request.align == HorizontalAlign::Right)
            offset = out.width - lineWidths[i];
        for (auto& lp : lines[i]) {
            // Only the drawing is skipped: the space was already counted in the line's width, and
            // so in the alignment.
            if (lp.space && (&lp == &lines[i].back()))
                continue;  // a space ending a line draws nothing
            LaidOutText::Piece piece = lp.piece;
            piece.x += offset;
            piece.baseline = y + ascent;
            out.pieces.push_back(std::move(piece));
        }
        const bool last = i + 1 == lines.size();
        // Line spacing applies between lines, not below the last: two lines of height 20 at
        // spacing 1.5 start at 0 and 30 and end at 50.
        y += last ? height : int(std::lround(float(height) * request.lineSpacing));
    }
    out.height = y;
    // Merge neighbouring pieces of the same style on a line, so kerning and shaping run
    // across word gaps and there are fewer pictures to render.
    std::vector<LaidOutText::Piece> merged;
    for (auto& p : out.pieces) {
        if (!merged.empty()) {
            auto& m = merged.back();
            // Pieces must also touch exactly; the merged width stays the sum of the measured
            // widths, which underlines are drawn to.
            if (m.baseline == p.baseline && m.pixelSize == p.pixelSize && m.style == p.style &&
                m.color == p.color && m.x + m.width == p.x) {
                m.text += p.text;
                m.width += p.width;
                continue;
            }
        }
        merged.push_back(std::move(p));
    }
    out.pieces = std::move(merged);
    return out;
}

RgbaImage RenderText(FontLibrary& fonts, const LaidOutText& layout) {
    if (layout.width <= 0 || layout.height <= 0 || layout.pieces.empty())
        return {};
    // The image is two pixels wider than the layout, so whoever places it should take the size
    // from the image. What falls outside is cut off by blend.
    RgbaImage image(layout.width + 2, layout.height);
    auto& dst = image.Pixels();
    const int W = image.Width(), H = image.Height();
    // Draws one pixel over what is there, with straight alpha on both sides. Dividing by the
    // resulting alpha keeps colours pure: half-covered white on an empty pixel stays white with
    // alpha 128 instead of turning grey. The old alpha is read first, since all three channels
    // need it before it is replaced.
    auto blend = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        if (x < 0 || y < 0 || x >= W || y >= H || a == 0)
            return;
        uint8_t* q = &dst[(size_t(y) * W + x) * 4];
        const float sa = a / 255.0f, da = q[3] / 255.0f;
        const float oa = sa + da * (1.0f - sa);
        if (oa <= 0.0f)
            return;
        for (int k = 0; k < 3; ++k) {
            const float s = (k == 0 ? r : k == 1 ? g : b) / 255.0f;
            const float d = q[k] / 255.0f;
            q[k] = uint8_t(std::lround((s * sa + d * da * (1.0f - sa)) / oa * 255.0f));
        }
        q[3] = uint8_t(std::lround(oa * 255.0f));
    };
    for (const auto& p : layout.pieces) {
        const bool bold = p.style.bold, italic = p.style.italic;
        if (!fonts.Available(bold, p.pixelSize, italic))
            continue;
        const FontLibrary::Metrics metrics = fonts.GetMetrics(bold, p.pixelSize, italic);
        const RgbaImage glyphs = fonts.Render(bold, p.pixelSize, p.text, p.color, italic);
        // The glyph picture starts one ascent above the baseline, so small and large pieces of a
        // line meet there.
        const int top = p.baseline - metrics.ascent;
        const auto& src = glyphs.Pixels();
        for (int gy = 0; gy < glyphs.Height(); ++gy) {
            for (int gx = 0; gx < glyphs.Width(); ++gx) {
                const uint8_t* s = &src[(size_t(gy) * glyphs.Width() + gx) * 4];
                blend(p.x + gx, top + gy, s[0], s[1], s[2], s[3]);
            }
        }
        // One pixel up to size 27, two from 28, three from 42.
        const int thickness = std::max(1, p.pixelSize / 14);
        // Covers the measured width of the piece. Since LayoutText merged equal neighbours, the
        // line runs unbroken across the gaps between words.
        auto line = [&](int y) {
            for (int t = 0; t < thickness; ++t)
                for (int x = p.x; x < p.x + p.width; ++x)
                    blend(x, y + t, Byte(p.color.r), Byte(p.color.g), Byte(p.color.b),
                          Byte(p.color.a));
        };
        // At size 20 the underline starts two pixels below the baseline, and at least one at small
        // sizes.
        if (p.style.underline)
            line(p.baseline + std::max(1, p.pixelSize / 10));
        // Half the height of a digit above the baseline, so it crosses the middle of capitals and
        // numbers.
        if (p.style.strikethrough)
            line(p.baseline - metrics.capHeight / 2);
    }
    return image;
}

}  // namespace Engine
