/*
 * Computes sizes from the bottom up and places elements from the top down, one axis at a time.
 * LayoutValue asks a group for its totals, the group asks its children through ChildSizes, and so
 * the question runs down the tree. SetChildrenAlongAxis then divides the group's actual size among
 * the children. ForceRebuildLayoutImmediate drives this over a list of steps gathered once, and
 * the LateUpdate methods call it only where no ancestor has a usable group or fitter. Wrapped text
 * needs its final width before its height can be asked for, so the horizontal pass must come
 * first.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace Engine::UI {

namespace {

enum class SizeKind { Min, Preferred, Flexible };

float Component2(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

bool Usable(const Component* c) {
    return c && c->Enabled() && !c->IsDestroyed();
}

// The first enabled layout group on the object. Asked of every object in every layout pass;
// the cached GetComponent answers for the many objects without any group.
HorizontalOrVerticalLayoutGroup* GroupOn(const SceneObject& o) {
    auto* first = o.GetComponent<HorizontalOrVerticalLayoutGroup>();
    if (first == nullptr || first->Enabled())
        return first;
    // The first group is disabled, but a later one on the same object may be enabled, so all
    // components are searched.
    for (const auto& c : o.Components()) {
        if (c->IsDestroyed())
            continue;
        if (auto* g = dynamic_cast<HorizontalOrVerticalLayoutGroup*>(c.get()); g && g->Enabled())
            return g;
    }
    return nullptr;
}

// A disabled LayoutElement has no say here: its object takes part in the layout even with
// ignoreLayout set.
bool IgnoresLayout(const SceneObject& o) {
    auto* le = o.GetComponent<LayoutElement>();
    return Usable(le) && le->ignoreLayout;
}

std::vector<RectTransform*> LayoutChildren(const SceneObject& o) {
    std::vector<RectTransform*> out;
    for (const auto& child : o.Children()) {
        if (!child->ActiveSelf() || child->IsDestroyed() || IgnoresLayout(*child))
            continue;
        if (RectTransform* rt = RectTransform::Of(*child))
            out.push_back(rt);
    }
    return out;
}

float LayoutValue(const RectTransform& rect, int axis, SizeKind kind) {
    const SceneObject& o = rect.gameObject();
    if (auto* le = o.GetComponent<LayoutElement>(); Usable(le) && !le->ignoreLayout) {
        float v = kind == SizeKind::Min ? (axis == 0 ? le->minWidth : le->minHeight)
                  : kind == SizeKind::Preferred
                      ? (axis == 0 ? le->preferredWidth : le->preferredHeight)
                      : (axis == 0 ? le->flexibleWidth : le->flexibleHeight);
        // Each value is overridden on its own: an element that sets only minWidth still gets its
        // preferred width from the group or text below.
        if (v >= 0.0f)
            return v;
    }
    if (const auto* group = GroupOn(o)) {
        float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
        group->CalcAlongAxis(axis, min, preferred, flexible);
        return kind == SizeKind::Min ? min : kind == SizeKind::Preferred ? preferred : flexible;
    }
    if (auto* text = o.GetComponent<Text>(); Usable(text) && kind == SizeKind::Preferred) {
        // The height of wrapped text is measured at the width the rectangle has now, which the
        // horizontal pass has set by then. Every other case passes 0.
        float wrapWidth = text->wrap && axis == 1 ? rect.GetRect().width : 0.0f;
        return Component2(text->PreferredSize(wrapWidth), axis);
    }
    return 0.0f;
}

void ChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand,
                float& min, float& preferred, float& flexible) {
    if (!controlSize) {
        // A child whose size the group does not control reports its present size as both min and
        // preferred, so it is never squeezed.
        min = Component2(child.GetRect().Size(), axis);
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion gives every child a share of the surplus, but a larger flexible value of
    // its own still counts.
    if (forceExpand)
        flexible = std::max(flexible, 1.0f);
}

// Anchors the child to the parent's top left and places it `pos` from there along the axis.
void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    Vector2 sizeDelta = child.SizeDelta();
    if (axis == 0) {
        sizeDelta.x = size;
    } else {
        sizeDelta.y = size;
    }
    child.SetSizeDelta(sizeDelta);
    Vector2 p = child.AnchoredPosition();
    Vector2 pivot = child.Pivot();
    if (axis == 0) {
        // The anchored position is that of the pivot, not of the edge: pos 10, size 100 and pivot
        // 0.5 give x = 60.
        p.x = pos + size * pivot.x;
    } else {
        // Positions count downwards from the top while y grows upwards, hence the signs: pos 10,
        // size 100 and pivot.y 0.5 give -60.
        p.y = -pos - size * (1.0f - pivot.y);
    }
    child.SetAnchoredPosition(p);
}

// Looks at all ancestors, not just the parent, because a rebuild from further up also passes
// through plain objects in between.
bool HasLayoutAbove(const SceneObject& o) {
    for (const SceneObject* p = o.Parent(); p; p = p->Parent()) {
        if (GroupOn(*p))
            return true;
        if (auto* f = p->GetComponent<ContentSizeFitter>(); Usable(f))
            return true;
    }
    return false;
}

// The layout components of a tree in walk order (an object's fitter before its group, parents
// before children), skipping inactive and destroyed subtrees. Laying out changes sizes and
// positions only, so one walk serves both axes.
struct LayoutStep {
    // Either pointer may be null, but not both.
    ContentSizeFitter* fitter;
    HorizontalOrVerticalLayoutGroup* group;
};

void CollectSteps(SceneObject& o, std::vector<LayoutStep>& out) {
    if (!o.ActiveSelf() || o.IsDestroyed())
        return;
    ContentSizeFitter* fitter = o.GetComponent<ContentSizeFitter>();
    if (!Usable(fitter))
        fitter = nullptr;
    HorizontalOrVerticalLayoutGroup* group = GroupOn(o);
    if (fitter || group)
        out.push_back({fitter, group});
    // Children are visited even when this object added no step, so groups below plain objects are
    // found too.
    for (const auto& child : o.Children()) CollectSteps(*child, out);
}

}  // namespace

namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, int axis) {
    return LayoutValue(rect, axis, SizeKind::Min);
}
float GetPreferredSize(const RectTransform& rect, int axis) {
    // Preferred never falls below min; the interpolation in SetChildrenAlongAxis relies on this.
    return std::max(LayoutValue(rect, axis, SizeKind::Min),
                    LayoutValue(rect, axis, SizeKind::Preferred));
}
float GetFlexibleSize(const RectTransform& rect, int axis) {
    return LayoutValue(rect, axis, SizeKind::Flexible);
}
}  // namespace LayoutUtility

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, float& totalMin,
                                                    float& totalPreferred,
                                                    float& totalFlexible) const {
    float combinedPadding =
        static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // True when `axis` runs across the direction of the group: a vertical group asked for widths,
    // or a horizontal one asked for heights.
    bool alongOtherAxis = vertical_ ^ (axis == 1);
    totalMin = combinedPadding;
    totalPreferred = combinedPadding;
    totalFlexible = 0.0f;
    auto children = LayoutChildren(gameObject());
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap after each child, one too many. Three children of 30 with spacing 5 and
    // padding 20 in all make 125, less 5 is 120.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    RectTransform* self = RectTransform::Of(gameObject());
    if (!self)
        return;
    float size = Component2(self->GetRect().Size(), axis);
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // Reads the anchor as a cell in rows of three: the remainder gives the column and the quotient
    // the row, each turned into 0, 0.5 or 1. The order of the TextAnchor values matters here.
    float alignment = axis == 0 ? static_cast<float>(static_cast<int>(childAlignment) % 3) * 0.5f
                                : static_cast<float>(static_cast<int>(childAlignment) / 3) * 0.5f;
    float combinedPadding =
        static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    float startPadding = static_cast<float>(axis == 0 ? padding.left : padding.top);
    auto startOffset = [&](float requiredWithoutPadding) {
        // The surplus is negative when the content does not fit; centred or far-aligned content
        // then starts before the padding.
        float surplus = size - (requiredWithoutPadding + combinedPadding);
        return startPadding + surplus * alignment;
    };
    bool alongOtherAxis = vertical_ ^ (axis == 1);
    auto children = LayoutChildren(gameObject());

    if (alongOtherAxis) {
        float innerSize = size - combinedPadding;
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            ChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            // With size 200 and padding 20 the inner size is 180: a child of min 50 and preferred
            // 80 gets 80, or 180 when it is flexible.
            float required = std::clamp(innerSize, min, flexible > 0.0f ? size : preferred);
            float start = startOffset(required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                float own = Component2(child->GetRect().Size(), axis);
                // The child keeps its own size and is aligned within the slot computed for it.
                SetChildAlongAxis(*child, axis, start + (required - own) * alignment, own);
            }
        }
        return;
    }

    float totalMin, totalPreferred, totalFlexible;
    CalcAlongAxis(axis, totalMin, totalPreferred, totalFlexible);
    float pos = startPadding;
    float itemFlexibleMultiplier = 0.0f;
    float surplus = size - totalPreferred;
    if (surplus > 0.0f) {
        if (totalFlexible == 0.0f) {
            // Nothing can take the surplus, so the block moves as a whole: size 200, preferred
            // total 120 and start padding 10 at centre alignment give 10 + 80 * 0.5 = 50.
            pos = startOffset(totalPreferred - combinedPadding);
        } else {
            // Surplus per unit of flexibility: 80 left over with a total of 2 adds 40 to a child
            // of flexible 1.
            itemFlexibleMultiplier = surplus / totalFlexible;
        }
    }
    float minMaxLerp = 0.0f;
    // Equal totals would divide by zero; min and preferred then agree for each child, so 0 serves
    // as well. With totals 60 and 120 in a size of 90 the factor is 0.5, and a child of min 20 and
    // preferred 40 gets 30. Below the total min the children keep their min and overflow.
    if (totalMin != totalPreferred)
        minMaxLerp = Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = Mathf::LerpUnclamped(min, preferred, minMaxLerp);
        childSize += flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float own = Component2(child->GetRect().Size(), axis);
            SetChildAlongAxis(*child, axis, pos + (childSize - own) * alignment, own);
        }
        // Advances by the slot, not by the child's own size, so uncontrolled children keep their
        // places in the division.
        pos += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::LateUpdate() {
    if (HasLayoutAbove(gameObject()))
        return;
    if (RectTransform* rt = RectTransform::Of(gameObject()))
        LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
}

void ContentSizeFitter::SetLayout(int axis) {
    FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == FitMode::Unconstrained)
        return;
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt)
        return;
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                         : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(
        axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::LateUpdate() {
    if (HasLayoutAbove(gameObject()))
        return;
    if (RectTransform* rt = RectTransform::Of(gameObject()))
        LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
}

namespace LayoutRebuilder {
void ForceRebuildLayoutImmediate(RectTransform& root) {
    root.UpdatePlacement();
    std::vector<LayoutStep> steps;
    CollectSteps(root.gameObject(), steps);
    for (int axis = 0; axis < 2; ++axis) {
        // The order of the steps matters: a fitter sets the size its own group then divides, and a
        // parent group sizes its children before their groups read that size.
        for (const LayoutStep& step : steps) {
            if (step.fitter)
                step.fitter->SetLayout(axis);
            if (step.group)
                step.group->SetChildrenAlongAxis(axis);
        }
    }
}
}  // namespace LayoutRebuilder

}  // namespace Engine::UI
