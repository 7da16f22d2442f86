#pragma once
// Automatic layout: a vertical (or horizontal) layout group places its active children one
// after another, a content size fitter sizes an element to what its content wants, and a
// layout element overrides the sizes an element reports.
//
// Sizes an element reports along an axis: min, preferred and flexible, taken from its
// LayoutElement where set (>= 0), else from a layout group on it (its children's sizes plus
// padding and spacing) or a Text (its measured size; height at the current width when it
// wraps); 0 otherwise. The group arranges as common UI toolkits do: along the main axis each
// child gets its preferred size (between min and preferred when space is short), surplus space
// goes to flexible children, and without any flexibility the block is placed by
// childAlignment; across, a child fills the inner width when it flexes, else keeps its
// preferred (or own) size, aligned by childAlignment. Children are anchored to the group's top
// left.
//
// Layout runs in LateUpdate of the outermost layout component of a tree, and at once through
// LayoutRebuilder::ForceRebuildLayoutImmediate (what code needs before reading positions).
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
};

class LayoutElement final : public Cloneable<LayoutElement> {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};

class HorizontalOrVerticalLayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    bool IsVertical() const { return vertical_; }
    // Places the children along one axis (0 horizontal, 1 vertical).
    void SetChildrenAlongAxis(int axis);
    // Sizes this group reports along an axis.
    void CalcAlongAxis(int axis, float& min, float& preferred, float& flexible) const;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;
    void LateUpdate() override;

private:
    bool vertical_;
};

class VerticalLayoutGroup final
    : public Cloneable<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    VerticalLayoutGroup() : Cloneable(true) {}
    VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
};

class HorizontalLayoutGroup final
    : public Cloneable<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    HorizontalLayoutGroup() : Cloneable(false) {}
    HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter final : public Cloneable<ContentSizeFitter> {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout(int axis);

protected:
    void LateUpdate() override;
};

namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
}  // namespace LayoutUtility

namespace LayoutRebuilder {
// Lays out `root` and everything below it now: widths first, then heights; on each axis
// every fitter and group from the top down.
void ForceRebuildLayoutImmediate(RectTransform& root);
}  // namespace LayoutRebuilder

}  // namespace Engine::UI
