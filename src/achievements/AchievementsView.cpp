// The achievements view of the main menu, built in code like the rest of the scenes.
#include <algorithm>

#include "achievements/AchievementPresentationManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "localisation/LocalisedText.h"

namespace Achievements {

namespace {

using namespace Engine;
using namespace Engine::UI;

constexpr float kWidth = 900.0f;
constexpr float kEntryHeight = 76.0f;
// The tallest list that leaves the view, title and close button included, on a screen of the
// reference height: a longer library makes its entries lower instead.
constexpr float kMaxListHeight = 920.0f;
// Used both for the height calculation and for the layout group, which must agree or the rows
// would not fit the list's height.
constexpr float kSpacing = 6.0f;

// Creates a left-aligned dark label; callers that need something else, such as the title and the
// close button, change the returned text afterwards.
Text& Label(const std::string& name, SceneObject& parent, Vector2 size, Vector2 position,
            int fontSize) {
    Text& t = CreateSizedUIObject(name, parent, size, position).gameObject().AddComponent<Text>();
    t.fontSize = fontSize;
    t.alignment = TextAnchor::MiddleLeft;
    t.color = Color(0.12f, 0.14f, 0.2f, 1.0f);
    return t;
}

}  // namespace

AchievementPresentationManager& BuildAchievementsView(
    SceneObject& parent, std::shared_ptr<const AchievementLibrary> library) {
    const float entries = library ? static_cast<float>(library->Achievements.size()) : 0.0f;
    // A row takes its height plus the spacing. Up to 11 entries keep the full 76, as 11 * 82 = 902
    // fits into 920. With 20 entries the row shrinks to 920 / 20 - 6 = 40, and the list is 20 * 46
    // = 920 high. A null or empty library takes the other branch, which avoids dividing by zero.
    const float entryHeight =
        entries > 0.0f ? std::min(kEntryHeight, kMaxListHeight / entries - kSpacing) : kEntryHeight;
    const float listHeight = entries * (entryHeight + kSpacing);
    // The extra 120 of height holds the title row above the list and a margin below it, so the
    // tallest view is 920 + 120 = 1040.
    RectTransform& view =
        CreateSizedUIObject("AchievementsView", parent, {kWidth + 40, listHeight + 120});
    SceneObject& viewObj = view.gameObject();
    viewObj.SetActive(false);  // wired before it wakes
    viewObj.AddComponent<Image>().color = Color(0.97f, 0.96f, 0.92f, 0.96f);

    Text& title = Label("Title", viewObj, {kWidth, 60}, {0, listHeight / 2 + 20}, 40);
    title.alignment = TextAnchor::MiddleCenter;
    title.text = "Achievements";
    viewObj.Find("Title")->AddComponent<LocalisationSimpleTextUI>();

    // Closing hides the view; the menu opens it again by activating it.
    RectTransform& close = CreateSizedUIObject("CloseButton", viewObj, {160, 56},
                                               {kWidth / 2 - 70, listHeight / 2 + 20});
    close.gameObject().AddComponent<Image>().color = Color(0.2f, 0.55f, 0.35f, 1.0f);
    Button& closeButton = close.gameObject().AddComponent<Button>();
    Text& closeLabel = Label("Label", close.gameObject(), {160, 56}, {}, 26);
    closeLabel.alignment = TextAnchor::MiddleCenter;
    closeLabel.color = Color::White();
    closeLabel.text = "Close";
    closeLabel.gameObject().AddComponent<LocalisationSimpleTextUI>();
    Ref<SceneObject> viewRef(viewObj);
    // The listener holds a Ref and not a plain reference, so a click after the view was destroyed
    // finds null and does nothing.
    closeButton.onClick.AddListener([viewRef] {
        if (SceneObject* v = viewRef.Get())
            v->SetActive(false);
    });

    RectTransform& list =
        CreateSizedUIObject("AchievementList", viewObj, {kWidth, listHeight}, {0, -30});
    VerticalLayoutGroup& layout = list.gameObject().AddComponent<VerticalLayoutGroup>();
    layout.spacing = kSpacing;
    // Rows keep the preferredHeight set on the template instead of being stretched to fill the
    // list.
    layout.childForceExpandHeight = false;

    // Entry: a frame, the icon on its left, the name and the description beside it.
    RectTransform& entry =
        CreateSizedUIObject("AchievementEntryTemplate", viewObj, {kWidth, entryHeight});
    SceneObject& entryObj = entry.gameObject();
    // This frame must stay the first image and the icon the second, because AddEntry puts the
    // achievement's picture on image 1.
    entryObj.AddComponent<Image>().color = Color(1, 1, 1, 0.7f);
    entryObj.AddComponent<LayoutElement>().preferredHeight = entryHeight;
    // For a row of 76 the icon is 64 square and centred at -450 + 38 = -412, which leaves 6 on its
    // left, above and below.
    CreateSizedUIObject("Icon", entryObj, {entryHeight - 12, entryHeight - 12},
                        {-kWidth / 2 + entryHeight / 2, 0})
        .gameObject()
        .AddComponent<Image>()
        .preserveAspect = true;
    // With a row of 76 the labels are centred at 48 and 900 - 76 - 30 = 794 wide, so they run from
    // -349 to 445: clear of the icon, which ends at -380, and 5 short of the row's right edge.
    const float textX = entryHeight / 2 + 10;
    // Name has to be created before Description, as AddEntry fills the labels by position.
    Label("Name", entryObj, {kWidth - entryHeight - 30, 36}, {textX, entryHeight * 0.21f}, 28);
    Label("Description", entryObj, {kWidth - entryHeight - 30, 30}, {textX, -entryHeight * 0.25f},
          21);
    // The template stays hidden under the view, outside the list, so the layout group does not
    // reserve a row for it. AddEntry activates the copies.
    entryObj.SetActive(false);

    // The view is still inactive here, so all the fields below are set before OnEnable first runs
    // and builds the list.
    AchievementPresentationManager& presenter =
        viewObj.AddComponent<AchievementPresentationManager>();
    presenter.achievementTemplate = entryObj;
    presenter.achievementParent = list.gameObject();
    presenter.achievementLibrary = std::move(library);
    presenter.showLockedAchievements = true;
    presenter.showOnEnable = true;
    return presenter;
}

}  // namespace Achievements
