/*
 * Builds the main menu in one pass: the column of buttons first, then the start screen, settings,
 * progress view and achievements view around it. The order matters, because later steps use what
 * earlier ones made: the practice entry and the online settings need the login manager, and the
 * layout reporter collects controls as they come into being. Buttons whose target is built later
 * either look it up when clicked or get their listener at the end. The click handlers keep a
 * reference to the assets, which must therefore outlive the buttons.
 */
#include "scenes/MainMenuGame.h"

#include <memory>
#include <string>

#include "achievements/AchievementPresentationManager.h"
#include "engine/scene/Device.h"
#include "localisation/LocalisedText.h"
#include "props/SmallBehaviours.h"
#include "scenes/BusyIndicator.h"
#include "scenes/GameLayoutReport.h"
#include "scenes/GameScene.h"
#include "scenes/MainMenuNewGame.h"
#include "scenes/MainMenuOnline.h"
#include "scenes/MainMenuReset.h"
#include "scenes/MainMenuSettings.h"
#include "scenes/ProgressView.h"
#include "scenes/SceneKit.h"
#include "screen_flow/SceneLoadButton.h"
#include "signin/LoginScreen.h"

namespace Launch {

using namespace Engine;
using namespace Engine::UI;
using namespace Launch::Kit;

// Rows are 104 units apart, the button height plus a gap of 14: row 0 starts at 310, row 2 at 518
// and row 4 at 726.
float MenuRowY(int row) {
    return 310.0f + static_cast<float>(row) * (MENU_ROW_HEIGHT + 14.0f);
}

void BuildMenuChoices(SceneObject& root, SceneObject& menuPanel, GameAssets& assets) {
    ButtonParts play = AddButton(menuPanel, "PlayButton", "Play", nullptr);
    Place(play.rect, 240.0f, MenuRowY(0), 420.0f, MENU_ROW_HEIGHT);
    // The label's text is set in English above; this component sits on the label object itself,
    // not on the button.
    play.label.gameObject().AddComponent<LocalisationSimpleTextUI>();
    play.button.gameObject().AddComponent<Valdrin::General::SceneLoadButton>().sceneToLoad =
        GAME_SCENE;

    ButtonLook secondary;
    secondary.face = Palette::Secondary;
    secondary.lip = Palette::SecondaryLip;
    // How the player is doing over time, drawn afresh from the game each time it opens.
    ButtonParts progress = AddButton(
        menuPanel, "ProgressButton", "My progress",
        [&assets] {
            assets.Play("sfx_click");
            // Looked up at click time, since the view is built further down; if none is found, the
            // click only plays its sound.
            if (ProgressView* view = FindProgressView())
                view->Open();
        },
        secondary);
    Place(progress.rect, 240.0f, MenuRowY(2), 420.0f, MENU_ROW_HEIGHT);
    progress.label.gameObject().AddComponent<LocalisationSimpleTextUI>();

    // No click handler yet: the view it opens does not exist until the end of this function.
    ButtonParts achievements =
        AddButton(menuPanel, "AchievementsButton", "Achievements", nullptr, secondary);
    Place(achievements.rect, 240.0f, MenuRowY(3), 420.0f, MENU_ROW_HEIGHT);
    achievements.label.gameObject().AddComponent<LocalisationSimpleTextUI>();

    ButtonParts quit = AddButton(
        menuPanel, "QuitButton", "Quit",
        [&assets] {
            assets.Play("sfx_click");
            ExitApp::QuitApp();
        },
        secondary);
    quit.button.gameObject().AddComponent<ExitApp>();
    Place(quit.rect, 240.0f, MenuRowY(4), 420.0f, MENU_ROW_HEIGHT);
    quit.label.gameObject().AddComponent<LocalisationSimpleTextUI>();

    // The start screen covers the menu until the player has chosen how to start.
    const SignIn::LoginScreen login = SignIn::BuildLoginScreen(root, &menuPanel);
    AddSignInBusyIndicators(login);
    BuildNewGameQuestion(root, *login.manager, assets);
    // Takes row 1, the slot left free between Play and My progress.
    SceneObject& practice = AddPracticeEntry(menuPanel, 1, login.manager, assets);
    auto& reporter = root.AddComponent<GameLayoutReporter>();
    // This assignment replaces the whole list, so further controls must be appended after it.
    reporter.watched = {&login.continueButton->gameObject(), &login.newGameButton->gameObject(),
                        &play.rect.gameObject(), &achievements.rect.gameObject(), &practice};
    for (SceneObject* control : login.onlineControls) reporter.watched.emplace_back(control);
    reporter.watched.emplace_back(&progress.rect.gameObject());
    for (const char* answer : {"KeepGameButton", "StartAnewButton"})
        if (SceneObject* button = root.Find(std::string("NewGameQuestion/NewGameCard/") + answer))
            reporter.watched.emplace_back(button);

    // The settings: a corner button and the panel it opens, with the language choice first.
    SettingsPanel& settings = BuildSettingsPanel(root, assets);
    AddLanguageChoice(settings);
    AddHelpChoice(settings);
    AddOnlineSettings(settings, *login.manager);
    if (SceneObject* opener = root.Find("SettingsButton"))
        reporter.watched.emplace_back(opener);
    AddResetSettings(settings, assets);

    const ProgressView& progressView = BuildProgressView(root, assets);
    reporter.watched.emplace_back(progressView.months.Get());
    reporter.watched.emplace_back(progressView.backButton.Get());

    // The achievements view opens over everything and closes with its own button.
    auto& view = Achievements::BuildAchievementsView(
        root, std::make_shared<Achievements::AchievementLibrary>(
                  Achievements::AchievementLibrary::LoadFromResources()));
    // The handler holds a Ref and checks it on each click, so a view that is gone is not touched.
    Ref<SceneObject> viewObject(view.gameObject());
    achievements.button.onClick.AddListener([viewObject, &assets] {
        assets.Play("sfx_click");
        if (SceneObject* v = viewObject.Get())
            v->SetActive(true);
    });
}

}  // namespace Launch
