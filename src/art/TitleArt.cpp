// The game's title picture, one per script its languages are written in: a gold euro coin and
// the game's name beside it on a gold rule, the name in Latin letters, in Greek or in
// Cyrillic letters.
#include <algorithm>

#include "art/Drawings.h"

namespace Art::Drawings {

using namespace Engine;

namespace {

std::string_view TitleName(std::string_view script) {
    if (script == "greek")
        return "ευρωμπάτζετ";
    if (script == "cyrillic")
        return "евробюджет";
    return "eurobudget";
}

}  // namespace

void Title(DrawContext& c, std::string_view script) {
    Painter& p = c.painter;
    const float w = float(p.Width());
    const float h = float(p.Height());
    const float r = h * 0.36f;
    const PointF coin{r + h * 0.06f, h * 0.5f};

    const PaintColor gold = PaintColor::Hex(0xF2BE30);
    DrawShadow(p, Shape::Circle(coin, r), 4.0f, 6.0f, 8.0f, 0.45f);
    p.FillCircle(coin, r, MetalFill(coin, r, gold));
    p.StrokeCircle(coin, r * 0.82f, r * 0.05f, gold.Shade(-0.35f));
    DrawCentredText(p, c.fonts, "€", {coin.x, coin.y}, int(r * 1.2f), true,
                    PaintColor::Hex(0x5A3E0A));

    // The name fills the rest of the width at most, on the same middle line as the coin.
    const float left = coin.x + r + h * 0.14f;
    const float room = w - left - h * 0.04f;
    const std::string_view name = TitleName(script);
    const int size = int(h * 0.5f);
    const Font* font = c.fonts.Get(true, size);
    float textWidth = room;
    if (font != nullptr)
        textWidth = std::min(room, float(font->Measure(name).width));
    const PointF centre{left + textWidth / 2, h * 0.44f};
    DrawCentredText(p, c.fonts, name, {centre.x + 3.0f, centre.y + 4.0f}, size, true,
                    PaintColor{0, 0, 0, 0.45f}, room);
    DrawCentredText(p, c.fonts, name, centre, size, true, PaintColor::Hex(0xF5F7FA), room);
    p.FillRoundedRect({left, h * 0.78f, textWidth, h * 0.035f}, h * 0.017f, gold);
}

}  // namespace Art::Drawings
