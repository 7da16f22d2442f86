// Toggles and groups, typing into input fields, dropdowns, and rich text labels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace UiTest {
namespace {

using ::testing::ElementsAre;

// Drives the controls with clicks and keys sent through the fixture's ui driver, then compares
// their state with what listeners recorded. ControlsTest builds the object trees a toggle or an
// input field needs and wires their parts by hand; the dropdown is put together inside its own
// test. Listeners capture local variables, so a control must not raise events once the test body
// has returned. The rich text cases need neither canvas nor input.
class ControlsTest : public UiFixture {
protected:
    // The check mark is a child of the box, so its {0, 0} is the middle of the box. It is kept out
    // of raycasts so that a click lands on the box, which holds the Toggle.
    Toggle& MakeToggle(const std::string& name, Vector2 centre) {
        Image& box = MakeImage(name, canvas.gameObject(), centre, {40, 40});
        Image& check = MakeImage(name + " Check", box.gameObject(), {0, 0}, {30, 30});
        check.raycastTarget = false;
        Toggle& toggle = box.gameObject().AddComponent<Toggle>();
        toggle.graphic = &check;
        return toggle;
    }

    // The field writes its text into the label and switches the hint off while there is text to
    // show.
    InputField& MakeField(const std::string& name, Vector2 centre) {
        Image& box = MakeImage(name, canvas.gameObject(), centre, {300, 40});
        Text& label =
            CreateUIObject(name + " Text", &box.gameObject()).gameObject().AddComponent<Text>();
        Text& hint = CreateUIObject(name + " Placeholder", &box.gameObject())
                         .gameObject()
                         .AddComponent<Text>();
        hint.text = "Enter text...";
        InputField& field = box.gameObject().AddComponent<InputField>();
        field.textComponent = &label;
        field.placeholder = &hint;
        return field;
    }
};

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsCheckMark) {
    Toggle& toggle = MakeToggle("Remember", {0, 0});
    std::vector<bool> changes;
    toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    ui.Click(Screen({0, 0}));
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_FLOAT_EQ(toggle.graphic->Tint().a, 1.0f);
    ui.Click(Screen({0, 0}));
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FLOAT_EQ(toggle.graphic->Tint().a, 0.0f);
    // This turns the toggle on without an entry in changes. The next call asks for the state it
    // already has, so the list holds only the two clicks: on, off.
    toggle.SetIsOnWithoutNotify(true);
    toggle.SetIsOn(true);  // no change, no event
    EXPECT_THAT(changes, ElementsAre(true, false));
    toggle.interactable = false;
    ui.Click(Screen({0, 0}));
    EXPECT_TRUE(toggle.IsOn());
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
    ToggleGroup& group = CreateObject("Group").AddComponent<ToggleGroup>();
    Toggle& a = MakeToggle("A", {-100, 0});
    Toggle& b = MakeToggle("B", {100, 0});
    a.SetGroup(&group);
    b.SetGroup(&group);
    a.SetIsOn(true);
    ui.Click(Screen({100, 0}));
    EXPECT_FALSE(a.IsOn());
    EXPECT_TRUE(b.IsOn());
    ui.Click(Screen({100, 0}));  // cannot switch the last one off
    EXPECT_TRUE(b.IsOn());
    group.allowSwitchOff = true;
    ui.Click(Screen({100, 0}));
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(ControlsTest, TypingIntoAFocusedField) {
    InputField& field = MakeField("Username", {0, 0});
    std::vector<std::string> ended;
    int changes = 0;
    field.onValueChanged.AddListener([&](const std::string&) { ++changes; });
    field.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });

    ui.TypeText("ignored");  // not focused yet
    EXPECT_EQ(field.text(), "");
    EXPECT_TRUE(field.placeholder->Enabled());

    ui.Click(Screen({0, 0}));
    EXPECT_TRUE(field.IsFocused());
    ui.TypeText("Jöse");
    ui.TypeText("f\n");  // control characters are dropped
    // The field holds Jösef here; two backspaces leave Jös, and the next text completes Jöse 1€.
    ui.PressKey(Key::Backspace);
    ui.PressKey(Key::Backspace);
    ui.TypeText("e 1€");
    EXPECT_EQ(field.text(), "Jöse 1€");
    EXPECT_EQ(field.textComponent->text, "Jöse 1€");
    EXPECT_FALSE(field.placeholder->Enabled());
    ui.PressKey(Key::Return);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_THAT(ended, ElementsAre("Jöse 1€"));
    // One event for each input that altered the text: Jöse, f, two backspaces, e 1€. The dropped
    // newline, the Return and the text typed before focus add none.
    EXPECT_EQ(changes, 5);
    ui.TypeText("x");
    EXPECT_EQ(field.text(), "Jöse 1€");
}

