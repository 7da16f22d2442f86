// The online sign-in with the keyboard alone: the pointer walks to the user name field, a name
// with a "k" is typed into it without switching the navigation off, Return or Tab leave the
// field, the password goes in, Return on "Sign in" signs in, and the account chooser's dropdown and
// button are used by key.
#include <gtest/gtest.h>

#include "OnlineFixture.h"
#include "engine/scene/Scene.h"
#include "player/Player.h"
#include "pointer_navigation/PointerNavigationController.h"
#include "pointer_navigation/PointerNavigationKit.h"
#include "scenes/KeyboardSteps.h"

namespace {

using Engine::Key;
using Valdrin::PointerNavigation::PointerNavigationController;

class KeyboardSignIn : public SigninTest::OnlineFixture {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<RestTest::DevServerProcess>();
        server_->AddUser("kirk", "k1ck-back");
        server_->AddAccount("kirk", "KIRK-1", "James", "Kirk");
        server_->AddAccount("kirk", "KIRK-2", "Kate", "Kirk");
        server_->Start();
    }
    KeyboardSignIn() { PointerNavigationController::ResetClassState(); }
    ~KeyboardSignIn() override { PointerNavigationController::ResetClassState(); }

    static Engine::SceneObject* Current() { return KeyboardSteps::Current(); }
    void Press(Key key) {
        driver_.PressKey(key);
        IdleFrames(1);
    }
    // A key and the character it types, as a keyboard gives them.
    void Type(const std::string& text) {
        for (char c : text) {
            if (c >= 'a' && c <= 'z')
                driver_.PressKey(static_cast<Key>(static_cast<int>(Key::A) + (c - 'a')));
            driver_.TypeText(std::string(1, c));
            IdleFrames(1);
        }
    }
    bool KeyTo(const Engine::SceneObject& goal) { return KeyboardSteps::KeyTo(ui_, goal); }
    Engine::UI::UiDriver ui_{driver_};
};

TEST_F(KeyboardSignIn, SignsInAndChoosesAnAccountWithKeysOnly) {
    Build();
    Valdrin::PointerNavigation::BuildPointerNavigation(Engine::Scenes::Active());
    IdleFrames(2);
    ASSERT_TRUE(Active("LoginPanel"));
    Press(Key::K);
    ASSERT_TRUE(PointerNavigationController::IsEnabled());
    ASSERT_NE(Current(), nullptr);

    auto& manager = *screen_.manager;
    ASSERT_TRUE(KeyTo(manager.usernameInput->gameObject()));
    Press(Key::Return);
    ASSERT_TRUE(manager.usernameInput->IsFocused());
    Type("kirk");
    // The k's, and an arrow, went to the field: the navigation stays on, the pointer put.
    Press(Key::LeftArrow);
    EXPECT_EQ(manager.usernameInput->text(), "kirk");
    EXPECT_TRUE(PointerNavigationController::IsEnabled());
    EXPECT_TRUE(Current()->IsChildOf(manager.usernameInput->gameObject()));
    Press(Key::Return);
    EXPECT_FALSE(manager.usernameInput->IsFocused());
    EXPECT_TRUE(Active("LoginPanel"));

    ASSERT_TRUE(KeyTo(manager.passwordInput->gameObject()));
    Press(Key::Space);
    ASSERT_TRUE(manager.passwordInput->IsFocused());
    Type("k1ck-back");
    Press(Key::Tab);  // (Return here would sign in at once, as the panel wants it)
    EXPECT_FALSE(manager.passwordInput->IsFocused());
    EXPECT_EQ(manager.passwordInput->text(), "k1ck-back");
    EXPECT_TRUE(Active("LoginPanel"));

    ASSERT_TRUE(KeyTo(screen_.loginButton->gameObject()));
    Press(Key::Return);
    ASSERT_TRUE(Pump([&] { return AtChooser(); }));
    IdleFrames(2);

    // The chooser covers the login panel: the pointer is on it; the second account by key.
    auto& chooser = *screen_.chooser;
    ASSERT_TRUE(KeyTo(chooser.identifierDropdown->gameObject()));
    Press(Key::Return);
    ASSERT_TRUE(chooser.identifierDropdown->IsExpanded());
    IdleFrames(1);
    const auto items = chooser.identifierDropdown->ListItems();
    ASSERT_EQ(items.size(), 2u);
    ASSERT_TRUE(KeyTo(*items[1]));
    Press(Key::Return);
    EXPECT_EQ(chooser.identifierDropdown->Value(), 1);
    IdleFrames(1);
    ASSERT_TRUE(KeyTo(chooser.enterButton->gameObject()));
    Press(Key::Return);
    ASSERT_TRUE(Pump([&] { return AtMainMenu(); }));
    EXPECT_EQ(Player::ID, std::optional<std::string>("KIRK-2"));
}

}  // namespace
