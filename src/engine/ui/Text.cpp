/*
 * Gives a label's plain text and its preferred size. Sizes come from one measure function shared
 * by all labels or, while none is set, from an estimate based on font size and character count.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RichText.h"

namespace Engine::UI {

namespace {
Text::MeasureFunction& Measure() {
    static Text::MeasureFunction measure;
    return measure;
}

unsigned& MeasureGenerationCounter() {
    static unsigned generation = 0;
    return generation;
}

// Code points, not bytes: the euro sign is three bytes but one character.
int CountCodePoints(std::string_view s) {
    int n = 0;
    // UTF-8 continuation bytes look like 10xxxxxx; skipping them counts each character once, by
    // its first byte.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

std::string Text::PlainText() const {
    return richText ? StripRichTextTags(text) : text;
}

unsigned Text::MeasureGeneration() {
    return MeasureGenerationCounter();
}

void Text::SetMeasureFunction(MeasureFunction measure) {
    // Raised on every call, even for the same function, so a size kept under an older number can
    // be recognised as outdated.
    ++MeasureGenerationCounter();
    Measure() = std::move(measure);
}

Vector2 Text::EstimateSize(const Text& label, float wrapWidth) {
    std::string plain = label.PlainText();
    float charWidth = label.fontSize * 0.55f;
    float lineHeight = label.fontSize * 1.2f * label.lineSpacing;
    if (plain.empty())
        return {0.0f, 0.0f};
    float widest = 0.0f;
    int lines = 0;
    size_t start = 0;
    // The <= lets a trailing newline count as an empty last line: "a\n" gives two lines.
    while (start <= plain.size()) {
        size_t end = plain.find('\n', start);
        if (end == std::string::npos)
            end = plain.size();
        float width =
            CountCodePoints(std::string_view(plain).substr(start, end - start)) * charWidth;
        // At font size 20, "Hello" is about 55 wide; a wrap width of 30 makes it two lines, 30
        // wide. Zero or less means no wrapping.
        if (wrapWidth > 0.0f && width > wrapWidth) {
            lines += static_cast<int>(std::ceil(width / wrapWidth));
            width = wrapWidth;
        } else {
            ++lines;
        }
        widest = std::max(widest, width);
        start = end + 1;
    }
    return {widest, lines * lineHeight};
}

Vector2 Text::PreferredSize(float wrapWidth) const {
    if (Measure())
        return Measure()(*this, wrapWidth);
    return EstimateSize(*this, wrapWidth);
}

}  // namespace Engine::UI
