#pragma once
// Rich text markup as labels carry it: <b>, <i>, <u>, <s>, <size=N>, <color=#rrggbb[aa]> or
// <color=name>, <material=N>, <quad ...> and their closing forms. Labels keep the markup in
// their text; readers that want the words (tests, measuring, accessibility) take the plain
// view. A '<' that does not open one of these tags is ordinary text ("1 < 2" stays as it is).
#include <string>
#include <string_view>

namespace Engine::UI {

// The text with every recognised tag removed; everything else is kept byte for byte.
std::string StripRichTextTags(std::string_view text);

}  // namespace Engine::UI
