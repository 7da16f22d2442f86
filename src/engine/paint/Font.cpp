/*
 * Finds installed font files, opens them as faces and turns lines of text into pictures. A request
 * by family goes through a process-wide catalogue that remembers its answers; the file found is
 * then mapped into memory by a second process-wide store, and SDL_ttf reads the face from there.
 * Each store guards its state with its own lock. The background look-up is only useful if started
 * before the first request, since it does nothing once the configuration has been tried. Every
 * open font owns one face and one TTF_Init reference, given back together.
 */
#include "engine/paint/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// casts are needed since tolower is undefined for negative char values.
bool SameFamily(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Rounds to the nearest byte, so 0.5 becomes 128; clamping first keeps the conversion from
// wrapping.
uint8_t ToByte(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

namespace {

// Fontconfig's configuration, loaded on first use and kept for the process, with every answer
// given so far. One lock serialises look-ups: fontconfig objects are not to be shared between
// threads without one, and a caller arriving while the configuration loads waits for it.
class FontCatalogue {
public:
    static FontCatalogue& Shared() {
        static FontCatalogue catalogue;
        return catalogue;
    }

    // An empty `file` with configMissing false means that no suitable face is installed.
    struct Answer {
        std::optional<std::filesystem::path> file;
        bool configMissing = false;  // fontconfig could not load its configuration
    };

    Answer Find(std::string_view family, bool bold, bool italic = false) {
        std::string key(family);
        // Lower case makes spellings that SameFamily treats as equal share one cached answer.
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        std::lock_guard lock(mutex_);
        // Two independent bits give each of the four faces its own number: bold is 1, italic 2,
        // both 3.
        const int face = (bold ? 1 : 0) | (italic ? 2 : 0);
        const auto cached = answers_.find({key, face});
        // Failures are remembered as well, so a font installed while the program runs is not
        // noticed until the next start.
        if (cached != answers_.end()) {
            return cached->second;
        }
        Answer answer;
        if (!configTried_) {
            // Set before loading and kept whatever the outcome, so a failed load is not repeated;
            // later look-ups then report configMissing.
            configTried_ = true;
            config_ = FcInitLoadConfigAndFonts();
            ++loads_;
        }
        if (config_ == nullptr) {
            answer.configMissing = true;
        } else {
            answer.file = Match(family, bold, italic);
        }
        answers_.emplace(std::make_pair(std::move(key), face), answer);
        return answer;
    }

    void StartLookup() {
        std::lock_guard lock(mutex_);
        // Nothing is left to speed up when a look-up thread was already started or a caller has
        // already tried the configuration.
        if (lookup_.joinable() || configTried_) {
            return;
        }
        // No logging here: the log is the main thread's. FindFontFile reports a missing font
        // when it is asked.
        lookup_ = std::thread([this] {
            // Runs on the new thread, where Find takes the lock itself. StartLookup still holds
            // that lock while creating the thread, so this waits until `lookup_` has been
            // assigned. The lock is released between the two calls, and another caller may get in
            // between.
            Find(DEFAULT_FONT_FAMILY, false);
            Find(DEFAULT_FONT_FAMILY, true);
        });
    }

    int Loads() {
        std::lock_guard lock(mutex_);
        return loads_;
    }

    ~FontCatalogue() {
        // The thread uses the configuration and the map, so it must end before either goes away;
        // destroying a std::thread that is still joinable would also end the program.
        if (lookup_.joinable()) {
            lookup_.join();
        }
        if (config_ != nullptr) {
            FcConfigDestroy(config_);
        }
    }

private:
    FontCatalogue() = default;

    // Reads the configuration without locking: Find calls it with the mutex held and the
    // configuration known to be loaded.
    std::optional<std::filesystem::path> Match(std::string_view family, bool bold,
                                               bool italic) const {
        std::optional<std::filesystem::path> found;
        FcPattern* pattern = FcPatternCreate();
        // A string_view need not end in a null character, which the C interface requires.
        const std::string familyText(family);
        FcPatternAddString(pattern, FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(familyText.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        // Fontconfig expects both substitutions before a match: first the configured rules, then
        // defaults for whatever the pattern leaves open.
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config_, pattern, &result);
        if (match != nullptr && result == FcResultMatch) {
            FcChar8* matchedFamily = nullptr;
            FcChar8* file = nullptr;
            int weight = 0, slant = FC_SLANT_ROMAN;
            if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
                FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                SameFamily(reinterpret_cast<const char*>(matchedFamily), family)) {
                // A property the face does not state keeps its starting value, so a face without a
                // weight is refused for bold and one without a slant is refused for italic. A
                // regular request does not check the weight.
                FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
                FcPatternGetInteger(match, FC_SLANT, 0, &slant);
                // An upright face offered for a slanted one is no answer: the caller slants
                // the upright face itself.
                if ((!bold || weight >= FC_WEIGHT_DEMIBOLD) &&
                    (!italic || slant >= FC_SLANT_ITALIC)) {
                    // Copied into a path here because the text belongs to `match`, which is
                    // destroyed below.
                    found = std::filesystem::path(reinterpret_cast<const char*>(file));
                }
            }
        }
        if (match != nullptr) {
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        return found;
    }

    std::mutex mutex_;
    // Kept apart from `config_` because a null pointer alone could not tell a failed load from one
    // not yet attempted.
    bool configTried_ = false;
    FcConfig* config_ = nullptr;
    int loads_ = 0;
    std::map<std::pair<std::string, int>, Answer> answers_;  // by family and face
    std::thread lookup_;
};

// Font files mapped into memory, one mapping per file for the whole process. The mappings are
// never undone: faces opened from them may live until the process ends.
class FontFiles {
public:
    static FontFiles& Shared() {
        static FontFiles* files = new FontFiles;  // outlives every face, also static ones
        return *files;
    }

    // A view that owns nothing; it can be copied freely because the mapping stays for the life of
    // the process.
    struct Mapped {
        const void* data = nullptr;
        size_t size = 0;
    };

    std::optional<Mapped> Map(const std::filesystem::path& file) {
        std::lock_guard lock(mutex_);
        const std::string key = file.string();
        // The path's text is the key, so two spellings of one file get two mappings.
        if (auto it = mapped_.find(key); it != mapped_.end()) {
            return it->second;
        }
        const int fd = open(key.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return std::nullopt;
        }
        struct stat info {};
        std::optional<Mapped> result;
        // mmap refuses a length of zero, and SDL_RWFromConstMem takes the size as an int, hence
        // both limits.
        if (fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size < INT_MAX) {
            void* data = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) {
                result = Mapped{data, size_t(info.st_size)};
                // Only successes are stored, so a file that could not be mapped is tried again at
                // the next request.
                mapped_.emplace(key, *result);
            }
        }
        // The mapping stays valid after its descriptor is closed.
        close(fd);
        return result;
    }

private:
    std::mutex mutex_;
    std::map<std::string, Mapped> mapped_;
};

}  // namespace

TTF_Font* OpenTtfFont(const std::filesystem::path& file, int pixelSize) {
    if (const auto mapped = FontFiles::Shared().Map(file)) {
        if (SDL_RWops* memory = SDL_RWFromConstMem(mapped->data, int(mapped->size))) {
            // The 1 hands the stream to SDL_ttf, which closes it, also when opening fails. The
            // mapped bytes beneath it are untouched.
            return TTF_OpenFontRW(memory, 1, pixelSize);
        }
    }
    // Not mappable (not a regular file, or gone): SDL_ttf reads it and says why it cannot.
    return TTF_OpenFont(file.string().c_str(), pixelSize);
}

std::optional<std::filesystem::path> FindFontFile(std::string_view family, bool bold) {
    const FontCatalogue::Answer answer = FontCatalogue::Shared().Find(family, bold);
    if (answer.configMissing) {
        // Logged on the thread of the caller, and again at each request, since the catalogue keeps
        // only the answer.
        LogError("Font look-up failed: fontconfig could not load its configuration");
        return std::nullopt;
    }
    if (!answer.file) {
        LogError(
            fmt::format("Font not found: {0}{1} is not installed", family, bold ? " Bold" : ""));
    }
    return answer.file;
}

std::optional<std::filesystem::path> FindSlantedFontFile(std::string_view family, bool bold) {
    return FontCatalogue::Shared().Find(family, bold, true).file;
}

void StartFontLookup() {
    FontCatalogue::Shared().StartLookup();
}

int FontConfigLoads() {
    return FontCatalogue::Shared().Loads();
}

std::unique_ptr<Font> Font::Open(std::string_view family, bool bold, int pixelSize) {
    const std::optional<std::filesystem::path> file = FindFontFile(family, bold);
    if (!file) {
        // FindFontFile has already logged the reason.
        return nullptr;
    }
    return OpenFile(*file, pixelSize);
}

std::unique_ptr<Font> Font::OpenFile(const std::filesystem::path& file, int pixelSize) {
    if (TTF_Init() != 0) {
        LogError(fmt::format("Text rendering could not start: {0}", TTF_GetError()));
        return nullptr;
    }
    TTF_Font* font = OpenTtfFont(file, std::max(pixelSize, 1));
    if (font == nullptr) {
        // The error text is read before TTF_Quit, so that shutting down cannot disturb it.
        // TTF_Quit then returns the reference taken above, as no Font exists to do it.
        LogError(fmt::format("Could not open the font {0}: {1}", file.string(), TTF_GetError()));
        TTF_Quit();
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it. From here the Font owns both the
    // face and the TTF_Init reference.
    return std::unique_ptr<Font>(new Font(font, std::max(pixelSize, 1)));
}

Font::Font(TTF_Font* font, int pixelSize) : font_(font), pixelSize_(pixelSize) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    // The digit 0 stands for capitals and digits alike: maxY is its top above the baseline.
    // Without its metrics the height is estimated from the size, so 20 pixels give 15.
    if (TTF_GlyphMetrics32(font_, '0', &minX, &maxX, &minY, &maxY, &advance) == 0) {
        capHeight_ = maxY;
    } else {
        capHeight_ = int(std::lround(pixelSize * 0.73));
    }
}

Font::~Font() {
    // The face must be closed first, because TTF_Quit may shut the library down when this was the
    // last reference.
    TTF_CloseFont(font_);
    TTF_Quit();
}

int Font::LineHeight() const {
    return TTF_FontHeight(font_);
}
int Font::Ascent() const {
    return TTF_FontAscent(font_);
}

bool Font::HasGlyph(char32_t character) const {
    return TTF_GlyphIsProvided32(font_, Uint32(character)) != 0;
}

TextSize Font::Measure(std::string_view utf8) const {
    if (utf8.empty()) {
        // Empty text still has the height of a line, so a layout keeps its row; a failed
        // measurement is answered the same way.
        return {0, LineHeight()};
    }
    const std::string text(utf8);
    TextSize size;
    if (TTF_SizeUTF8(font_, text.c_str(), &size.width, &size.height) != 0) {
        return {0, LineHeight()};
    }
    return size;
}

RgbaImage Font::Render(std::string_view utf8, PaintColor color) const {
    if (utf8.empty()) {
        return {};
    }
    const std::string text(utf8);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, text.c_str(), white);
    if (surface == nullptr) {
        LogError(fmt::format("Could not render the text \"{0}\": {1}", text, TTF_GetError()));
        return {};
    }
    // The image must own its pixels, because the surface is freed straight afterwards.
    RgbaImage image = FromSurface(surface);
    SDL_FreeSurface(surface);
    // Rendered white, then coloured here: the glyph coverage is the alpha channel.
    const uint8_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b);
    std::vector<uint8_t>& px = image.Pixels();
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        // Coverage and the colour's own alpha multiply: a coverage byte of 128 with alpha 0.5
        // gives 64.
        px[i + 3] = ToByte(float(px[i + 3]) / 255.0f * color.a);
    }
    return image;
}

}  // namespace Engine
