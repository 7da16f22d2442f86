#pragma once
// The gallery's own behaviour: notes and coins that can be dragged onto a tray, and the tray
// that counts what lies on it. Deliberately simple and separate from the game's wallet and
// drop zone: it shows the pictures and exercises drawing and dragging, nothing more.
//
// Dragging a piece out of the rows leaves a fresh one in its place, so any amount can be laid
// out. A piece dropped on the tray stays there and counts; one dropped anywhere else goes
// away. With the keyboard pointer, the use key on a piece in the rows lays a copy of it on the
// tray, and on a piece on the tray takes it away. Every change of the tray's total is logged as
// "Gallery total: <euros with two decimals>" (always with a point), which end-to-end tests read.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "pointer_navigation/PointerNavigationTarget.h"

namespace Launch {

class GameAssets;
class GalleryPiece;

class GalleryDropZone final : public Engine::Cloneable<GalleryDropZone> {
public:
    Engine::Ref<Engine::UI::Image> tray;
    Engine::Ref<Engine::UI::Text> totalLabel;
    Engine::Ref<Engine::UI::Text> hint;        // shown while the tray is empty
    Engine::Ref<Engine::SceneObject> content;  // where laid pieces live
    Engine::Color normalColor = Engine::Color::White();
    Engine::Color highlightColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};

    int TotalCents() const { return totalCents_; }
    int Count() const { return static_cast<int>(pieces_.size()); }
    // True when the screen point lies on the tray.
    bool Contains(Engine::Vector2 screen) const;
    void Highlight(bool on);

    void Add(GalleryPiece& piece);
    void Remove(GalleryPiece& piece);
    // Takes every piece off the tray (they go away).
    void Clear();

protected:
    void Start() override;

private:
    void Changed();
    std::vector<Engine::Ref<GalleryPiece>> pieces_;
    int totalCents_ = 0;
};

class GalleryPiece final : public Engine::Cloneable<GalleryPiece>,
                           public Engine::UI::IBeginDragHandler,
                           public Engine::UI::IDragHandler,
                           public Engine::UI::IEndDragHandler,
                           public Valdrin::PointerNavigation::IPointerNavigationTarget,
                           public Valdrin::PointerNavigation::IPointerNavigationInteractable {
public:
    int cents = 0;
    Engine::Ref<GalleryDropZone> zone;
    Engine::Ref<Engine::SceneObject> dragLayer;  // drawn above everything while dragged
    GameAssets* assets = nullptr;

    bool OnTray() const { return onTray_; }

    void OnBeginDrag(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnEndDrag(Engine::UI::PointerEventData& eventData) override;

    Engine::UI::RectTransform* PointerNavigationRectTransform() const override;
    Engine::Object* PointerNavigationIdentity() override { return this; }
    bool IsPointerNavigationTargetEligible() const override;
    void InteractWithPointerNavigation() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Play(const char* clip) const;
    // Puts this piece on the tray at the `index`th place of a loose grid round its centre.
    void LayOnTray(int index);
    bool onTray_ = false;
    bool dragging_ = false;
};

// Logs where the tray and the pieces are on screen (window pixels from the top left), once
// laid out and again after the window changes size, for tools that drive the gallery with a
// real mouse.
class GalleryReporter final : public Engine::Cloneable<GalleryReporter> {
protected:
    void LateUpdate() override;

private:
    int reportedWidth_ = 0;
    int reportedHeight_ = 0;
};

}  // namespace Launch
