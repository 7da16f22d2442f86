// SDL's events as the engine sees them after the next frame.
#include "engine/sdl/SdlInput.h"

#include <gtest/gtest.h>

#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/Input.h"

namespace {

using namespace Engine;

// Caps Lock stands in for keys with no engine counterpart: the mapping has to return Key::None for
// it, not some arbitrary key.
TEST(KeyFromSdl, MapsTheKeysTheGameUses) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
    };
    for (const Case c : {Case{SDLK_a, Key::A}, Case{SDLK_k, Key::K}, Case{SDLK_z, Key::Z},
                         Case{SDLK_0, Key::Alpha0}, Case{SDLK_9, Key::Alpha9},
                         Case{SDLK_KP_0, Key::Keypad0}, Case{SDLK_KP_7, Key::Keypad7},
                         Case{SDLK_KP_ENTER, Key::KeypadEnter}, Case{SDLK_RETURN, Key::Return},
                         Case{SDLK_SPACE, Key::Space}, Case{SDLK_LEFT, Key::LeftArrow},
                         Case{SDLK_F12, Key::F12}, Case{SDLK_BACKSPACE, Key::Backspace},
                         Case{SDLK_PERIOD, Key::Period}, Case{SDLK_CAPSLOCK, Key::None}}) {
        EXPECT_EQ(KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
    }
}

// Events pass through two steps here: Translate takes the SDL event, and AdvanceFrame makes its
// effect readable through the static Input queries. An assertion placed before AdvanceFrame would
// still see the previous frame.
class SdlInputTest : public ::testing::Test {
protected:
    // The window is 100 x 50 points and 200 x 100 pixels, so window coordinates double. SDL counts
    // y downwards and the engine upwards, so y is also flipped within the 100 pixels.
    SdlInputTest() { input.SetGeometry(100, 50, 200, 100); }  // two pixels per window point
    // SDL_Event is a union, so the coordinates must go into the member that matches the type:
    // motion for moves, button for presses and releases.
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not in points, so 0.25
    // across becomes 0.25 * 200 = 50 pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }

    // The same 200 x 100 as the pixel size given to SetGeometry, so pointer positions and the
    // driver's screen agree.
    HeadlessDriver driver{HeadlessDriver::DEFAULT_STEP, 200, 100};
    SdlInputTranslator input;
};

TEST_F(SdlInputTest, TheMouseBecomesThePointerWithYUpInPixels) {
    input.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 10, 5));
    driver.AdvanceFrame();
    const Pointer* mouse = Input::GetPointer(MOUSE_POINTER_ID);
    ASSERT_NE(mouse, nullptr);
    EXPECT_TRUE(mouse->pressedThisFrame);
    EXPECT_FLOAT_EQ(mouse->position.x, 20.0f);
    // 5 points from the top are 10 pixels, and 100 - 10 = 90 from the bottom.
    EXPECT_FLOAT_EQ(mouse->position.y, 90.0f);
    input.Translate(Mouse(SDL_MOUSEMOTION, 30, 25));
    // The move and the release fall into one frame, which must report both the release and the
    // final position.
    input.Translate(Mouse(SDL_MOUSEBUTTONUP, 30, 25));
    driver.AdvanceFrame();
    // Looked up again after the frame instead of reading through the earlier pointer.
    mouse = Input::GetPointer(MOUSE_POINTER_ID);
    EXPECT_TRUE(mouse->releasedThisFrame);
    EXPECT_FLOAT_EQ(mouse->position.x, 60.0f);
    EXPECT_FLOAT_EQ(mouse->position.y, 50.0f);
}

TEST_F(SdlInputTest, OnlyTheLeftButtonPresses) {
    SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    right.button.button = SDL_BUTTON_RIGHT;
    input.Translate(right);
    driver.AdvanceFrame();
    const Pointer* mouse = Input::GetPointer(MOUSE_POINTER_ID);
    // Either result is right: no mouse pointer at all, or one that is not pressed.
    EXPECT_TRUE(mouse == nullptr || !mouse->pressed);
}

TEST_F(SdlInputTest, MouseEventsMadeFromTouchAreNotCountedTwice) {
    SDL_Event fake = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    // SDL marks the mouse events it makes from touches with this id. The finger event below
    // reports the same touch, so accepting both would give two pressed pointers.
    fake.button.which = SDL_TOUCH_MOUSEID;
    input.Translate(fake);
    input.Translate(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f));
    driver.AdvanceFrame();
    const Pointer* mouse = Input::GetPointer(MOUSE_POINTER_ID);
    EXPECT_TRUE(mouse == nullptr || !mouse->pressed);
    // The first finger gets id 0, although SDL calls it 77.
    const Pointer* touch = Input::GetPointer(0);
    ASSERT_NE(touch, nullptr);
    EXPECT_TRUE(touch->pressed);
    EXPECT_FLOAT_EQ(touch->position.x, 50.0f);
    EXPECT_FLOAT_EQ(touch->position.y, 50.0f);
}

TEST_F(SdlInputTest, TouchesGetSmallIdsThatAreReusedAfterRelease) {
    input.Translate(Finger(SDL_FINGERDOWN, 1001, 0.1f, 0.1f));
    input.Translate(Finger(SDL_FINGERDOWN, 1002, 0.9f, 0.9f));
    driver.AdvanceFrame();
    EXPECT_NE(Input::GetPointer(0), nullptr);
    EXPECT_NE(Input::GetPointer(1), nullptr);
    // Finger 1002 stays down and keeps id 1, so only id 0 is free when 1003 lands a frame later.
    input.Translate(Finger(SDL_FINGERUP, 1001, 0.1f, 0.1f));
    driver.AdvanceFrame();
    input.Translate(Finger(SDL_FINGERDOWN, 1003, 0.5f, 0.5f));
    driver.AdvanceFrame();
    const Pointer* reused = Input::GetPointer(0);
    ASSERT_NE(reused, nullptr);
    EXPECT_TRUE(reused->pressedThisFrame);
    // 0.5 * 200 = 100 is the new finger's place; the released one was at 20.
    EXPECT_FLOAT_EQ(reused->position.x, 100.0f);
}

TEST_F(SdlInputTest, HeldKeysDoNotPressAgain) {
    input.Translate(KeyEvent(SDL_KEYDOWN, SDLK_k));
    driver.AdvanceFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::K));
    // Key repeat arrives as further key-down events. The key must stay held without counting as
    // pressed again.
    input.Translate(KeyEvent(SDL_KEYDOWN, SDLK_k, /*repeat=*/true));
    driver.AdvanceFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::K));
    EXPECT_TRUE(Input::GetKey(Key::K));
    input.Translate(KeyEvent(SDL_KEYUP, SDLK_k));
    driver.AdvanceFrame();
    EXPECT_TRUE(Input::GetKeyUp(Key::K));
    EXPECT_FALSE(Input::GetKey(Key::K));
}

TEST_F(SdlInputTest, TypedTextReachesTheEngine) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed-size array, so the copy is bounded by that array's size.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "5€");
    input.Translate(e);
    driver.AdvanceFrame();
    EXPECT_EQ(Input::InputString(), "5€");
}

TEST_F(SdlInputTest, WindowEventsAreNotInput) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // Translate's result says whether the event was input. Caps Lock counts as input even though
    // it maps to Key::None.
    EXPECT_FALSE(input.Translate(e));
    EXPECT_TRUE(input.Translate(KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK)));
}

}  // namespace
