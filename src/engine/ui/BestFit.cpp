/*
 * Lowers a label's font size one step at a time until its text fits its rectangle. Awake records
 * the starting size, and LateUpdate calls Fit only when the inputs of the last fit have changed. A
 * group then sets its members' labels to the smallest fitted size, but leaves each member's own
 * result alone, so the shared size can rise again later.
 */
#include "engine/ui/BestFit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

namespace {

// Measured sizes are whole pixels of the font: one of rounding is no overflow.
constexpr float SLACK = 1.0f;

BestFit::OverflowHandler& Handler() {
    static BestFit::OverflowHandler handler;
    return handler;
}

}  // namespace

bool TextFitsBox(const Text& label, const Rect& box) {
    const Vector2 needed = label.PreferredSize(label.wrap ? box.width : 0.0f);
    return needed.x <= box.width + SLACK &&
           needed.y <= box.height + SLACK + 0.25f * static_cast<float>(label.fontSize);
}

void BestFit::Awake() {
    // Taken before any fit overwrites the label's size; a size set beforehand is kept.
    if (const Text* label = GetComponent<Text>(); label != nullptr && maxFontSize <= 0)
        maxFontSize = label->fontSize;
}

void BestFit::LateUpdate() {
    const Text* label = GetComponent<Text>();
    if (label == nullptr)
        return;
    const Rect box = label->rectTransform().GetRect();
    // The label's font size is left out of the comparison on purpose of the group: Apply changes
    // it after a fit, and that must not start another.
    if (fitted_ && label->text == fittedText_ && box == fittedBox_ &&
        measureGeneration_ == Text::MeasureGeneration())
        return;
    Fit();
}

void BestFit::Fit() {
    Text* label = GetComponent<Text>();
    if (label == nullptr || maxFontSize <= 0)
        return;
    const Rect box = label->rectTransform().GetRect();
    // A start size of 20 gives a floor of 12. An explicit minimum above the start size is capped
    // to it.
    const int floor = minFontSize > 0
                          ? std::min(minFontSize, maxFontSize)
                          : std::max(1, static_cast<int>(std::lround(maxFontSize * MIN_SHARE)));
    // Restarting from the top lets the text grow back when it gets shorter or its box larger.
    label->fontSize = maxFontSize;
    while (label->fontSize > floor && !TextFitsBox(*label, box)) --label->fontSize;
    fittedSize_ = label->fontSize;
    fittedText_ = label->text;
    fittedBox_ = box;
    measureGeneration_ = Text::MeasureGeneration();
    fitted_ = true;
    if (Handler() && !TextFitsBox(*label, box))
        Handler()(*label, box);
    // A member fitted afresh (a new text, a new measure) and its group agree within the frame.
    if (BestFitGroup* shared = group.Get())
        shared->Apply();
}

void BestFitGroup::Add(BestFit& member) {
    // Linked both ways: Fit finds the group through the member, and Apply finds the members
    // through the list.
    member.group = this;
    members_.emplace_back(&member);
}

void BestFitGroup::Apply() {
    // 0 means no size seen yet. Fitted sizes of 18, 14 and 20 end as 14.
    int shared = 0;
    for (const Ref<BestFit>& member : members_) {
        const BestFit* fit = member.Get();
        if (fit == nullptr)
            continue;
        if (fit->FittedSize() == 0)
            return;  // not all fitted yet
        shared = shared == 0 ? fit->FittedSize() : std::min(shared, fit->FittedSize());
    }
    if (shared == 0)
        return;
    for (const Ref<BestFit>& member : members_)
        if (BestFit* fit = member.Get())
            if (Text* label = fit->GetComponent<Text>();
                label != nullptr && label->fontSize != shared)
                label->fontSize = shared;
}

void BestFit::SetOverflowHandler(OverflowHandler handler) {
    Handler() = std::move(handler);
}

}  // namespace Engine::UI
