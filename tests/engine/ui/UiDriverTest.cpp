// The test driver's readers and the registries other systems scan.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "UiFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace UiTest {
namespace {

class UiDriverTest : public UiFixture {};

TEST_F(UiDriverTest, ReadsShownTextsActivityAndScreenRectangles) {
    // With a scale of 2 the pixel values differ from the canvas units, so a rectangle returned
    // without scaling would fail below.
    canvas.SetScaleFactor(2.0f);
    Image& panel = MakeImage("Summary", canvas.gameObject(), {100, 50}, {200, 100});
    Text& total = CreateUIObject("Total", &panel.gameObject()).gameObject().AddComponent<Text>();
    total.text = "<b>Total:</b> 42.5€";
    Text& hidden = CreateUIObject("Hidden", &panel.gameObject()).gameObject().AddComponent<Text>();
    hidden.text = "Total: 0€";
    hidden.gameObject().SetActive(false);

    // The bold tags are markup and not shown text, so the reader returns the label without them.
    EXPECT_EQ(UiDriver::TextOf("Total"), "Total: 42.5€");
    EXPECT_EQ(UiDriver::TextOf("Summary"), "Total: 42.5€");  // the first label below
    // A missing name gives nullopt, which stays distinct from a label that is found but empty.
    EXPECT_EQ(UiDriver::TextOf("Nothing"), std::nullopt);
    EXPECT_THAT(UiDriver::FindTexts("Total: 42.5€"), ::testing::ElementsAre(&total));
    // False asks for a part match. Both labels contain "Total", yet one is counted because the
    // other sits on an inactive object.
    EXPECT_EQ(UiDriver::FindTexts("Total", false).size(), 1u);
    EXPECT_TRUE(UiDriver::IsTextShown("42.5€", false));
    EXPECT_FALSE(UiDriver::IsTextShown("Total: 0€"));
    EXPECT_TRUE(UiDriver::IsActiveInHierarchy("Summary"));
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("Hidden"));

    // Canvas units are two pixels each here.
    auto rect = UiDriver::ScreenRect(panel.gameObject());
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(*rect, Rect(960 + 200 - 200, 540 + 100 - 100, 400, 200));
    // The label was created under the panel and never moved, so it covers the panel's centre and,
    // as a child, is drawn above it.
    EXPECT_EQ(UiDriver::TopmostAt(rect->Center()), &total.gameObject());
}

TEST_F(UiDriverTest, SelectablesAreListedWhileEnabledOnActiveObjects) {
    Button& a =
        MakeImage("A", canvas.gameObject(), {0, 0}, {10, 10}).gameObject().AddComponent<Button>();
    InputField& b = MakeImage("B", canvas.gameObject(), {0, 0}, {10, 10})
                        .gameObject()
                        .AddComponent<InputField>();
    auto listed = [](Selectable* s) {
        const auto& all = Selectable::AllSelectables();
        return std::find(all.begin(), all.end(), s) != all.end();
    };
    EXPECT_TRUE(listed(&a));
    EXPECT_TRUE(listed(&b));
    // The two ways out of the registry are tried apart: one object is switched off, and one
    // component is disabled on an object that stays active.
    a.gameObject().SetActive(false);
    b.SetEnabled(false);
    EXPECT_FALSE(listed(&a));
    EXPECT_FALSE(listed(&b));
    a.gameObject().SetActive(true);
    EXPECT_TRUE(listed(&a));
    EXPECT_EQ(EventSystem::Current(), &events);
}

}  // namespace
}  // namespace UiTest
