/*
 * Draws the player's progress as bars, a stacked monthly chart and a list, and shows or hides that
 * view. The builder makes a hidden overlay with a card and three empty areas, and the view keeps a
 * reference to each area. Opening stores the callback, clears and redraws the areas from the
 * player's statistics and history, and only then shows the overlay. Closing hides it and hands
 * control back through the callback. The drawing functions share nothing but the layout constants
 * and the player data, so each can run again on its own.
 */
#include "scenes/ProgressView.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Find.h"
#include "engine/scene/Input.h"
#include "engine/ui/BestFit.h"
#include "localisation/LocalisationManager.h"
#include "localisation/LocalisedText.h"
#include "payment_events/EventLibrary.h"
#include "payment_flow/PaymentExplanation.h"
#include "player/Player.h"
#include "scenes/SceneKit.h"

namespace Launch {

using namespace Engine;
using namespace Engine::UI;
using namespace Launch::Kit;
using Corvex::Localisation::LocalisationManager;

namespace {

constexpr Color SHADE = Color::FromBytes(6, 12, 24, 210);
constexpr Color CARD = Color::FromBytes(16, 38, 62, 250);
constexpr Color TRACK = Color::FromBytes(255, 255, 255, 36);
constexpr Color PERFECT = Color::FromBytes(72, 190, 120);
constexpr Color OVERPAID = Color::FromBytes(240, 176, 48);
constexpr Color UNDERPAID = Color::FromBytes(222, 92, 72);
constexpr Color BILLS = Color::FromBytes(222, 92, 72);
constexpr Color EXTRAS = Color::FromBytes(240, 176, 48);
constexpr Color SALARY = Color::FromBytes(245, 247, 250, 200);

// The card stops short of the screen's top right corner, where the pause button stays over
// everything in the game room.
constexpr float CARD_W = 1720.0f, CARD_H = 1000.0f, CARD_SHIFT_X = -40.0f;
// Columns in card units: the left one covers x 50 to 870 and the right one 900 to 1670, which
// leaves 50 free at the right edge of the 1720 wide card.
constexpr float LEFT_X = 50.0f, LEFT_W = 820.0f;
constexpr float RIGHT_X = 900.0f, RIGHT_W = 770.0f;
constexpr float TOP = 140.0f;
// Within a payment row the name takes x 0 to 300, the bar 300 to 630, and the figures start at 646
// and get the remaining 174 of the left column.
constexpr float ROW_H = 64.0f, NAME_W = 300.0f, BAR_W = 330.0f;
constexpr float CHART_H = 300.0f;
constexpr int MONTHS_SHOWN = 6;
// The list uses 50 units a line, so five lines take 250 of the 260 units its area is given; a
// larger number needs a taller area.
constexpr int ACHIEVEMENTS_SHOWN = 5;

// One row of the payments list. The evaluation is borrowed from the player's statistics, so a Kind
// must not be kept beyond the statistics object it was made from; here the list lives only for one
// fill.
struct Kind {
    const Statistics::EventEvaluation* evaluation;
    std::string name;
    bool judged;  // payments score perfect/overpaid/underpaid; counting games only finish
};

// Lists the kinds in the order their rows appear. The statistics must already exist, since the
// pointer is followed without a check. The event library is loaded on the first call and kept,
// while the names are looked up again on each call and so are not tied to the language of the
// first one.
std::vector<Kind> Kinds() {
    const Statistics::Stats& s = *Player::Stats;
    static const PaymentEvents::Event_Library library =
        PaymentEvents::Event_Library::LoadFromResources();
    // Needs no capture because the library is a static local.
    auto named = [](PaymentEvents::Type type) {
        return LocalisationManager::T(library.GetEventByType(type).Name);
    };
    using PaymentEvents::Type;
    return {
        {&s.PayRentEvaluation, named(Type::PAY_RENT), true},
        {&s.PayElectricityEvaluation, named(Type::PAY_ELECTRICITY), true},
        {&s.PayWaterEvaluation, named(Type::PAY_WATER), true},
        {&s.PayInternetEvaluation, named(Type::PAY_INTERNET), true},
        {&s.DinnerEvaluation, named(Type::DINNER_EVENT), true},
        {&s.FoodOrderEvaluation, named(Type::FOOD_ORDER_EVENT), true},
        {&s.ShoppingEvaluation, named(Type::SHOPPING_EVENT), true},
        {&s.TravelEvaluation, named(Type::TRAVEL_EVENT), true},
        {&s.PayMinigameEvaluation, LocalisationManager::T("Paying for a product"), true},
        {&s.CountMoneyEvaluation, LocalisationManager::T("Counting money"), false},
        {&s.CountChangeEvaluation, LocalisationManager::T("Working out change"), false},
    };
}

// Gathers the pointers first, so the loop that destroys does not walk the child list while Destroy
// may be changing it.
void ClearChildren(SceneObject& parent) {
    std::vector<SceneObject*> children;
    for (const auto& child : parent.Children()) children.push_back(child.get());
    for (SceneObject* child : children) Destroy(*child);
}

// A coloured rectangle placed from the parent's top left. It takes no pointer hits, as it is only
// there to be looked at.
Image& Block(SceneObject& parent, const std::string& name, Color color, float x, float y,
             float w, float h) {
    Image& image = AddImage(parent, name, "", color);
    Place(image.rectTransform(), x, y, w, h);
    image.raycastTarget = false;
    return image;
}

Text& Words(SceneObject& parent, const std::string& name, const std::string& text, int size,
            float x, float y, float w, float h, Color color = Palette::Text,
            TextAnchor anchor = TextAnchor::MiddleLeft) {
    Text& label = AddText(parent, name, text, size, color, anchor);
    Place(label.rectTransform(), x, y, w, h);
    label.raycastTarget = false;
    // Names of payments and achievements come in every language; a long one takes a smaller
    // size rather than a second line the row has no room for.
    label.gameObject().AddComponent<Engine::UI::BestFit>();
    return label;
}

// Draws one row for each kind with at least one attempt, then the colour key below the last row.
// The row counter advances only for drawn rows, so kinds without attempts leave no gap.
void FillPayments(SceneObject& area) {
    ClearChildren(area);
    int row = 0;
    for (const Kind& kind : Kinds()) {
        const auto& actions = kind.evaluation->Actions();
        if (actions.empty())
            continue;
        int counts[3] = {0, 0, 0};  // underpaid, overpaid, perfect
        // Scores outside 0 to 2 are pulled to the nearest end so that they cannot index past the
        // array: -1 counts as underpaid and 5 as perfect.
        for (const auto& action : actions)
            counts[std::clamp(action.Evaluation, 0, 2)] += 1;
        const float y = static_cast<float>(row) * ROW_H;
        const std::string id = "Kind" + std::to_string(row);
        Words(area, id + "Name", kind.name, 28, 0.0f, y, NAME_W, ROW_H - 10.0f);
        Block(area, id + "Track", TRACK, NAME_W, y + 10.0f, BAR_W, ROW_H - 30.0f);
        // At least 1 here, because kinds without attempts were skipped above; the shares below
        // rely on that for their division.
        const float total = static_cast<float>(actions.size());
        float x = NAME_W;
        std::string numbers;
        if (kind.judged) {
            // Colours are listed in drawing order, while the counts are indexed by score. The
            // order array links the two, so drawing step 0 takes counts[2], the perfect ones.
            // Change both arrays together.
            const Color colors[3] = {PERFECT, OVERPAID, UNDERPAID};
            const int order[3] = {2, 1, 0};
            for (int k = 0; k < 3; ++k) {
                // Each part gets its share of the bar's 330 units. With 5 perfect, 2 overpaid and
                // 1 underpaid out of 8, the widths are 206.25, 82.5 and 41.25, which together fill
                // the track.
                const float w = BAR_W * static_cast<float>(counts[order[k]]) / total;
                if (w > 0.0f)
                    Block(area, id + "Bar" + std::to_string(k), colors[k], x, y + 10.0f, w,
                          ROW_H - 30.0f);
                x += w;
            }
            // Same order as the coloured parts, so the example above reads "5 / 2 / 1".
            numbers = std::to_string(counts[2]) + " / " + std::to_string(counts[1]) + " / " +
                      std::to_string(counts[0]);
        } else {
            // Counting games have no better or worse result to split, so the bar is full whatever
            // the number of attempts, and the figure beside it tells how many there were.
            Block(area, id + "Bar0", PERFECT, x, y + 10.0f, BAR_W, ROW_H - 30.0f);
            numbers = std::to_string(actions.size()) + "×";
        }
        Words(area, id + "Numbers", numbers, 28, NAME_W + BAR_W + 16.0f, y,
              LEFT_W - NAME_W - BAR_W - 16.0f, ROW_H - 10.0f, Palette::Muted);
        ++row;
    }
    if (row == 0) {
        Words(area, "NoPayments", LocalisationManager::T("No payments yet."), 30, 0.0f, 0.0f,
              LEFT_W, ROW_H, Palette::Muted);
        return;
    }
    // The key to the colours, under the bars.
    const float y = static_cast<float>(row) * ROW_H + 10.0f;
    // Must keep the order and colours used for the bars, or the key would explain them wrongly.
    const Color colors[3] = {PERFECT, OVERPAID, UNDERPAID};
    const char* keys[3] = {"Perfect", "Overpaid", "Underpaid"};
    for (int k = 0; k < 3; ++k) {
        // The entries start at 0, 260 and 520; the last text ends at 768, inside the 820 wide
        // column.
        const float x = static_cast<float>(k) * 260.0f;
        Block(area, std::string("Key") + keys[k], colors[k], x, y + 12.0f, 28.0f, 28.0f);
        // The English word serves both as part of the object's name and as the key for the
        // translation.
        Words(area, std::string("KeyText") + keys[k], LocalisationManager::T(keys[k]), 26,
              x + 38.0f, y, 210.0f, 52.0f, Palette::Muted);
    }
}

// Draws the latest entries of the month history, one slot each: bills at the bottom, extras
// stacked on them, the salary as a line, and the month number and the amount spent underneath.
// Amounts stay in whole cents until they are scaled.
void FillMonths(SceneObject& area) {
    ClearChildren(area);
    const auto& all = Player::History.Months;
    if (all.empty()) {
        Words(area, "NoMonths", LocalisationManager::T("No month finished yet."), 30, 0.0f, 0.0f,
              RIGHT_W, 60.0f, Palette::Muted);
        return;
    }
    // Index of the first month drawn. With 8 months it is 2, so indices 2 to 7 appear; the
    // comparison keeps the unsigned subtraction from wrapping when there are fewer than six.
    const std::size_t first = all.size() > MONTHS_SHOWN ? all.size() - MONTHS_SHOWN : 0;
    // The scale: the largest of the salaries and the months' spending fills the chart.
    std::int32_t top = 1;
    // Starting from 1 keeps the scale above zero even when the shown months hold only zeros, so
    // the division in height() stays defined.
    for (std::size_t i = first; i < all.size(); ++i)
        top = std::max({top, all[i].SalaryInCents, all[i].SpentInCents});
    // Turns cents into chart units. With a top of 200000, an amount of 50000 becomes 75 of the 300
    // units; negative amounts count as zero.
    auto height = [top](std::int32_t cents) {
        return CHART_H * static_cast<float>(std::max(0, cents)) / static_cast<float>(top);
    };
    // Divided by the fixed six, about 128 units each, so bars keep their width and fill from the
    // left when fewer months exist.
    const float slot = RIGHT_W / static_cast<float>(MONTHS_SHOWN);
    for (std::size_t i = first; i < all.size(); ++i) {
        const Statistics::MonthRecord& m = all[i];
        const float x = static_cast<float>(i - first) * slot;
        // The stored month number is shown one higher, so month 0 appears as "Month 1". It also
        // keeps the object names of different months apart.
        const std::string id = "Month" + std::to_string(m.MonthCount + 1);
        const float barW = slot * 0.5f;
        // Positions count downwards from the area's top, so a bar starts at CHART_H minus its
        // height. With a top of 200000, bills of 120000 are 180 high and start at 120; extras of
        // 30000 are 45 high and start at 75, ending where the bills begin. The stack stays inside
        // the chart only while bills and extras together do not exceed the top, which is taken
        // from the salary and the total spent, not from these two parts.
        const float bills = height(m.ObligatoryInCents());
        const float extras = height(m.OptionalInCents);
        // A month without bills still gets a stub 2 units high, so its slot does not look empty.
        Block(area, id + "Bills", BILLS, x + 8.0f, CHART_H - bills, barW, std::max(bills, 2.0f));
        if (extras > 0.0f)
            Block(area, id + "Extras", EXTRAS, x + 8.0f, CHART_H - bills - extras, barW, extras);
        // The salary as a line across the month's slot.
        Block(area, id + "Salary", SALARY, x, CHART_H - height(m.SalaryInCents) - 2.0f,
              slot - 10.0f, 4.0f);
        Words(area, id + "Label",
              LocalisationManager::T("Month") + " " + std::to_string(m.MonthCount + 1), 24, x,
              CHART_H + 6.0f, slot - 6.0f, 36.0f, Palette::Text, TextAnchor::MiddleLeft);
        Words(area, id + "Spent", PaymentEvents::FormatEuros(m.SpentInCents), 22, x,
              CHART_H + 40.0f, slot - 6.0f, 32.0f, Palette::Muted, TextAnchor::MiddleLeft);
    }
    // The key to the colours.
    const float y = CHART_H + 84.0f;
    Block(area, "KeyBills", BILLS, 0.0f, y + 10.0f, 28.0f, 28.0f);
    Words(area, "KeyBillsText", LocalisationManager::T("Bills"), 26, 38.0f, y, 220.0f, 48.0f,
          Palette::Muted);
    Block(area, "KeyExtras", EXTRAS, 270.0f, y + 10.0f, 28.0f, 28.0f);
    Words(area, "KeyExtrasText", LocalisationManager::T("Extras"), 26, 308.0f, y, 220.0f, 48.0f,
          Palette::Muted);
    Block(area, "KeySalary", SALARY, 540.0f, y + 22.0f, 28.0f, 4.0f);
    Words(area, "KeySalaryText", LocalisationManager::T("Salary"), 26, 578.0f, y, 220.0f, 48.0f,
          Palette::Muted);
}

// Lists the last five names in their stored order, so the final entry stands at the bottom.
void FillAchievements(SceneObject& area) {
    ClearChildren(area);
    const auto& names = Player::AchievementNames;
    if (names.empty()) {
        Words(area, "NoAchievements", LocalisationManager::T("No achievements yet."), 30, 0.0f,
              0.0f, RIGHT_W, 50.0f, Palette::Muted);
        return;
    }
    const std::size_t first = names.size() > ACHIEVEMENTS_SHOWN ? names.size() - ACHIEVEMENTS_SHOWN
                                                                : 0;
    for (std::size_t i = first; i < names.size(); ++i) {
        const float y = static_cast<float>(i - first) * 50.0f;
        // The object name uses the index in the whole list, while the position above counts from
        // the first line shown.
        const std::string id = "Achievement" + std::to_string(i);
        Block(area, id + "Star", Palette::Gold, 0.0f, y + 12.0f, 26.0f, 26.0f);
        Words(area, id + "Name", LocalisationManager::T(names[i]), 28, 40.0f, y, 520.0f, 50.0f);
        // The date is looked up by the stored name, not the translated one; an achievement without
        // a recorded date shows a dash.
        Words(area, id + "Date", Player::History.AchievementDate(names[i]).value_or("–"), 26,
              580.0f, y, RIGHT_W - 580.0f, 50.0f, Palette::Muted);
    }
}

}  // namespace

// The contents are redrawn while the overlay is still hidden on a first opening. Opening again
// before closing replaces the earlier callback without running it.
void ProgressView::Open(std::function<void()> closed) {
    onClosed = std::move(closed);
    Fill();
    if (SceneObject* o = overlay.Get()) {
        o->SetActive(true);
        // Later siblings are drawn over earlier ones, so this puts the view above interface
        // objects added to the same parent after it was built.
        o->SetAsLastSibling();
    }
}

// Hides the view, then runs the callback at most once; another call without a new Open finds
// nothing left to run.
void ProgressView::Close() {
    if (SceneObject* o = overlay.Get())
        o->SetActive(false);
    if (auto closed = std::move(onClosed)) {
        // A moved-from std::function has no guaranteed content, so it is emptied explicitly. This
        // happens before the call, so a callback that opens the view again keeps the new callback
        // it sets.
        onClosed = nullptr;
        closed();
    }
}

bool ProgressView::IsOpen() const {
    const SceneObject* o = overlay.Get();
    return o != nullptr && o->ActiveSelf();
}

// The component sits on the root rather than on the overlay, so hiding the overlay does not stop
// it from updating; the check keeps Escape from acting while the view is closed.
void ProgressView::Update() {
    if (IsOpen() && Input::GetKeyDown(Key::Escape))
        Close();
}

// Redraws whichever areas still exist, then logs the months.
void ProgressView::Fill() {
    if (SceneObject* p = payments.Get())
        FillPayments(*p);
    if (SceneObject* m = months.Get())
        FillMonths(*m);
    if (SceneObject* a = achievements.Get())
        FillAchievements(*a);
    // What the chart holds, for a look in the log at what the player was shown.
    std::string shown;
    // Uses the same window of months as the chart, so change both together. An entry reads "3
    // (spent 41250)", with the amount in cents.
    const auto& all = Player::History.Months;
    for (std::size_t i = all.size() > MONTHS_SHOWN ? all.size() - MONTHS_SHOWN : 0; i < all.size();
         ++i)
        shown += " " + std::to_string(all[i].MonthCount + 1) + " (spent " +
                 std::to_string(all[i].SpentInCents) + ")";
    LogInfo("Progress shows months" + (shown.empty() ? std::string(" none") : shown));
}

// Adds the view component to the root and the overlay beneath it, and leaves the areas empty until
// the first Open. The assets are kept by pointer and by reference, so they must outlive the view
// and its button.
ProgressView& BuildProgressView(SceneObject& root, GameAssets& assets) {
    auto& view = root.AddComponent<ProgressView>();
    view.assets = &assets;
    Image& shade = AddImage(root, "ProgressView", "", SHADE);
    Stretch(shade.rectTransform());
    SceneObject& overlay = shade.gameObject();
    Image& card = AddImage(overlay, "ProgressCard", "", CARD);
    RectTransform& cardRect = card.rectTransform();
    cardRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    cardRect.SetPivot({0.5f, 0.5f});
    cardRect.SetSizeDelta({CARD_W, CARD_H});
    cardRect.SetAnchoredPosition({CARD_SHIFT_X, 0.0f});
    card.raycastTarget = false;
    SceneObject& c = card.gameObject();

    // The text given is the translation key, and the added component puts it through the
    // dictionary. The drawn rows call the dictionary directly instead, since they are rebuilt at
    // each opening.
    auto heading = [&c](const char* name, const char* key, float x, float y, float w, int size) {
        Text& t = AddText(c, name, key, size, Palette::Gold, TextAnchor::MiddleLeft, true);
        Place(t.rectTransform(), x, y, w, 70.0f);
        t.gameObject().AddComponent<LocalisationSimpleTextUI>();
    };
    heading("ProgressTitle", "My progress", LEFT_X, 30.0f, 1200.0f, 56);
    heading("PaymentsHeading", "Payments", LEFT_X, TOP - 10.0f, LEFT_W, 36);
    heading("MonthsHeading", "Month by month", RIGHT_X, TOP - 10.0f, RIGHT_W, 36);
    heading("AchievementsHeading", "Achievements", RIGHT_X, TOP + 540.0f, RIGHT_W, 36);

    RectTransform& paymentsArea = AddElement(c, "ProgressPayments");
    Place(paymentsArea, LEFT_X, TOP + 70.0f, LEFT_W, CARD_H - TOP - 100.0f);
    RectTransform& monthsArea = AddElement(c, "ProgressMonths");
    Place(monthsArea, RIGHT_X, TOP + 70.0f, RIGHT_W, CHART_H + 140.0f);
    RectTransform& achievementsArea = AddElement(c, "ProgressAchievements");
    Place(achievementsArea, RIGHT_X, TOP + 610.0f, RIGHT_W, 260.0f);

    // The button holds a Ref instead of a plain pointer, so a click can check that the view still
    // exists before closing it.
    Ref<ProgressView> self(&view);
    ButtonLook look;
    look.face = Palette::Secondary;
    look.lip = Palette::SecondaryLip;
    look.fontSize = 36;
    ButtonParts back = AddButton(
        c, "ProgressBackButton", "Back",
        [self, &assets] {
            assets.Play("sfx_click");
            if (ProgressView* v = self.Get())
                v->Close();
        },
        look);
    Place(back.rect, CARD_W - 300.0f, 30.0f, 250.0f, 80.0f);
    back.label.gameObject().AddComponent<LocalisationSimpleTextUI>();

    view.overlay = &overlay;
    view.payments = &paymentsArea.gameObject();
    view.months = &monthsArea.gameObject();
    view.achievements = &achievementsArea.gameObject();
    view.backButton = &back.rect.gameObject();
    overlay.SetActive(false);
    return view;
}

ProgressView* FindProgressView() {
    return FindFirstObjectOfType<ProgressView>(true);
}

}  // namespace Launch
