/*
 * Builds the popup layer on a new canvas for each test and offers helpers to describe, press and
 * inspect popups. A test makes a record with Info, hands it to a container or to PopupManager,
 * advances the driver where time must pass, and reads the result from the scene objects. Members
 * depend on their declaration order: the layer needs the canvas, and manager, large and small are
 * references to what the layer points to.
 */
#pragma once
// A headless world with one overlay canvas carrying the game's popup layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Culture.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "localisation/LocalisationManager.h"
#include "player/Player.h"
#include "popup/PopupKit.h"
#include "support/PrivateSettings.h"

namespace PopupTest {

using namespace Engine;
using namespace Engine::UI;
using namespace Popup;

class PopupFixture : public ::testing::Test {
protected:
    TestSupport::PrivateSettings settings;
    HeadlessDriver driver;
    UiDriver ui{driver};
    EventSystem& events = CreateObject("EventSystem").AddComponent<EventSystem>();
    // The lambda runs in its turn among the members, so the canvas exists before BuildPopupLayer
    // receives its object.
    Canvas& canvas = []() -> Canvas& {
        RectTransform& rt = CreateUIObject("Canvas");
        return rt.gameObject().AddComponent<Canvas>();
    }();
    PopupLayer layer = BuildPopupLayer(canvas.gameObject());
    PopupManager& manager = *layer.manager;
    PopupContainer& large = *layer.large;
    PopupContainer& small = *layer.small;

    // Language, culture and player state are static and outlive a test, so they are reset on both
    // sides of it. The layer is already built when this body runs.
    PopupFixture() {
        Corvex::Localisation::LocalisationManager::ResetForTests();
        Culture::SetCurrent("en-US");
        Player::ResetForTests();
    }
    ~PopupFixture() override {
        Corvex::Localisation::LocalisationManager::ResetForTests();
        Culture::SetCurrent("en-US");
        Player::ResetForTests();
    }

    // The right button is switched on so that a plain record can be closed by a press; a test for
    // other buttons overrides these fields.
    static PopupCreateInfo Info(std::string title, PopupType type = PopupType::LARGE,
                                bool block = false) {
        PopupCreateInfo info;
        info.PopupType = type;
        info.Title = std::move(title);
        info.RightButtonCreateInfo.IsUsed = true;
        info.RightButtonCreateInfo.Text = "OK";
        info.BlockBackground = block;
        return info;
    }

    // Looks at the whole chain of parents, unlike ButtonShown, which reads only the button's own
    // flag and so does not depend on whether the container is showing.
    static bool Shown(const PopupContainer& c) { return c.gameObject().ActiveInHierarchy(); }
    static std::string Title(const PopupContainer& c) { return c.titleText->text; }
    static void PressRight(PopupContainer& c) { c.rightButton->Press(); }
    static void PressLeft(PopupContainer& c) { c.leftButton->Press(); }
    static bool ButtonShown(const Ref<Button>& b) { return b->gameObject().ActiveSelf(); }

    SceneObject& Backdrop() { return manager.fadeImage->gameObject(); }
    float BackdropAlpha() { return manager.fadeImage->color.a; }

    // Texts of the container's visible body items, in list order.
    static std::vector<std::string> VisibleTexts(const PopupContainer& c) {
        std::vector<std::string> out;
        for (const auto& child : c.contentParent->Children()) {
            // Pooled items that are not in use stay in the list as inactive children and must not
            // be reported.
            if (!child->ActiveSelf())
                continue;
            if (auto* t = child->GetComponent<Text>())
                out.push_back(t->text);
        }
        return out;
    }
    static int VisibleImages(const PopupContainer& c) {
        int n = 0;
        for (const auto& child : c.contentParent->Children()) {
            // An image item is told apart by having no Text on its own object; its children are
            // not searched. Three active texts and one active image give 1.
            if (child->ActiveSelf() && child->GetComponent<Text>() == nullptr)
                ++n;
        }
        return n;
    }
};

}  // namespace PopupTest
