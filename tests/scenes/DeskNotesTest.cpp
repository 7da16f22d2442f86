// The calculator where a learner works things out, and the notes its results go on: the desk
// calculator stays in reach while a popup dims the room, the payment's note stays readable
// until the payment is over, and the practice room's note goes with the question it was
// worked out for.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "GameFixture.h"
#include "PracticeFixture.h"
#include "SceneShot.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "payment_events/Type.h"
#include "popup/PopupManager.h"

namespace GameTest {
namespace {

using Engine::SceneObject;
using Engine::UI::UiDriver;

// Presses the calculator window's keys by clicks, as a player does.
void PressKeys(UiDriver& ui, std::initializer_list<const char*> keys) {
    SceneObject* window = UiDriver::Find("Calculator");
    ASSERT_NE(window, nullptr) << "the calculator is not open";
    for (const char* key : keys) {
        SceneObject* button = window->Find(std::string("Buttons/") + key);
        ASSERT_NE(button, nullptr) << key;
        ASSERT_TRUE(ui.Click(*button)) << key;
    }
}

std::string NoteText(const char* note) {
    SceneObject* object = UiDriver::Find(note);
    if (object == nullptr || !object->ActiveInHierarchy())
        return {};
    SceneObject* text = object->Find("Text");
    return text != nullptr ? text->GetComponent<Engine::UI::Text>()->text : std::string();
}

// True when a click at the centre of `name` lands on it (or on a part of it).
bool ClickLandsOn(const char* name) {
    SceneObject* element = UiDriver::Find(name);
    if (element == nullptr)
        return false;
    const auto centre = UiDriver::ScreenCenter(*element);
    SceneObject* hit = centre ? UiDriver::TopmostAt(*centre) : nullptr;
    return hit != nullptr && hit->IsChildOf(*element);
}

class DeskNotes : public GameScene {
protected:
    // From New Game to the payment screen of the month's first bill.
    void OpenFirstBill() {
        StartNewGame();
        ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
        PressLarge(true);
        ASSERT_FALSE(WaitForLargePopup().empty());
        while (PaymentEvents::IsOptionalKind(
            Calendar().CurrentMonth().Days[TodayIndex()].PaymentEventType)) {
            PressLarge(true);  // skip
            ASSERT_FALSE(WaitForLargePopup().empty());
        }
        StartEventAndWaitForPay();
    }
};

TEST_F(DeskNotes, TheDeskCalculatorIsInReachOverAPopupAndPutsItsResultOnTheDeskNote) {
    StartNewGame();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
    // A lit copy of the desk calculator lies over the dim, where the calculator stands.
    SceneObject* copy = UiDriver::Find("DeskCalculatorInReach");
    ASSERT_NE(copy, nullptr);
    const auto shown = UiDriver::ScreenRect(*copy);
    const auto prop = UiDriver::ScreenRect(*UiDriver::Find("DeskCalculator"));
    ASSERT_TRUE(shown && prop);
    EXPECT_NEAR(shown->x, prop->x, 1.0f);
    EXPECT_NEAR(shown->y, prop->y, 1.0f);
    EXPECT_NEAR(shown->width, prop->width, 1.0f);
    EXPECT_NEAR(shown->height, prop->height, 1.0f);
    EXPECT_TRUE(ClickLandsOn("DeskCalculatorInReach"));
    // The rest of the room is still held back by the popup.
    EXPECT_FALSE(ClickLandsOn("MainMenuButton"));

    ASSERT_TRUE(ui.Click(*copy));
    driver.AdvanceFrames(2);
    ASSERT_TRUE(UiDriver::IsActiveInHierarchy("Calculator"));
    EXPECT_TRUE(ClickLandsOn("KeyEquals"));  // the window floats above the popup
    PressKeys(ui,
              {"Key2", "Key0", "KeyMinus", "Key1", "Key3", "KeyDot", "Key4", "Key5", "KeyEquals"});
    ShootScene(assets, driver, "desk_notes", "calculator_over_popup");
    PressKeys(ui, {"KeyOK"});
    driver.AdvanceFrames(2);
    ShootScene(assets, driver, "desk_notes", "note_over_popup");
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("Calculator"));
    EXPECT_EQ(NoteText("DeskNote"), "6.55");
    EXPECT_EQ(NoteText("DeskNoteInReach"), "6.55");  // readable over the dim
    EXPECT_TRUE(LargePopupUp());

    // The popups go: so do the copies, and the desk's own calculator and note are there.
    Popup::PopupManager::ClosePopups();
    ASSERT_TRUE(driver.AdvanceUntil([] { return !UiDriver::IsActiveInHierarchy("PopupBackdrop"); },
                                    FRAMES_PER_SECOND * 5));
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("DeskCalculatorInReach"));
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("DeskNoteInReach"));
    EXPECT_EQ(NoteText("DeskNote"), "6.55");
}

