/*
 * Moves pieces of money between their rows and a tray, and keeps the tray's total. A GalleryPiece
 * handles its own drag or keyboard use and reports to its GalleryDropZone through Add and Remove;
 * these, like Clear, end in Changed, which refreshes the label and hint and logs the total. The
 * piece's onTray_ flag and the zone's list describe the same fact, so the piece's methods change
 * them together. GalleryReporter stands apart and logs screen positions when the window size
 * differs from the last one it saw.
 */
#include "scenes/Gallery.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Culture.h"
#include "engine/core/Log.h"
#include "engine/scene/Device.h"
#include "engine/scene/Find.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "localisation/LocalisationManager.h"
#include "scenes/GameAssets.h"

namespace Launch {

using namespace Engine;
using namespace Engine::UI;

namespace {
const Camera* EventCameraOf(const SceneObject& object) {
    const Canvas* canvas = FindCanvas(object);
    return canvas ? canvas->EventCamera() : nullptr;
}
}  // namespace

// --- Tray -----------------------------------------------------------------------------------

void GalleryDropZone::Start() {
    // Show the empty tray's texts without reporting a change.
    if (totalLabel)
        totalLabel->text = Corvex::Localisation::LocalisationManager::T("Total: ") + Culture::Current().FormatFixed(0.0, 2) + " €";
    if (hint)
        hint->gameObject().SetActive(true);
}

bool GalleryDropZone::Contains(Vector2 screen) const {
    if (!tray)
        return false;
    return RectTransformUtility::RectangleContainsScreenPoint(tray->rectTransform(), screen,
                                                              EventCameraOf(tray->gameObject()));
}

void GalleryDropZone::Highlight(bool on) {
    if (tray)
        tray->color = on ? highlightColor : normalColor;
}

// A piece already on the list is ignored, so its cents cannot be added twice.
void GalleryDropZone::Add(GalleryPiece& piece) {
    const Ref<GalleryPiece> ref(&piece);
    if (std::find(pieces_.begin(), pieces_.end(), ref) != pieces_.end())
        return;
    pieces_.push_back(ref);
    totalCents_ += piece.cents;
    Changed();
}

void GalleryDropZone::Remove(GalleryPiece& piece) {
    const Ref<GalleryPiece> ref(&piece);
    auto it = std::find(pieces_.begin(), pieces_.end(), ref);
    if (it == pieces_.end())
        return;
    pieces_.erase(it);
    totalCents_ -= piece.cents;
    Changed();
}

void GalleryDropZone::Clear() {
    if (pieces_.empty())
        return;
    // Destroyed directly rather than through Remove, which would erase from pieces_ during this
    // loop and log a total for each piece.
    for (const Ref<GalleryPiece>& piece : pieces_) {
        if (piece)
            Destroy(piece->gameObject());
    }
    pieces_.clear();
    totalCents_ = 0;
    Changed();
}

void GalleryDropZone::Changed() {
    // Pieces destroyed from elsewhere no longer count.
    std::erase_if(pieces_, [](const Ref<GalleryPiece>& p) { return !p; });
    const double euros = totalCents_ / 100.0;
    if (totalLabel)
        totalLabel->text = Corvex::Localisation::LocalisationManager::T("Total: ") + Culture::Current().FormatFixed(euros, 2) + " €";
    if (hint)
        hint->gameObject().SetActive(pieces_.empty());
    // Integer division and remainder give a point and two digits whatever the culture: 1205 gives
    // "12.05" and 5 gives "0.05".
    LogInfo(fmt::format("Gallery total: {0}.{1:02}", totalCents_ / 100, totalCents_ % 100));
}

// --- Pieces ---------------------------------------------------------------------------------

void GalleryPiece::Play(const char* clip) const {
    if (assets)
        assets->Play(clip);
}

void GalleryPiece::OnBeginDrag(PointerEventData&) {
    SceneObject& self = gameObject();
    // A piece from the tray is uncounted as soon as it is picked up, and OnEndDrag counts it again
    // if it comes back. A piece from a row is copied before dragging_, its parent and its scale
    // change, so the copy is made from the piece at rest and lands in the same slot.
    if (onTray_) {
        onTray_ = false;
        if (zone)
            zone->Remove(*this);
    } else {
        // A fresh piece takes this one's place in its row.
        Instantiate(self, self.Parent());
    }
    dragging_ = true;
    if (dragLayer)
        self.SetParent(dragLayer.Get(), true);
    self.transform().localScale = {1.08f, 1.08f, 1.0f};
    Play("sfx_pick");
}

void GalleryPiece::OnDrag(PointerEventData& eventData) {
    if (!dragging_)
        return;
    RectTransform* rect = RectTransform::Of(gameObject());
    const Canvas* canvas = FindCanvas(gameObject());
    // The delta is in screen pixels and the anchored position in canvas units: at a scale of 0.5,
    // a move of 10 pixels is 20 units. Without the division the piece would drift from the
    // pointer.
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    if (rect)
        rect->SetAnchoredPosition(rect->AnchoredPosition() + eventData.delta / scale);
    if (zone)
        zone->Highlight(zone->Contains(eventData.position));
}

void GalleryPiece::OnEndDrag(PointerEventData& eventData) {
    if (!dragging_)
        return;
    dragging_ = false;
    SceneObject& self = gameObject();
    self.transform().localScale = Vector3::One();
    if (zone)
        zone->Highlight(false);
    if (zone && zone->Contains(eventData.position)) {
        if (zone->content)
            self.SetParent(zone->content.Get(), true);
        onTray_ = true;
        zone->Add(*this);
        Play("sfx_pick");
        return;
    }
    // Dropped off the tray: it shrinks away.
    if (auto* image = self.GetComponent<Image>())
        image->raycastTarget = false;
    // A Ref instead of a bare pointer, since the object may be destroyed by other means before the
    // 0.18 s are over; the callback tests it first.
    const Ref<SceneObject> doomed(&self);
    Tweens::LocalScale(self, Vector3::Zero(), 0.18f, Ease::InCubic).OnComplete([doomed] {
        if (doomed)
            Destroy(doomed.Get());
    });
}

RectTransform* GalleryPiece::PointerNavigationRectTransform() const {
    return RectTransform::Of(gameObject());
}

bool GalleryPiece::IsPointerNavigationTargetEligible() const {
    return IsActiveAndEnabled() && !dragging_;
}

void GalleryPiece::OnEnable() {
    Valdrin::PointerNavigation::PointerNavigationTargets::Register(*this);
}

void GalleryPiece::OnDisable() {
    Valdrin::PointerNavigation::PointerNavigationTargets::Unregister(*this);
}

void GalleryPiece::InteractWithPointerNavigation() {
    if (!zone)
        return;
    if (onTray_) {
        onTray_ = false;
        // Remove reads the piece's cents, so it runs before Destroy.
        zone->Remove(*this);
        Destroy(gameObject());
        Play("sfx_pick");
        return;
    }
    if (!zone->content)
        return;
    GalleryPiece& copy = Instantiate(*this, zone->content.Get());
    // Count() is read before the copy is added, so on an empty tray the copy gets index 0.
    copy.LayOnTray(zone->Count());
    Play("sfx_pick");
}

void GalleryPiece::LayOnTray(int index) {
    if (!zone || !zone->tray)
        return;
    RectTransform* rect = RectTransform::Of(gameObject());
    const Canvas* canvas = FindCanvas(gameObject());
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // Five across, three down, then over again: each new piece shows beside the last one.
    const float column = static_cast<float>(index % 5) - 2.0f;
    // Index 0 gives column -2 and row 1, the upper left; index 7 gives 0 and 0, the centre; index
    // 15 gives column -2 and row 1 again.
    const float row = 1.0f - static_cast<float>((index / 5) % 3);
    const Vector3 centre = zone->tray->rectTransform().WorldCenter();
    if (rect)
        rect->SetPosition(
            {centre.x + column * 90.0f * scale, centre.y + row * 70.0f * scale, centre.z});
    onTray_ = true;
    zone->Add(*this);
}

// --- Reporter -------------------------------------------------------------------------------

void GalleryReporter::LateUpdate() {
    const int w = Screen::Width(), h = Screen::Height();
    // Both stored sizes start at 0, so the first frame reports, and later frames do so only after
    // a change of size.
    if (w == reportedWidth_ && h == reportedHeight_)
        return;
    reportedWidth_ = w;
    reportedHeight_ = h;
    // Screen rectangles have y upwards and the log counts from the top, so with a height of 1080 a
    // centre at y 300 is logged as 780.
    auto report = [h](const char* what, const std::string& name, const RectTransform& rect) {
        const Rect r = RectTransformUtility::ScreenRect(rect, EventCameraOf(rect.gameObject()));
        const Vector2 c = r.Center();
        LogInfo(fmt::format("Gallery {0} {1} at {2},{3} size {4}x{5}", what, name,
                            int(std::lround(c.x)), int(std::lround(float(h) - c.y)),
                            int(std::lround(r.width)), int(std::lround(r.height))));
    };
    for (GalleryPiece* piece : FindObjectsOfType<GalleryPiece>()) {
        if (!piece->OnTray())
            report("piece", piece->gameObject().Name(), *RectTransform::Of(piece->gameObject()));
    }
    if (GalleryDropZone* zone = FindFirstObjectOfType<GalleryDropZone>(); zone && zone->tray)
        report("tray", "tray", zone->tray->rectTransform());
    LogInfo(fmt::format("Gallery laid out for {0}x{1}", w, h));
}

}  // namespace Launch