TEST_F(ControlsTest, PasswordFieldsMaskAndLimitsCountCharacters) {
    InputField& field = MakeField("Password", {0, 0});
    field.contentType = ContentType::Password;
    // The limit counts characters, not bytes: the seven typed are cut after the fifth, although
    // the euro sign alone takes three bytes in UTF-8.
    field.characterLimit = 5;
    field.ActivateInputField();
    ASSERT_TRUE(field.IsFocused());
    ui.TypeText("€uro<b>");
    EXPECT_EQ(field.text(), "€uro<");
    EXPECT_EQ(field.DisplayText(), "*****");
    EXPECT_EQ(field.textComponent->text, "*****");
}

TEST_F(ControlsTest, EscapeRestoresAndClickingElsewhereEndsTheEdit) {
    InputField& field = MakeField("Name", {0, 200});
    InputField& other = MakeField("Other", {0, -200});
    field.SetText("Anna");
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    ui.Click(Screen({0, 200}));
    ui.TypeText("bel");
    // Typing appends, so the field held Annabel. Escape puts back the text from the start of the
    // edit and still raises onEndEdit, with Anna.
    ui.PressKey(Key::Escape);
    EXPECT_EQ(field.text(), "Anna");
    ui.Click(Screen({0, 200}));
    ui.TypeText("lena");
    // One click ends the edit in the first field and focuses the other, where the next typed text
    // goes.
    ui.Click(Screen({0, -200}));
    EXPECT_FALSE(field.IsFocused());
    EXPECT_TRUE(other.IsFocused());
    EXPECT_THAT(ended, ElementsAre("Anna", "Annalena"));
    ui.TypeText("!");
    EXPECT_EQ(other.text(), "!");
}

TEST_F(ControlsTest, DropdownChoosesFromItsList) {
    Image& box = MakeImage("Accounts", canvas.gameObject(), {0, 200}, {300, 40});
    Text& caption = CreateUIObject("Caption", &box.gameObject()).gameObject().AddComponent<Text>();
    Dropdown& dropdown = box.gameObject().AddComponent<Dropdown>();
    dropdown.captionText = &caption;
    dropdown.AddOptions(std::vector<std::string>{"P-001", "P-002", "P-003"});
    std::vector<int> values;
    dropdown.onValueChanged.AddListener([&](int v) { values.push_back(v); });
    EXPECT_EQ(caption.text, "P-001");

    ui.Click(Screen({0, 200}));
    ASSERT_TRUE(dropdown.IsExpanded());
    auto items = dropdown.ListItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(ui.Click(*items[2]));
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_EQ(caption.text, "P-003");

    ui.Click(Screen({0, 200}));
    ui.Click(Screen({600, -400}));  // beside the list: closes, keeps the value
    EXPECT_FALSE(dropdown.IsExpanded());
    dropdown.SetValue(7);  // clamped to the last option, unchanged
    dropdown.SetValue(0);
    // SetValue(7) becomes 2, which the click had already chosen, so only the click and the step to
    // 0 are recorded.
    EXPECT_THAT(values, ElementsAre(2, 0));
    dropdown.ClearOptions();
    EXPECT_EQ(caption.text, "");
}

TEST(RichTextTest, TagsAreStrippedOtherAngleBracketsKept) {
    struct Case {
        const char* markup;
        const char* plain;
    };
    // Known tags go in either letter case and with their attributes. Unknown names, lone
    // comparison signs and a tag without its closing bracket stay as text.
    const Case cases[] = {
        {"<b>Total:</b> 12€", "Total: 12€"},
        {"<color=#ff0000ff>red</color> and <size=40>big</size>", "red and big"},
        {"<i><B>nested</B></i>", "nested"},
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"<unknown>stays</unknown>", "<unknown>stays</unknown>"},
        {"<b unclosed", "<b unclosed"},
        {"<quad material=1 size=20 x=0.1>", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StripRichTextTags(c.markup), c.plain) << c.markup;
    Text label;
    label.text = "<b>x</b>";
    EXPECT_EQ(label.PlainText(), "x");
    label.richText = false;
    EXPECT_EQ(label.PlainText(), "<b>x</b>");
}

}  // namespace
}  // namespace UiTest
