// The main menu: the title over the menu backdrop, and the ways on from here.
#include "localisation/LocalisedText.h"
#include "localisation/TitlePictures.h"
#include "scenes/LayoutReport.h"
#include "scenes/MainMenuGame.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

namespace Launch {

using namespace Engine;
using namespace Engine::UI;
using namespace Launch::Kit;

void BuildMainMenuScene(Scene& scene, GameAssets& assets) {
    EnsureEventSystem(scene);
    Canvas& canvas = MakeCanvas(scene, "MainMenuCanvas");
    SceneObject& root = canvas.gameObject();
    root.AddComponent<ButtonReporter>();

    Image& backdrop = AddImage(root, "Backdrop", "bg_menu");
    Stretch(backdrop.rectTransform());
    backdrop.raycastTarget = false;

    Image& panel = AddImage(root, "Panel", "", Palette::Panel);
    Place(panel.rectTransform(), 510.0f, 130.0f, 900.0f, 820.0f);
    panel.raycastTarget = false;
    SceneObject& p = panel.gameObject();

    // The title picture, its name in the script of the language in use.
    Image& title = AddImage(p, "Title", "title_latin");
    Place(title.rectTransform(), 100.0f, 66.0f, 700.0f, 140.0f);
    title.raycastTarget = false;
    Corvex::Localisation::AddTitlePictures(title);
    Image& rule = AddImage(p, "Rule", "", Palette::Gold);
    Place(rule.rectTransform(), 300.0f, 215.0f, 300.0f, 6.0f);
    Text& tagline =
        AddText(p, "Tagline", "Handle euro cash. Keep a monthly budget.", 34, Palette::Muted);
    Place(tagline.rectTransform(), 0.0f, 240.0f, 900.0f, 60.0f);
    tagline.gameObject().AddComponent<LocalisationSimpleTextUI>();

    // Play, Practice, the achievements and Quit; the gallery stays reachable with --scene Gallery.
    BuildMenuChoices(root, p, assets);
}

}  // namespace Launch