// One key press acts once: Escape clears an open calculator and does not pause as well; under
// the pause menu the calculator hears no keys, and after Resume it does again.
TEST_F(DeskNotes, EscapeClearsAnOpenCalculatorAndThePauseMenuKeepsItsKeys) {
    StartNewGame();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
    ASSERT_TRUE(ui.Click("DeskCalculatorInReach"));
    driver.AdvanceFrames(2);
    const auto display = [] { return UiDriver::TextOf("Output").value_or("?"); };
    ui.PressKey(Engine::Key::Alpha7);
    EXPECT_EQ(display(), "7");
    ui.PressKey(Engine::Key::Escape);
    EXPECT_EQ(display(), "0");
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("PauseMenu"));

    ui.PressKey(Engine::Key::Alpha4);
    ASSERT_TRUE(ui.Click("PauseButton"));
    driver.AdvanceFrames(2);
    ASSERT_TRUE(UiDriver::IsActiveInHierarchy("PauseMenu"));
    ui.PressKey(Engine::Key::Alpha9);
    ui.PressKey(Engine::Key::Backspace);
    EXPECT_EQ(display(), "4");
    ui.PressKey(Engine::Key::Escape);  // resumes
    driver.AdvanceFrames(2);
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("PauseMenu"));
    EXPECT_EQ(display(), "4");
    ui.PressKey(Engine::Key::Alpha2);
    EXPECT_EQ(display(), "42");
}

TEST_F(DeskNotes, ThePaymentNoteStaysThroughATryAgainAndGoesWhenThePaymentEnds) {
    OpenFirstBill();
    const int cost = Payments().CostInCents();
    ASSERT_TRUE(ui.Click("PaymentCalculator"));
    driver.AdvanceFrames(2);
    PressKeys(ui, {"Key7", "KeyOK"});
    driver.AdvanceFrames(2);
    EXPECT_EQ(NoteText("PaymentNote"), "7");

    // Too little: the learner tries again with the note still there.
    Money::MoneyPiece* smallest = nullptr;
    for (const auto& held : Wallet().MoneyInWallet())
        if (held && (smallest == nullptr || held->MoneyDenomination().ValueInCents() <
                                                smallest->MoneyDenomination().ValueInCents()))
            smallest = held.Get();
    ASSERT_NE(smallest, nullptr);
    ASSERT_LT(smallest->MoneyDenomination().ValueInCents(), cost);
    DragToZone(*smallest);
    PressPay();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetUnderpaidInfo().Title);
    EXPECT_EQ(NoteText("PaymentNote"), "7");
    PressLarge(true);
    ASSERT_TRUE(driver.AdvanceUntil([this] { return !LargePopupUp(); }, FRAMES_PER_SECOND * 3));
    EXPECT_EQ(NoteText("PaymentNote"), "7");

    // Paid: the note is readable beside the result, and goes with "Continue".
    PayAtLeast(cost);
    PressPay();
    ASSERT_FALSE(WaitForLargePopup().empty());
    EXPECT_EQ(NoteText("PaymentNote"), "7");
    PressLarge(true);
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("PaymentNote"));
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("Calculator"));
}

using PracticeNote = PracticeTest::Practice;

TEST_F(PracticeNote, TheCornerNoteGoesWithTheNextQuestionAndWithTheEnd) {
    OpenFromMenu();
    Choose("CountAmountChoice");
    ASSERT_TRUE(ui.Click("CornerCalculator"));
    driver.AdvanceFrames(2);
    PressKeys(ui, {"Key7", "KeyOK"});
    driver.AdvanceFrames(2);
    EXPECT_EQ(NoteText("CornerNote"), "7");

    // A wrong answer: the same question, the same note.
    const int wrong = WrongAnswer(), right = Question().correctAnswerIndex;
    Tap(wrong);
    Tap(wrong);
    EXPECT_EQ(NoteText("CornerNote"), "7");
    Tap(right);
    Tap(right);
    EXPECT_EQ(WaitForLargePopup(), "Congratulations!");
    EXPECT_EQ(NoteText("CornerNote"), "7");
    PressLarge(true);  // the next question
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("CornerNote"));

    ASSERT_TRUE(ui.Click("CornerCalculator"));
    driver.AdvanceFrames(2);
    PressKeys(ui, {"Key9", "KeyOK"});
    driver.AdvanceFrames(2);
    EXPECT_EQ(NoteText("CornerNote"), "9");
    ASSERT_TRUE(ui.Click("CountAmountEndButton"));
    driver.AdvanceFrames(2);
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("CornerNote"));
}

}  // namespace
}  // namespace GameTest
