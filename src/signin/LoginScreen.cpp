/*
 * Lays out the offline start, login and chooser panels and connects their controls to the
 * components that drive them. BuildLoginScreen creates the manager on an inactive object, lets the
 * three builders make the panels, fills in the remaining references and only then activates the
 * manager. The builders share the LoginScreen being filled, and it carries controls from one step
 * to the next. Areas are written as {min, max} fractions of the parent: the login button's 0.25 to
 * 0.75, inside a panel spanning 0.3 to 0.7, covers 0.4 to 0.6 of the outer width.
 */
#include "signin/LoginScreen.h"

#include "engine/scene/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "signin/SignInWidgets.h"

namespace SignIn {

namespace {
using Engine::SceneObject;
using Engine::UI::TextAnchor;
using namespace Widgets;

// Leaves its controls in `screen` alone; BuildLoginScreen passes them on to the manager
// afterwards.
void BuildOfflineStart(SceneObject& parent, LoginScreen& screen) {
    SceneObject& panel = Panel(parent, "OfflineStartPanel", {{0.3f, 0.2f}, {0.7f, 0.8f}});
    TitlePicture(panel, {{0.08f, 0.7f}, {0.92f, 0.95f}});
    screen.offlineStartPanel = &panel;
    screen.continueButton =
        &Button(panel, "ContinueButton", "Continue", {{0.3f, 0.4f}, {0.7f, 0.58f}}, 44);
    screen.newGameButton =
        &Button(panel, "NewGameButton", "New Game", {{0.3f, 0.12f}, {0.7f, 0.3f}}, 44);
}

// Sets the manager's references itself, because most of these controls are not part of LoginScreen
// and would be out of reach once this returns.
void BuildLoginPanel(SceneObject& parent, LoginScreen& screen, LoginManager& manager) {
    SceneObject& panel = Panel(parent, "LoginPanel", {{0.3f, 0.12f}, {0.7f, 0.88f}});
    TitlePicture(panel, {{0.08f, 0.86f}, {0.92f, 0.98f}});
    Label(panel, "Subtitle", "Sign in to play online", 30, {{0.0f, 0.79f}, {1.0f, 0.86f}}, true,
          TextAnchor::MiddleCenter, MUTED);
    Label(panel, "UsernameLabel", "User name", 28, {{0.1f, 0.72f}, {0.9f, 0.78f}}, true,
          TextAnchor::MiddleLeft, MUTED);
    auto& username = TextEntry(panel, "UsernameInput", "User name", {{0.1f, 0.63f}, {0.9f, 0.72f}},
                               Engine::UI::ContentType::Standard);
    Label(panel, "PasswordLabel", "Password", 28, {{0.1f, 0.55f}, {0.9f, 0.61f}}, true,
          TextAnchor::MiddleLeft, MUTED);
    auto& password = TextEntry(panel, "PasswordInput", "Password", {{0.1f, 0.46f}, {0.9f, 0.55f}},
                               Engine::UI::ContentType::Password);
    auto& remember =
        CheckBox(panel, "RememberMeToggle", "Remember me", {{0.1f, 0.37f}, {0.9f, 0.43f}});
    auto& login = Button(panel, "LoginButton", "Sign in", {{0.25f, 0.22f}, {0.75f, 0.33f}});
    // Not marked for translation, like the notice below: LoginManager fills both with text that
    // has already been through the dictionary.
    auto& message = Label(panel, "LoginMessage", "", 26, {{0.03f, 0.12f}, {0.97f, 0.2f}}, false,
                          TextAnchor::MiddleCenter, WARNING);
    auto& notice = Label(panel, "KeyringNotice", "", 22, {{0.03f, 0.03f}, {0.97f, 0.1f}}, false,
                         TextAnchor::MiddleCenter, MUTED);

    // Return in the password field signs in, as on every login form.
    Engine::Ref<Engine::UI::Button> loginRef(&login);
    password.onEndEdit.AddListener([loginRef](const std::string&) {
        // The key test limits this to edits ended with Return or Enter. SetSigningIn disables the
        // button while a token request runs, so Return cannot send a second one then. Going
        // through onClick gives the same handling as a click.
        if ((Engine::Input::GetKeyDown(Engine::Key::Return) ||
             Engine::Input::GetKeyDown(Engine::Key::KeypadEnter)) &&
            loginRef && loginRef->interactable && loginRef->IsActiveAndEnabled())
            loginRef->onClick.Invoke();
    });

    // The cover takes every click while a sign-in runs.
    auto& cover = Engine::UI::CreateStretchedUIObject("LoginCover", panel);
    // This image is what receives the clicks, since Label turns that off for its text. An alpha of
    // 0.75 leaves the form faintly visible beneath.
    cover.gameObject().AddComponent<Engine::UI::Image>().color = {0.02f, 0.06f, 0.1f, 0.75f};
    Label(cover.gameObject(), "Label", "Signing in\xE2\x80\xA6", 40, {{0, 0.4f}, {1, 0.6f}});
    // Hidden until LoginManager::SetSigningIn shows it. As a child of the login panel it also
    // disappears with that panel.
    cover.gameObject().SetActive(false);

    manager.loginPanel = &panel;
    manager.usernameInput = &username;
    manager.passwordInput = &password;
    manager.rememberMeToggel = &remember;
    manager.loginButton = &login;
    manager.loginMessage = &message;
    manager.keyringNotice = &notice;
    manager.loginCover = &cover.gameObject();
    screen.loginPanel = &panel;
    screen.loginButton = &login;
    // The element type is spelled out because the four pointers have different types, from which
    // the loop could not deduce a common one.
    for (Engine::Component* control : std::initializer_list<Engine::Component*>{
             &username, &password, &remember, &login})
        screen.onlineControls.push_back(&control->gameObject());
}

void BuildChooser(SceneObject& parent, LoginScreen& screen, SceneObject* mainMenuPanel) {
    SceneObject& panel = Panel(parent, "AccountChooserPanel", {{0.28f, 0.18f}, {0.72f, 0.82f}});
    Label(panel, "Title", "Choose your player", 52, {{0.0f, 0.82f}, {1.0f, 0.97f}});
    auto& dropdown = Choice(panel, "AccountDropdown", {{0.1f, 0.64f}, {0.9f, 0.76f}});
    Label(panel, "FirstNameLabel", "First name", 28, {{0.1f, 0.52f}, {0.45f, 0.6f}}, true,
          TextAnchor::MiddleLeft, MUTED);
    auto& first = Label(panel, "FirstNameText", "", 36, {{0.45f, 0.52f}, {0.9f, 0.6f}}, false,
                        TextAnchor::MiddleLeft);
    Label(panel, "LastNameLabel", "Last name", 28, {{0.1f, 0.43f}, {0.45f, 0.51f}}, true,
          TextAnchor::MiddleLeft, MUTED);
    auto& last = Label(panel, "LastNameText", "", 36, {{0.45f, 0.43f}, {0.9f, 0.51f}}, false,
                       TextAnchor::MiddleLeft);
    auto& enter =
        Button(panel, "EnterButton", "Play with this account", {{0.2f, 0.2f}, {0.8f, 0.33f}}, 36);
    auto& message = Label(panel, "AccountMessage", "", 26, {{0.03f, 0.06f}, {0.97f, 0.16f}},
                          false, TextAnchor::MiddleCenter, WARNING);
    panel.SetActive(false);

    // The references are in place before the chooser wakes and wires its button.
    SceneObject& holder = Engine::CreateObject("PlayerIdentifierSelection", &panel);
    // Awake adds its listeners only to controls that are already set. Run too early it would find
    // none, and the enter button would do nothing.
    holder.SetActive(false);
    auto& chooser = holder.AddComponent<PlayerIdentifierSelection>();
    chooser.identifierDropdown = &dropdown;
    chooser.firstNameText = &first;
    chooser.lastNameText = &last;
    chooser.enterButton = &enter;
    chooser.settingsPanel = &panel;
    chooser.mainMenuPanel = mainMenuPanel;
    // busyIndicator stays unset, so a disabled enter button is the only sign of a running fetch
    // here.
    chooser.messageText = &message;
    holder.SetActive(true);
    screen.chooserPanel = &panel;
    screen.chooser = &chooser;
    screen.onlineControls.push_back(&dropdown.gameObject());
    screen.onlineControls.push_back(&enter.gameObject());
}
}  // namespace

// The result holds plain pointers to objects that live in the scene; it owns none of them and is
// of use only while they exist.
LoginScreen BuildLoginScreen(SceneObject& parent, SceneObject* mainMenuPanel) {
    LoginScreen screen;
    auto& managerObject = Engine::CreateObject("LoginManager", &parent);
    managerObject.SetActive(false);
    auto& manager = managerObject.AddComponent<LoginManager>();
    BuildOfflineStart(parent, screen);
    BuildLoginPanel(parent, screen, manager);
    BuildChooser(parent, screen, mainMenuPanel);

    manager.offlineStartPanel = screen.offlineStartPanel;
    manager.continueButton = screen.continueButton;
    manager.newGameButton = screen.newGameButton;
    // The manager and the chooser both call the chooser's panel settingsPanel, so either can open
    // or close the same object.
    manager.settingsPanel = screen.chooserPanel;
    manager.playerIdentifierSelection = screen.chooser;
    manager.mainMenuPanel = mainMenuPanel;
    managerObject.SetActive(true);
    screen.manager = &manager;
    return screen;
}

}  // namespace SignIn
