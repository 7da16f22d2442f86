// The main menu's "Practice" entry, and the way back from the practice room into the menu.
#include "localisation/LocalisedText.h"
#include "scenes/MainMenuGame.h"
#include "scenes/PracticeRoom.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

namespace Launch {

using namespace Engine;
using namespace Engine::UI;
using namespace Launch::Kit;

namespace {

// Coming back from the practice room the player has already chosen how to play: the menu
// opens over the start screen, which the login manager has put up on its own first frame.
class MenuReturn final : public Cloneable<MenuReturn> {
public:
    Ref<LoginManager> login;

protected:
    void Start() override {
        if (!Practice::TakeMenuReturn())
            return;
        if (auto* manager = login.Get())
            manager->OpenMainMenu();
    }
};

}  // namespace

SceneObject& AddPracticeEntry(SceneObject& menuPanel, int row, LoginManager* login,
                              GameAssets& assets) {
    ButtonLook look;
    look.face = Color::FromBytes(214, 140, 38);
    look.lip = Color::FromBytes(150, 92, 20);
    ButtonParts practice = AddButton(
        menuPanel, "PracticeButton", "Practice",
        [&assets] {
            assets.Play("sfx_click");
            Practice::Open(MAIN_MENU_SCENE);
        },
        look);
    Place(practice.rect, 240.0f, MenuRowY(row), 420.0f, MENU_ROW_HEIGHT);
    practice.label.gameObject().AddComponent<LocalisationSimpleTextUI>();
    if (login != nullptr)
        login->gameObject().AddComponent<MenuReturn>().login = login;
    return practice.rect.gameObject();
}

}  // namespace Launch
