/*
 * Builds one icon in two forms, pixels and SVG text, from a single set of constants in a 512-unit
 * square. NoteCorners, RingBand and Bar work out the shapes in those units; Draw scales them to
 * the wanted pixel size, while Svg prints them unscaled. Both lay the shapes down from back to
 * front: tile, note frame, note, coin rim, gold disc, then the euro sign. That order is written
 * out in each function, so a shape added to one must be added to the other.
 */
#include "AppIcon.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/paint/Painter.h"

namespace AppIcon {
namespace {

using Engine::PaintColor;
using Engine::PointF;

// Everything in units of a 512-unit square.
constexpr float kUnits = 512.0f;
constexpr float kTileInset = 24.0f, kTileRadius = 96.0f;
constexpr std::uint32_t kTileTop = 0x2F8A62, kTileBottom = 0x1A5C3F;
// The banknote: a tilted rectangle behind the coin, with a paler band and a frame.
constexpr float kNoteAngle = -0.26f;
// With y running downwards, the negative angle lifts the note's right end.
constexpr PointF kNoteCentre{216.0f, 214.0f};
constexpr float kNoteHalfW = 150.0f, kNoteHalfH = 86.0f;
constexpr std::uint32_t kNote = 0xBFE3C8, kNoteEdge = 0x5E9E74;
// The coin: a gold disc, a darker rim, and the euro sign.
constexpr PointF kCoin{300.0f, 304.0f};
constexpr float kCoinRadius = 150.0f, kRimWidth = 16.0f;
constexpr std::uint32_t kGold = 0xF0C23B, kRim = 0xB98512, kSign = 0x6A4700;
// The sign: an open ring (the gap to the right) and two bars through its left side.
constexpr float kRingOuter = 88.0f, kRingInner = 62.0f;
constexpr float kGapHalfAngle = 0.78f;  // radians either side of the right-hand direction
// Offsets from the coin's centre. The bars start at x 188, 24 units left of the ring's outer edge
// at 212, and end at 330.
constexpr float kBarLeft = -112.0f, kBarRight = 30.0f, kBarHeight = 18.0f;
constexpr float kBarUpper = -22.0f, kBarLower = 18.0f;  // bar middles below the coin centre

PaintColor Colour(std::uint32_t rgb) {
    return PaintColor::Hex(rgb);
}

// Turns each corner about the note's centre, going round the outline so that the polygon doesn't
// cross itself. With half sizes 150 and 86 the top right corner moves from (366, 128) to about
// (339, 92).
std::vector<PointF> NoteCorners(float halfW, float halfH) {
    const float c = std::cos(kNoteAngle), s = std::sin(kNoteAngle);
    std::vector<PointF> corners;
    for (const auto& [x, y] : {std::pair{-halfW, -halfH}, std::pair{halfW, -halfH},
                               std::pair{halfW, halfH}, std::pair{-halfW, halfH}})
        corners.push_back({kNoteCentre.x + x * c - y * s, kNoteCentre.y + x * s + y * c});
    return corners;
}

// The ring of the euro sign as one polygon: the outer arc one way, the inner arc back.
std::vector<PointF> RingBand() {
    // Both loops include their end points, giving 49 points an arc and 98 in all. The inner arc
    // starts at the angle where the outer one stopped, so the joining edge and the closing edge
    // cut the ring's two ends straight along the radius.
    constexpr int kSteps = 48;
    const float from = kGapHalfAngle, to = 2.0f * std::numbers::pi_v<float> - kGapHalfAngle;
    std::vector<PointF> band;
    for (int i = 0; i <= kSteps; ++i) {
        const float a = from + (to - from) * float(i) / kSteps;
        band.push_back({kCoin.x + kRingOuter * std::cos(a), kCoin.y - kRingOuter * std::sin(a)});
    }
    for (int i = kSteps; i >= 0; --i) {
        const float a = from + (to - from) * float(i) / kSteps;
        band.push_back({kCoin.x + kRingInner * std::cos(a), kCoin.y - kRingInner * std::sin(a)});
    }
    return band;
}

// For kBarUpper, -22, the middle is at y 282 and the bar covers 273 to 291; for kBarLower it
// covers 313 to 331.
Engine::RectF Bar(float middle) {
    return {kCoin.x + kBarLeft, kCoin.y + middle - kBarHeight / 2, kBarRight - kBarLeft,
            kBarHeight};
}

std::vector<PointF> Scaled(std::vector<PointF> points, float k) {
    for (PointF& p : points) p = {p.x * k, p.y * k};
    return points;
}

Engine::RectF Scaled(Engine::RectF r, float k) {
    return {r.x * k, r.y * k, r.w * k, r.h * k};
}

std::string SvgPoints(const std::vector<PointF>& points) {
    std::string text;
    for (const PointF& p : points) text += fmt::format("{:.1f},{:.1f} ", p.x, p.y);
    // Drops the space after the last point. The list must not be empty, as there would be no
    // character to remove.
    text.pop_back();
    return text;
}

}  // namespace

Engine::RgbaImage Draw(int size) {
    Engine::RgbaImage image(size, size);
    Engine::Painter painter(image);
    // The tile doesn't reach the edges and has round corners, so what lies outside it must start
    // transparent.
    painter.Clear(PaintColor{0, 0, 0, 0});
    // At size 256 k is 0.5, and the tile starts at 12 with a side of 232. Radii and positions must
    // all be multiplied by it.
    const float k = float(size) / kUnits;
    const Engine::RectF tile{kTileInset * k, kTileInset * k, (kUnits - 2 * kTileInset) * k,
                             (kUnits - 2 * kTileInset) * k};
    painter.FillRoundedRect(
        tile, kTileRadius * k,
        Engine::Fill::Linear({0, tile.y}, {0, tile.y + tile.h},
                             {{0, Colour(kTileTop)}, {1, Colour(kTileBottom)}}));
    painter.FillPolygon(Scaled(NoteCorners(kNoteHalfW, kNoteHalfH), k), Colour(kNoteEdge));
    // The same centre and angle with 10 units less on each side leaves a 10-unit frame of the edge
    // colour. Svg repeats this 10, so change both together.
    painter.FillPolygon(Scaled(NoteCorners(kNoteHalfW - 10, kNoteHalfH - 10), k), Colour(kNote));
    painter.FillCircle({kCoin.x * k, kCoin.y * k}, kCoinRadius * k, Colour(kRim));
    painter.FillCircle({kCoin.x * k, kCoin.y * k}, (kCoinRadius - kRimWidth) * k, Colour(kGold));
    painter.FillPolygon(Scaled(RingBand(), k), Colour(kSign));
    painter.FillRect(Scaled(Bar(kBarUpper), k), Colour(kSign));
    painter.FillRect(Scaled(Bar(kBarLower), k), Colour(kSign));
    return image;
}

std::string Svg() {
    const float side = kUnits - 2 * kTileInset;
    const auto bar = [](float middle) {
        const Engine::RectF r = Bar(middle);
        return fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}"/>)", r.x,
                           r.y, r.w, r.h);
    };
    // The svg delimiter is needed because the text contains a bracket followed by a quote, after
    // url(#tile, which would end a plain raw string. Placeholders are numbered by argument
    // position, so a new argument belongs at the end, or the later numbers must shift. The 512s in
    // the text must match kUnits.
    return fmt::format(
        R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">
  <defs>
    <linearGradient id="tile" x1="0" y1="{0}" x2="0" y2="{1}" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#{2:06X}"/>
      <stop offset="1" stop-color="#{3:06X}"/>
    </linearGradient>
  </defs>
  <rect x="{0}" y="{0}" width="{4}" height="{4}" rx="{5}" fill="url(#tile)"/>
  <polygon points="{6}" fill="#{7:06X}"/>
  <polygon points="{8}" fill="#{9:06X}"/>
  <circle cx="{10}" cy="{11}" r="{12}" fill="#{13:06X}"/>
  <circle cx="{10}" cy="{11}" r="{14}" fill="#{15:06X}"/>
  <g fill="#{16:06X}">
    <polygon points="{17}"/>
    {18}
    {19}
  </g>
</svg>
)svg",
        kTileInset, kTileInset + side, kTileTop, kTileBottom, side, kTileRadius,
        SvgPoints(NoteCorners(kNoteHalfW, kNoteHalfH)), kNoteEdge,
        SvgPoints(NoteCorners(kNoteHalfW - 10, kNoteHalfH - 10)), kNote, kCoin.x, kCoin.y,
        kCoinRadius, kRim, kCoinRadius - kRimWidth, kGold, kSign, SvgPoints(RingBand()),
        bar(kBarUpper), bar(kBarLower));
}

}  // namespace AppIcon
