#pragma once
// Whether the screen is laid out for the window it is shown in. Everything drawn straight to
// the screen is looked at: the overlay canvases, and a place at rest seen through the camera.
//  - every label holds its text and no overlay label is cut by the window (FindTextFitProblems);
//  - every shown label and usable control lies inside the window, or wholly outside it (a
//    panel parked off stage);
//  - no two labels of one layer put their letters over each other (where a label's letters
//    are is worked out from its measured size and its alignment in its box). A label that
//    something above it covers (a popup's backdrop, a modal card) is not seen and takes part
//    in no comparison.
// Used by the tests that show every screen at every window size.
#include <string>
#include <vector>

namespace Launch {

struct LayoutProblem {
    std::string where;  // the object path ("CalendarWall/CalendarSheet/Weekday2")
    std::string text;   // the label's text, or empty for a control
    std::string what;   // "overlaps CalendarWall/.../Weekday3 \"Thursday\"", "is cut by ..."
};

std::vector<LayoutProblem> FindLayoutProblems();

}  // namespace Launch
