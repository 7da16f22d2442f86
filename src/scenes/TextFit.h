#pragma once
// Whether the labels on screen hold their texts: a check of every shown label of the loaded
// scenes against its rectangle, with the text measured as the renderer lays it out (the real
// font once a renderer has installed its measure). A label is at fault when its text needs
// more width than the rectangle gives (a line that does not wrap, or a word longer than a
// wrapping line), more height than it has (beyond a quarter of the font size, the room a line
// box leaves under the letters), or when a label of a screen overlay lies partly outside the
// window (one wholly outside is a panel parked off stage). Used by the tests that show every
// screen in every language and window size.
#include <string>
#include <vector>

namespace Launch {

struct TextFitProblem {
    std::string where;  // the label's object path ("MainMenuCanvas/Panel/Tagline")
    std::string text;   // as shown
    std::string what;   // "needs 612x48 in 560x60", "is cut by the edge of the window"
};

std::vector<TextFitProblem> FindTextFitProblems();

// From now on (and with a clean memory) the game reports a label whose text does not fit its
// box even at its BestFit's smallest size, in one warning for each label and text, not at
// every fit: a translation too long for the screen shows in the log of a plain run.
//   Text does not fit: MainMenuCanvas/Panel/Tagline in fi: "..." needs 612x48 in 560x60
void ReportTextOverflows();

}  // namespace Launch
