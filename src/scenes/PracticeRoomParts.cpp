/*
 * Assembles the practice room's screens from kit elements and hands back pointers to the parts the
 * scene wires up afterwards: roots to show, hide or slide, buttons to listen to, pictures and
 * texts to fill. No click listener is added and no game is started here. Fixed wording goes
 * through Caption, which makes it translatable, while texts that change with each question or
 * product start empty. Positions count from the parent's top left, and later siblings are drawn
 * over earlier ones, so the order of the calls matters. The returned pointers own nothing and hold
 * only while the objects under the parent exist.
 */
#include "scenes/PracticeRoomParts.h"

#include <string>
#include <utility>

#include "engine/ui/BestFit.h"
#include "localisation/LocalisedText.h"
#include "scenes/GameDesk.h"
#include "scenes/SceneKit.h"

namespace Launch::Practice {

using namespace Engine;
using namespace Engine::UI;
using namespace Launch::Kit;

namespace {

// The fourth byte is opacity: at 235 of 255 the band lets about 8% of the room through, while
// SHADE at 200 lets about 22% through.
constexpr Color BAND = Color::FromBytes(12, 24, 44, 235);
constexpr Color CARD = Color::FromBytes(250, 247, 240);
constexpr Color DARK = Color::FromBytes(28, 36, 52);
constexpr Color PRICE = Color::FromBytes(190, 52, 40);
constexpr Color SHADE = Color::FromBytes(8, 16, 30, 200);

// A label whose English text is its dictionary key.
Text& Caption(SceneObject& parent, std::string name, std::string key, int size, Color color,
              TextAnchor anchor = TextAnchor::MiddleLeft, bool bold = false) {
    // The key has to be the text before the component is added, since the component is handed
    // nothing else to look up.
    Text& text = AddText(parent, std::move(name), std::move(key), size, color, anchor, bold);
    text.gameObject().AddComponent<LocalisationSimpleTextUI>();
    return text;
}

// Shared by an overlay's Back and the lobby's Leave, so the two ways out stay alike and differ
// only in font size (34 and 40).
ButtonLook SecondaryLook(int fontSize) {
    ButtonLook look;
    look.face = Palette::Secondary;
    look.lip = Palette::SecondaryLip;
    look.fontSize = fontSize;
    return look;
}

// One card of the lobby. Only x varies: 135, 710 and 1285 with a width of 500 leave gaps of 75 and
// a margin of 135 at both ends of the 1920, so a change of W needs new x values from the caller.
Button& Choice(SceneObject& parent, std::string name, float x, const char* picture,
               const char* title, const char* line) {
    constexpr float W = 500.0f, H = 560.0f;
    Image& face = AddImage(parent, std::move(name), "", CARD);
    Place(face.rectTransform(), x, 250.0f, W, H);
    // The button sits on the card itself, not on a face inside it as with AddButton, so its own
    // object carries the choice's name.
    Button& button = face.gameObject().AddComponent<Button>();
    button.targetGraphic = &face;
    button.colors.highlightedColor = Color(1.0f, 0.96f, 0.84f, 1.0f);
    button.colors.pressedColor = Color(0.86f, 0.84f, 0.78f, 1.0f);
    SceneObject& f = face.gameObject();

    Image& band = AddImage(f, "Band", "", Palette::Gold);
    Place(band.rectTransform(), 0.0f, 0.0f, W, 14.0f);
    // Band and picture stay out of raycasts, leaving a press on them to the card's face.
    band.raycastTarget = false;
    Image& art = AddImage(f, "Picture", picture);
    Place(art.rectTransform(), 90.0f, 44.0f, 320.0f, 250.0f);
    art.preserveAspect = true;
    art.raycastTarget = false;
    Text& heading = Caption(f, "Name", title, 46, DARK, TextAnchor::MiddleCenter, true);
    Place(heading.rectTransform(), 20.0f, 312.0f, W - 40.0f, 70.0f);
    Text& what = Caption(f, "Line", line, 28, DARK, TextAnchor::UpperCenter);
    Place(what.rectTransform(), 36.0f, 392.0f, W - 72.0f, 140.0f);
    return button;
}

}  // namespace

// The overlay comes back active; the caller hides it until its minigame is opened. A name of "Pay"
// gives "PayOverlay" and "PayEndButton".
Overlay BuildOverlay(SceneObject& parent, const std::string& name, const std::string& heading,
                     const std::string& help) {
    Overlay overlay;
    RectTransform& root = AddElement(parent, name + "Overlay");
    Stretch(root);
    overlay.root = &root.gameObject();

    Image& band = AddImage(root.gameObject(), "Band", "", BAND);
    Place(band.rectTransform(), 0.0f, 0.0f, 1920.0f, 118.0f);
    band.raycastTarget = false;
    Text& title = Caption(band.gameObject(), "Heading", heading, 48, Palette::Gold,
                          TextAnchor::MiddleLeft, true);
    Place(title.rectTransform(), 40.0f, 6.0f, 1300.0f, 64.0f);
    Text& line = Caption(band.gameObject(), "Help", help, 28, Palette::Text);
    // Heading and help end at 1340 and 1440, short of the end button at 1620, which leaves room
    // for longer translations.
    Place(line.rectTransform(), 40.0f, 68.0f, 1400.0f, 42.0f);

    ButtonParts end =
        AddButton(band.gameObject(), name + "EndButton", "Back", nullptr, SecondaryLook(34));
    // The whole button is placed by its rect, because the Button component lies on the face inside
    // it.
    Place(end.rect, 1620.0f, 18.0f, 260.0f, 84.0f);
    end.label.gameObject().AddComponent<LocalisationSimpleTextUI>();
    overlay.endButton = &end.button;
    return overlay;
}

// Mirrors the product card: 1370 + 520 = 1890 leaves the same 30 units at the right that the card
// has at the left, and both start at 136, below the overlay's 118 high band.
QuestionnaireManager& BuildQuestionnaire(SceneObject& parent) {
    Image& panel = AddImage(parent, "Questionnaire", "", SHADE);
    Place(panel.rectTransform(), 1370.0f, 136.0f, 520.0f, 496.0f);
    panel.raycastTarget = false;
    SceneObject& p = panel.gameObject();
    auto& questionnaire = p.AddComponent<QuestionnaireManager>();
    // Answers lie on the panel's navy until they are picked; the judged colours are the
    // questionnaire's own bright yellow, green and red.
    questionnaire.normalColor = Palette::Secondary;

    Text& question = AddText(p, "Question", "", 32, Palette::Text, TextAnchor::MiddleLeft, true);
    Place(question.rectTransform(), 22.0f, 10.0f, 476.0f, 96.0f);
    // A question of any language in its box: a long one takes a smaller font.
    question.gameObject().AddComponent<BestFit>();
    questionnaire.questionText = &question;
    Text& hint =
        Caption(p, "Hint", "Tap an answer, then tap it again to confirm.", 22, Palette::Muted);
    Place(hint.rectTransform(), 22.0f, 106.0f, 476.0f, 40.0f);

    ButtonLook look;
    look.face = Color::White();
    look.lip = Color::FromBytes(20, 30, 48);
    look.fontSize = 40;
    for (int i = 0; i < 4; ++i) {
        ButtonParts answer = AddButton(p, "AnswerButton" + std::to_string(i), "", nullptr, look);
        // Rows are 84 apart and 72 high, a gap of 12. The last starts at 156 + 3 * 84 = 408 and
        // ends at 480, inside the panel's 496; a fifth would not fit.
        Place(answer.rect, 22.0f, 156.0f + static_cast<float>(i) * 84.0f, 476.0f, 72.0f);
        // Button and label are appended together, so one index means the same answer in both
        // lists.
        questionnaire.answerButtons.emplace_back(&answer.button);
        questionnaire.answerTexts.emplace_back(&answer.label);
    }
    return questionnaire;
}

// Both cards of the room are built at this same spot and differ in name and task line; the panel
// of the running minigame decides which one slides in.
ProductCard BuildProductCard(SceneObject& parent, const std::string& name,
                             const std::string& task) {
    ProductCard card;
    Image& frame = AddImage(parent, name, "", CARD);
    Place(frame.rectTransform(), 30.0f, 136.0f, 520.0f, 496.0f);
    frame.raycastTarget = false;
    SceneObject& f = frame.gameObject();
    card.root = &f;

    Image& band = AddImage(f, "Band", "", BAND);
    Place(band.rectTransform(), 0.0f, 0.0f, 520.0f, 60.0f);
    band.raycastTarget = false;
    Text& taskLine =
        Caption(band.gameObject(), "Task", task, 30, Palette::Gold, TextAnchor::MiddleCenter, true);
    Stretch(taskLine.rectTransform());
    card.task = &taskLine;

    Image& picture = AddImage(f, "Picture", "");
    Place(picture.rectTransform(), 140.0f, 74.0f, 240.0f, 240.0f);
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    card.picture = &picture;
    // Name and price have no dictionary key, so they are plain texts without the localisation
    // component.
    Text& title = AddText(f, "Name", "", 42, DARK, TextAnchor::MiddleCenter, true);
    Place(title.rectTransform(), 20.0f, 318.0f, 480.0f, 64.0f);
    card.name = &title;
    Text& price = AddText(f, "Price", "", 72, PRICE, TextAnchor::MiddleCenter, true);
    Place(price.rectTransform(), 20.0f, 386.0f, 480.0f, 96.0f);
    card.price = &price;
    return card;
}

// Stands on the questionnaire's side of the room, which is free because the paying game does not
// bring the questionnaire in.
Button& BuildPayButton(SceneObject& parent) {
    return AddPayButton(parent, "PayProductButton", 1460.0f, 300.0f);
}

Lobby BuildLobby(SceneObject& parent) {
    Lobby lobby;
    Image& shade = AddImage(parent, "PracticeLobby", "bg_menu");
    Stretch(shade.rectTransform());
    SceneObject& root = shade.gameObject();
    lobby.root = &root;
    constexpr Color VEIL = Color::FromBytes(8, 18, 34, 150);
    // Added right after the root's picture and before the captions and cards, so it darkens the
    // picture alone.
    Image& veil = AddImage(root, "Veil", "", VEIL);
    Stretch(veil.rectTransform());
    veil.raycastTarget = false;
    // In a window of other proportions the lobby goes on around the room, plain in the
    // colour its picture has at the edges once veiled (the picture's notes reach its edges
    // and would be drawn out into streaks).
    Desk::AddSurround(root, "", true, Color::FromBytes(11, 30, 52));
    // AddSurround leaves its object switched off. Here nothing toggles it later: it stays on and
    // comes and goes with the lobby's root.
    root.Find("Surround")->SetActive(true);

    Text& title =
        Caption(root, "Title", "Practice room", 84, Palette::Text, TextAnchor::MiddleCenter, true);
    Place(title.rectTransform(), 0.0f, 50.0f, 1920.0f, 110.0f);
    Text& tagline =
        Caption(root, "Tagline", "Practise with money of its own. Your month stays as it is.", 32,
                Palette::Muted, TextAnchor::MiddleCenter);
    Place(tagline.rectTransform(), 0.0f, 164.0f, 1920.0f, 56.0f);

    lobby.countAmount = &Choice(root, "CountAmountChoice", 135.0f, "money_2000", "Count the money",
                                "Read what lies on the tray and pick the right amount.");
    lobby.countChange = &Choice(root, "CountChangeChoice", 710.0f, "money_200", "Give change",
                                "Work out the change a customer is due.");
    lobby.pay = &Choice(root, "PayChoice", 1285.0f, "product_backpack", "Pay the price",
                        "Drag notes and coins to pay a price exactly.");

    ButtonParts leave = AddButton(root, "LeavePracticeButton", "Leave", nullptr, SecondaryLook(40));
    Place(leave.rect, 760.0f, 880.0f, 400.0f, 100.0f);
    leave.label.gameObject().AddComponent<LocalisationSimpleTextUI>();
    lobby.leave = &leave.button;
    return lobby;
}

}  // namespace Launch::Practice
