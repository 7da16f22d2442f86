#pragma once
// A text label. `text` keeps whatever was set, markup included; with `richText` on, tags such
// as <b> or <color=#ff0000> style the words and PlainText() gives the words alone. The
// renderer reads text, font size, style, colour (DrawColor), alignment and wrapping.
//
// Sizes for layout come from a measuring function: the default estimates from the font size
// (0.55 em per character, 1.2 em per line); a renderer with real fonts installs its own.
#include <functional>
#include <string>

#include "engine/ui/Graphic.h"

namespace Engine::UI {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text final : public Cloneable<Text, Graphic> {
public:
    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;  // break lines at the rectangle's width; otherwise overflow
    float lineSpacing = 1.0f;

    Text() = default;
    Text(const Text& other) = default;

    // The words as shown: markup removed when richText is on.
    std::string PlainText() const;

    // Width and height the text wants; with `wrapWidth` > 0 lines break at that width.
    Vector2 PreferredSize(float wrapWidth = 0.0f) const;

    using MeasureFunction = std::function<Vector2(const Text&, float wrapWidth)>;
    // Null restores the estimate.
    static void SetMeasureFunction(MeasureFunction measure);
    // Counts the measuring functions set so far: sizes taken under another one are stale.
    static unsigned MeasureGeneration();
    static Vector2 EstimateSize(const Text& label, float wrapWidth);
};

}  // namespace Engine::UI
