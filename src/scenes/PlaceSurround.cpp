// The room around a place at rest, for a window of other proportions than the place: the
// backdrop's edges drawn on outwards, so the wall and the floor go on and nothing else does.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "scenes/GameDesk.h"
#include "scenes/SceneKit.h"

namespace Launch::Desk {

using namespace Engine;
using namespace Engine::UI;

namespace {

// How far the room reaches beyond a place: a window from 1:1 to 8:3 sees no end of it.
constexpr float SURROUND_X = 480.0f;
constexpr float SURROUND_Y = 420.0f;

}  // namespace

void AddSurround(SceneObject& canvas, const char* backdrop, bool inFront, Color veil) {
    RectTransform& surround = Kit::AddElement(canvas, "Surround");
    Kit::Stretch(surround);
    if (inFront)
        surround.gameObject().SetAsLastSibling();
    else
        surround.gameObject().SetAsFirstSibling();
    const float W = Kit::REFERENCE_RESOLUTION.x, H = Kit::REFERENCE_RESOLUTION.y;
    const float X = SURROUND_X, Y = SURROUND_Y;
    // The strip of the backdrop's edge that is stretched outwards: its outermost column or
    // row of pixels (backdrops are painted at the reference size). One texel thin, the
    // stretch is one colour along its length wherever it is cut, so the renderer draws it as
    // it is; a wider strip would be kept as a scaled copy the size of a side of the room.
    const float E = 1.0f / W, F = 1.0f - E, EY = 1.0f / H, FY = 1.0f - EY;
    struct Piece {
        const char* name;
        float x, y, w, h;  // reference units from the place's top left
        Rect uv;           // from the picture's lower left
    };
    const Piece pieces[] = {
        {"Left", -X, 0.0f, X, H, {0.0f, 0.0f, E, 1.0f}},
        {"Right", W, 0.0f, X, H, {F, 0.0f, E, 1.0f}},
        {"Top", 0.0f, -Y, W, Y, {0.0f, FY, 1.0f, EY}},
        {"Bottom", 0.0f, H, W, Y, {0.0f, 0.0f, 1.0f, EY}},
        {"TopLeft", -X, -Y, X, Y, {0.0f, FY, E, EY}},
        {"TopRight", W, -Y, X, Y, {F, FY, E, EY}},
        {"BottomLeft", -X, H, X, Y, {0.0f, 0.0f, E, EY}},
        {"BottomRight", W, H, X, Y, {F, 0.0f, E, EY}},
    };
    for (const Piece& piece : pieces) {
        // Without a picture the pieces are plain, in the veil's colour.
        const bool plain = backdrop[0] == '\0';
        Image& image = Kit::AddImage(surround.gameObject(), piece.name, backdrop,
                                     plain ? veil.WithAlpha(1.0f) : Color::White());
        Kit::Place(image.rectTransform(), piece.x, piece.y, piece.w, piece.h);
        image.uvRect = piece.uv;
        image.raycastTarget = false;
        if (!plain && veil.a > 0.0f) {
            Image& shade =
                Kit::AddImage(surround.gameObject(), std::string(piece.name) + "Veil", "", veil);
            Kit::Place(shade.rectTransform(), piece.x, piece.y, piece.w, piece.h);
            shade.raycastTarget = false;
        }
    }
    surround.gameObject().SetActive(false);
}

}  // namespace Launch::Desk
