#pragma once
// The gallery scene built for real and driven headless at 1280 x 720, the size the window
// opens at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/Find.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/ui/UiDriver.h"
#include "scenes/Gallery.h"
#include "scenes/GameAssets.h"
#include "localisation/LocalisationManager.h"
#include "scenes/Scenes.h"
#include "signin/GameManager.h"
#include "support/TempDir.h"

namespace GalleryTest {

class GalleryFixture : public ::testing::Test {
protected:
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 720;

    void SetUp() override {
        // The gallery opens in the stored language: a store of this test's own, in English.
        Engine::SettingsStore::OpenShared(temp / "settings.json");
        Launch::RegisterScenes(assets, std::nullopt);
        ASSERT_TRUE(driver.LoadSceneNow(Launch::GALLERY_SCENE));
        driver.AdvanceFrame();
    }

    Launch::GalleryDropZone& Zone() {
        return *Engine::FindFirstObjectOfType<Launch::GalleryDropZone>();
    }
    // The piece of that value waiting in its row (not one on the tray or being dragged).
    Engine::SceneObject* RowPiece(const std::string& id) {
        for (auto* piece : Engine::FindObjectsOfType<Launch::GalleryPiece>()) {
            Engine::SceneObject& o = piece->gameObject();
            if (o.Name() == id && o.Parent() && o.Parent()->Name() == "Slot_" + id)
                return &o;
        }
        return nullptr;
    }
    Engine::Vector2 TrayCentre() { return *ui.ScreenCenter(Zone().tray->gameObject()); }
    // Drags the row's piece of that value to the screen point and lets the shrink finish.
    void DragFromRow(const std::string& id, Engine::Vector2 to) {
        Engine::SceneObject* piece = RowPiece(id);
        ASSERT_NE(piece, nullptr) << id;
        ASSERT_TRUE(ui.Drag(*piece, to, 8));
        driver.AdvanceFrames(20);
    }
    size_t TotalLines(const std::string& euros) const {
        const std::string line = "Gallery total: " + euros;
        return size_t(std::count_if(log.Lines().begin(), log.Lines().end(),
                                    [&](const Engine::LogLine& l) { return l.text == line; }));
    }

    void TearDown() override {
        GameManager::ResetForTests();
        Corvex::Localisation::LocalisationManager::ResetForTests();
    }

    TestSupport::TempDir temp;
    Engine::LogCapture log;
    Engine::HeadlessDriver driver{Engine::HeadlessDriver::DEFAULT_STEP, WIDTH, HEIGHT};
    Engine::UI::UiDriver ui{driver};
    Launch::GameAssets assets;
};

}  // namespace GalleryTest
