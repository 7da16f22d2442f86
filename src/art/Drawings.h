#pragma once
// The drawing of each kind of picture, used by SpriteLibrary. Each function paints onto a
// cleared (transparent) picture of the id's native size.
#include <string_view>

#include "art/ArtKit.h"
#include "engine/paint/Painter.h"

namespace Art {

class SpriteLibrary;

struct DrawContext {
    Engine::Painter& painter;
    FontCache& fonts;
    SpriteLibrary& library;  // for pictures that reuse others (the menu backdrop's money)
};

namespace Drawings {

// Real diameters of the euro coins in millimetres; 0 for a value that is no coin.
float CoinDiameterMm(int cents);

void Note(DrawContext& c, int cents);
void Coin(DrawContext& c, int cents);
// name: electricity, water, internet, rent, dinner, food_order, shopping, travel.
void EventIcon(DrawContext& c, std::string_view name);
// The glyph of an event icon as one shape in a 256 by 256 frame (empty for unknown names).
Engine::Shape IconGlyph(std::string_view name);
void Congratulation(DrawContext& c);
void CalendarMarker(DrawContext& c);
void Pointer(DrawContext& c);
// n from 0 to 12; -1 for the locked badge.
void Achievement(DrawContext& c, int n);
// name: bread, milk, apple, banana, cheese, eggs, coffee, pasta, tomato, water.
void Grocery(DrawContext& c, std::string_view name);
// name: book, headphones, teddy, tshirt, umbrella, mug, sneakers, backpack.
void Product(DrawContext& c, std::string_view name);
// White dots fading round a circle, for the rotating busy image.
void BusySpinner(DrawContext& c);
// The game's title with its name in one script: latin, greek or cyrillic.
void Title(DrawContext& c, std::string_view script);
// The desk props: the pocket calculator lying on the desk, the tablet's body (its screen
// area left dark), the tablet's switched-off screen, a yellow sticky note.
void DeskCalculator(DrawContext& c);
void TabletBody(DrawContext& c);
void TabletOff(DrawContext& c);
void StickyNote(DrawContext& c);
// name: calendar_wall, laptop, door, menu, and the payment screens' backdrops.
void Background(DrawContext& c, std::string_view name);

}  // namespace Drawings
}  // namespace Art
