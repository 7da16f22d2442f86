// The help setting of the main menu's settings panel: "Without help" (the default) or "With
// help", the chosen one marked; the choice is remembered for every later game.
#include "cash/CashHelp.h"
#include "localisation/LocalisedText.h"
#include "scenes/MainMenuSettings.h"
#include "scenes/SceneKit.h"

namespace Launch {

using namespace Engine;
using namespace Engine::UI;
using namespace Launch::Kit;

namespace {

constexpr float BUTTON_WIDTH = 560.0f, BUTTON_HEIGHT = 84.0f, GAP = 40.0f, MARK = 8.0f;

// Marks the chosen answer and makes it the one that cannot be pressed again.
class HelpChoice : public Cloneable<HelpChoice> {
public:
    Ref<Button> without;
    Ref<Button> with;
    Ref<SceneObject> withoutMark;
    Ref<SceneObject> withMark;

    void Choose(bool on) {
        Money::SetHelpOn(on);
        Show();
    }
    void Show() {
        const bool on = Money::IsHelpOn();
        if (Button* b = without.Get())
            b->interactable = on;
        if (Button* b = with.Get())
            b->interactable = !on;
        if (SceneObject* m = withoutMark.Get())
            m->SetActive(!on);
        if (SceneObject* m = withMark.Get())
            m->SetActive(on);
    }

protected:
    void Start() override { Show(); }
};

}  // namespace

void AddHelpChoice(SettingsPanel& panel) {
    RectTransform& area = panel.AddSection("HelpChoice", "Help", BUTTON_HEIGHT);
    auto& choice = area.gameObject().AddComponent<HelpChoice>();
    Ref<HelpChoice> self(&choice);
    GameAssets* assets = panel.assets;
    ButtonLook look;
    look.face = Palette::Secondary;
    look.lip = Palette::SecondaryLip;
    look.fontSize = 32;
    auto add = [&](const char* name, const char* key, float x, bool on, Ref<SceneObject>& mark) {
        ButtonParts parts = AddButton(area.gameObject(), name, key,
                                      [self, assets, on] {
                                          if (assets != nullptr)
                                              assets->Play("sfx_click");
                                          if (HelpChoice* c = self.Get())
                                              c->Choose(on);
                                      },
                                      look);
        Place(parts.rect, x, 0.0f, BUTTON_WIDTH, BUTTON_HEIGHT);
        parts.label.gameObject().AddComponent<LocalisationSimpleTextUI>();
        // The chosen answer keeps its look; its mark says it is the one in use.
        parts.button.colors.disabledColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
        Image& m = AddImage(parts.button.gameObject(), "Mark", "", Palette::Gold);
        m.rectTransform().SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        m.rectTransform().SetPivot({0.5f, 1.0f});
        m.rectTransform().SetSizeDelta({0.0f, MARK});
        m.rectTransform().SetAnchoredPosition({0.0f, 0.0f});
        m.raycastTarget = false;
        mark = &m.gameObject();
        return &parts.button;
    };
    choice.without = add("WithoutHelpButton", "Without help", 0.0f, false, choice.withoutMark);
    choice.with = add("WithHelpButton", "With help", BUTTON_WIDTH + GAP, true, choice.withMark);
}

}  // namespace Launch
