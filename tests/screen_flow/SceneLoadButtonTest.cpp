// A button that changes the scene behind the application-wide fade.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Find.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDriver.h"
#include "popup/PopupKit.h"
#include "screen_flow/SceneLoadButton.h"
#include "screen_flow/ScreenFadeManager.h"

namespace {

using namespace Engine;
using namespace Engine::UI;
using namespace Valdrin::General;

// Loads small menu scenes, presses their button and follows the fade cover while one scene
// replaces another. The constructor registers the scene builders, and a builder runs when its
// scene is loaded. A press closes the popups, covers the screen, loads the target and uncovers
// again. The cover belongs to a manager that outlives scene changes, so the pointer taken from the
// first menu stays valid in the scenes that follow.
class SceneLoadButtonTest : public ::testing::Test {
protected:
    HeadlessDriver driver;
    // Declared after the driver because it is constructed from it.
    UiDriver ui{driver};
    CanvasGroup* cover = nullptr;

    SceneLoadButtonTest() {
        driver.RegisterScene("Menu", [this](Scene& scene) { BuildMenu(scene, "Game"); });
        // No scene is registered under the name Nowhere, so this button's load has to fail.
        driver.RegisterScene("Broken menu", [this](Scene& scene) { BuildMenu(scene, "Nowhere"); });
        // This scene brings no cover of its own, so a cover seen after the change must be the one
        // from the menu.
        driver.RegisterScene("Game", [](Scene& scene) { scene.CreateObject("GameRoot"); });
    }

    void BuildMenu(Scene& scene, const std::string& target) {
        scene.CreateObject("EventSystem").AddComponent<EventSystem>();
        SceneObject& canvasObj = scene.CreateObject("Canvas");
        canvasObj.AddComponent<RectTransform>();
        canvasObj.AddComponent<Canvas>();
        RectTransform& buttonRt = CreateUIObject("PlayButton", &canvasObj);
        buttonRt.SetSizeDelta({300, 100});
        buttonRt.SetAnchoredPosition({0, -400});
        buttonRt.gameObject().AddComponent<Image>();
        buttonRt.gameObject().AddComponent<Button>();
        buttonRt.gameObject().AddComponent<SceneLoadButton>().sceneToLoad = target;
        Popup::BuildPopupLayer(canvasObj);

        // The application-wide cover; the copy a scene brings again removes itself.
        SceneObject& fadeObj = scene.CreateObject("ScreenFade");
        fadeObj.AddComponent<RectTransform>();
        fadeObj.AddComponent<Canvas>().sortingOrder = 100;
        CanvasGroup& group = fadeObj.AddComponent<CanvasGroup>();
        group.alpha = 0.0f;
        fadeObj.AddComponent<ScreenFadeManager>().fadeCanvas = group;
        // Only the first cover is remembered. A menu loaded again builds another group, which goes
        // away with its duplicate manager and must not replace the pointer.
        if (cover == nullptr)
            cover = &group;
    }

    void OpenMenu(const std::string& name = "Menu") {
        ASSERT_TRUE(driver.LoadSceneNow(name));
        // The uncovering takes about 30 frames. Until it ends the cover blocks raycasts and its
        // alpha is above 0, which would disturb both real clicks and the alpha checks.
        driver.AdvanceFrames(40);  // the start-up uncovering
    }
};

TEST_F(SceneLoadButtonTest, ClickClosesPopupsFirstThenChangesTheSceneBehindTheCover) {
    OpenMenu();
    Popup::PopupManager::ShowPopup(Popup::PopupManager::GetMonthStartInfo());
    // Two popups are requested in a row, so that the checks after the press look at the open popup
    // as well as at the queue behind it.
    Popup::PopupManager::ShowPopup(Popup::PopupManager::GetUnderpaidInfo());
    ASSERT_TRUE(UiDriver::IsActiveInHierarchy("LargePopup"));

    // The popup's backdrop would swallow the click; press the button as a keyboard would.
    UiDriver::Find("PlayButton")->GetComponent<Button>()->Press();
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("LargePopup")) << "closed before the fade";
    EXPECT_EQ(Popup::PopupManager::Instance()->QueuedCount(Popup::PopupType::LARGE), 0u);
    // Blocking starts with the press, while the cover is still nearly transparent, so no second
    // click gets through during the fade.
    EXPECT_TRUE(cover->blocksRaycasts);
    EXPECT_LT(cover->alpha, 0.1f);

    // Half a second of covering is 30 frames; one more allows for rounding.
    driver.AdvanceFrames(31);
    EXPECT_EQ(cover->alpha, 1.0f) << "covered before the scene goes";
    // The load may take some frames after the cover is complete, so the test waits for the scene
    // itself, for at most 10 frames.
    ASSERT_TRUE(driver.AdvanceUntil([] { return Scenes::Find("Game") != nullptr; }, 10));
    EXPECT_EQ(Scenes::Find("Menu"), nullptr);
    EXPECT_EQ(cover->alpha, 1.0f) << "the same cover stays up across the change";
    driver.AdvanceFrames(32);
    EXPECT_EQ(cover->alpha, 0.0f);
    EXPECT_FALSE(cover->blocksRaycasts);
    EXPECT_EQ(ScreenFadeManager::Instance()->fadeCanvas.Get(), cover);
}

TEST_F(SceneLoadButtonTest, RealClickStartsTheChange) {
    OpenMenu();
    // Unlike Press, this click has to reach the button through the event system, so nothing that
    // blocks raycasts may lie over it.
    ASSERT_TRUE(ui.Click("PlayButton"));
    driver.AdvanceFrames(40);
    EXPECT_NE(Scenes::Find("Game"), nullptr);
}

TEST_F(SceneLoadButtonTest, SceneThatCannotBeLoadedUncoversTheOldOneAgain) {
    OpenMenu("Broken menu");
    LogCapture log;
    UiDriver::Find("PlayButton")->GetComponent<Button>()->Press();
    // About 30 frames to cover and 30 to uncover after the failed load, with 20 to spare.
    driver.AdvanceFrames(80);
    EXPECT_NE(Scenes::Find("Broken menu"), nullptr);
    EXPECT_EQ(cover->alpha, 0.0f);
    EXPECT_FALSE(cover->blocksRaycasts);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Scene Nowhere could not be loaded."));
}

TEST_F(SceneLoadButtonTest, MenuLoadedAgainKeepsTheFirstCover) {
    OpenMenu();
    CanvasGroup* first = cover;
    ASSERT_TRUE(driver.LoadSceneNow("Menu"));
    // Gives the duplicate manager a frame to disappear before the managers are counted.
    driver.AdvanceFrame();
    EXPECT_EQ(ScreenFadeManager::Instance()->fadeCanvas.Get(), first);
    EXPECT_EQ(FindObjectsOfType<ScreenFadeManager>().size(), 1u);
}

}  // namespace
