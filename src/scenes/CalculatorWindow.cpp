/*
 * Builds the calculator's window in code and wires its keys, its openers and the notes that
 * receive results. BuildCalculatorWindow makes the closed window with one button per entry of the
 * key table. AddCalculatorOpener then ties a scene button and a note to that window's calculator.
 * BuildCalculatorCorner does both for a scene and also has the minigames' events wipe the note.
 * Listeners hold Ref handles and check them at each call, so one that fires after its target is
 * gone does nothing.
 */
#include "scenes/CalculatorWindow.h"

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "localisation/LocalisationManager.h"
#include "localisation/LocalisedText.h"
#include "minigames/Minigame.h"
#include "props/ButtonSetup.h"
#include "props/Calculator.h"
#include "props/CalculatorDemo.h"
#include "props/CalculatorKeys.h"
#include "props/DragTitleBar.h"
#include "scenes/SceneKit.h"

namespace Launch {

using namespace Engine;
using namespace Engine::UI;
using namespace Launch::Kit;

namespace {

constexpr float WIDTH = 440.0f, HEIGHT = 660.0f;
// Under the popups' 500, while the calculator window itself sits above them at 600.
constexpr int CORNER_SORTING_ORDER = 490;
constexpr float BAR = 60.0f;
constexpr float MARGIN = 20.0f;
constexpr float DISPLAY_TOP = BAR + 16.0f, DISPLAY_HEIGHT = 104.0f;
// The layout stacks downwards: the display starts at 60 + 16 = 76 and ends at 180, and the keys
// start at 198.
constexpr float KEYS_TOP = DISPLAY_TOP + DISPLAY_HEIGHT + 18.0f;
constexpr float KEY_GAP = 8.0f;

constexpr Color BODY = Color::FromBytes(38, 50, 56);
constexpr Color TITLE_BAR = Color::FromBytes(34, 88, 150);
constexpr Color LCD = Color::FromBytes(197, 225, 165);
constexpr Color LCD_INK = Color::FromBytes(33, 52, 20);
constexpr Color SHADOW = Color::FromBytes(0, 0, 0, 90);
constexpr Color NOTE_INK = Color::FromBytes(26, 35, 126);

struct KeyLook {
    Color face, lip, ink;
};

// The order of the tests matters. Names come first, so OK, equals, C and CE keep their colours
// wherever they stand in the grid; then row 0 is memory even from column 3 on, and only the
// remaining keys are split into operators and digits.
KeyLook LookOf(const CalculatorKey& key) {
    const KeyLook digit{Color::FromBytes(236, 239, 241), Color::FromBytes(144, 164, 174),
                        Color::FromBytes(33, 33, 33)};
    const KeyLook op{Color::FromBytes(251, 140, 0), Color::FromBytes(176, 88, 0), Palette::Text};
    const KeyLook memory{Color::FromBytes(96, 125, 139), Color::FromBytes(55, 71, 79),
                         Palette::Text};
    const KeyLook clear{Color::FromBytes(211, 68, 56), Color::FromBytes(140, 36, 28),
                        Palette::Text};
    const KeyLook go{Palette::Button, Palette::ButtonLip, Palette::Text};
    if (key.name == "KeyOK" || key.name == "KeyEquals")
        return go;
    if (key.name == "KeyC" || key.name == "KeyCE")
        return clear;
    if (key.row == 0)
        return memory;
    if (key.column >= 3)
        return op;
    return digit;
}

void AddKey(SceneObject& holder, const CalculatorKey& key, Calculator& calc) {
    // The grid divides the area inside the margins: 440 - 40 = 400 units across and 660 - 198 - 20
    // = 442 down, so a change to the table's column or row count resizes the keys to fit.
    const float cellW = (WIDTH - 2 * MARGIN) / float(CALCULATOR_COLUMNS);
    const float cellH = (HEIGHT - KEYS_TOP - MARGIN) / float(CALCULATOR_ROWS);
    const KeyLook look = LookOf(key);
    // The button's own object is the holder's child the calculator looks at for keys.
    Image& lip = AddImage(holder, key.name, "", look.lip);
    // Each key is inset by 4 on every side of its cell, which leaves 8 between neighbours. A key
    // spanning two columns also covers the gap between them, being two cells wide less 8.
    Place(lip.rectTransform(), float(key.column) * cellW + KEY_GAP / 2,
          float(key.row) * cellH + KEY_GAP / 2, cellW * float(key.columnSpan) - KEY_GAP,
          cellH - KEY_GAP);
    Image& face = AddImage(lip.gameObject(), "Face", "", look.face);
    // The face stops 6 units above the bottom, so the darker lip shows there as the key's edge.
    Stretch(face.rectTransform()).SetOffsetMin({0.0f, 6.0f});
    // The lip's object carries the Button, so the face must not take the click.
    face.raycastTarget = false;
    Button& button = lip.gameObject().AddComponent<Button>();
    // The highlight and pressed tints apply to the face alone; the lip keeps its colour. A factor
    // above 1 brightens and one below 1 darkens.
    button.targetGraphic = &face;
    button.colors.highlightedColor = Color(1.08f, 1.08f, 1.08f, 1.0f);
    button.colors.pressedColor = Color(0.8f, 0.8f, 0.8f, 1.0f);
    ButtonSetup& setup = lip.gameObject().AddComponent<ButtonSetup>();
    // Only OK is translated. The label below reuses this text, so the setup and the visible key
    // agree.
    setup.buttonText =
        key.name == "KeyOK" ? Corvex::Localisation::LocalisationManager::T("OK") : key.label;
    setup.keycode = key.keycode;
    setup.otherKeys = key.otherKeys;
    setup.characters = key.characters;
    Text& label = AddText(lip.gameObject(), "Text", setup.buttonText, key.row == 0 ? 28 : 36,
                          look.ink, TextAnchor::MiddleCenter, true);
    Stretch(label.rectTransform()).SetOffsetMin({0.0f, 6.0f});
    Ref<Calculator> target(calc);
    // The action is copied so that the listener does not depend on the table entry after this
    // function returns.
    auto press = key.press;
    button.onClick.AddListener([target, press] {
        if (Calculator* c = target.Get())
            press(*c);
    });
}

}  // namespace

CalculatorWindow BuildCalculatorWindow(Scene& scene) {
    Canvas& canvas = MakeCanvas(scene, "CalculatorCanvas", CALCULATOR_SORTING_ORDER);
    SceneObject& root = canvas.gameObject();

    // Closed while it is built: the calculator wakes when it is first opened.
    Image& body = AddImage(root, "Calculator", "", BODY);
    // Where it covers no button of the places: between the calendar's middle and the budget
    // panel, between the tray and the pay button at the door.
    Place(body.rectTransform(), 980.0f, 150.0f, WIDTH, HEIGHT);
    SceneObject& window = body.gameObject();
    window.SetActive(false);
    Image& shadow = AddImage(window, "Shadow", "", SHADOW);
    Place(shadow.rectTransform(), 10.0f, 14.0f, WIDTH, HEIGHT);
    shadow.raycastTarget = false;
    // The shadow is a child so that it moves and closes with the window, but a child is drawn over
    // its parent's own image. The Body image added next covers it again, leaving only the strip
    // that sticks out 10 to the right and 14 below.
    shadow.gameObject().SetAsFirstSibling();
    Image& face = AddImage(window, "Body", "", BODY);
    Stretch(face.rectTransform());

    Image& bar = AddImage(window, "TitleBar", "", TITLE_BAR);
    Place(bar.rectTransform(), 0.0f, 0.0f, WIDTH, BAR);
    Text& title = AddText(bar.gameObject(), "Title", "Calculator", 30, Palette::Text,
                          TextAnchor::MiddleLeft, true);
    Place(title.rectTransform(), 20.0f, 0.0f, WIDTH - 100.0f, BAR);
    title.gameObject().AddComponent<LocalisationSimpleTextUI>();
    // The bar is what the player grabs, but the whole window is what moves.
    bar.gameObject().AddComponent<DragTitleBar>().dragContent = &window;
    Ref<SceneObject> windowRef(window);
    ButtonLook closeLook;
    closeLook.face = Color::FromBytes(211, 68, 56);
    closeLook.lip = Color::FromBytes(140, 36, 28);
    closeLook.fontSize = 34;
    ButtonParts close = AddButton(
        bar.gameObject(), "CloseButton", "\u00D7",
        [windowRef] {
            if (SceneObject* w = windowRef.Get())
                w->SetActive(false);
        },
        closeLook);
    // Runs from 378 to 430, leaving 10 to the window's edge; the title ends at 360, so the two do
    // not overlap.
    Place(close.rect, WIDTH - 62.0f, 8.0f, 52.0f, 44.0f);

    Image& lcd = AddImage(window, "Display", "", LCD);
    Place(lcd.rectTransform(), MARGIN, DISPLAY_TOP, WIDTH - 2 * MARGIN, DISPLAY_HEIGHT);
    lcd.raycastTarget = false;
    Text& output =
        AddText(lcd.gameObject(), "Output", "0", 64, LCD_INK, TextAnchor::MiddleRight, true);
    // The text area is 400 - 66 = 334 wide and ends at 384, which keeps right-aligned digits 16
    // from the display's edge.
    Place(output.rectTransform(), 50.0f, 8.0f, WIDTH - 2 * MARGIN - 66.0f, DISPLAY_HEIGHT - 16.0f);
    // A long number stays on one line instead of breaking onto a second.
    output.wrap = false;
    Text& memory =
        AddText(lcd.gameObject(), "Memory", "", 26, LCD_INK, TextAnchor::UpperLeft, true);
    Place(memory.rectTransform(), 12.0f, 8.0f, 40.0f, 36.0f);

    RectTransform& holderRect = AddElement(window, "Buttons");
    Place(holderRect, MARGIN, KEYS_TOP, WIDTH - 2 * MARGIN, HEIGHT - KEYS_TOP - MARGIN);
    SceneObject& holder = holderRect.gameObject();

    // Added while the window is inactive, so the texts, the holder and all the keys are in place
    // by the time the calculator wakes. In an active window it could wake before it had any keys.
    Calculator& calc = window.AddComponent<Calculator>();
    calc.outputText = &output;
    calc.memoryText = &memory;
    calc.buttonHolder = &holder;
    for (const CalculatorKey& key : CalculatorKeyTable()) AddKey(holder, key, calc);
    return {&window, &calc};
}

// The button object needs its Button component before this call, since the click is wired only if
// one is found. The opener is added and returned either way. Without a noteObject the result still
// has its text to go to, but nothing is made visible here.
CalculatorDemo& AddCalculatorOpener(SceneObject& button, const CalculatorWindow& window, Text& note,
                                    SceneObject* noteObject) {
    CalculatorDemo& opener = button.AddComponent<CalculatorDemo>();
    opener.calc = window.calculator;
    opener.numberText = &note;
    if (noteObject != nullptr) {
        Ref<SceneObject> shown(*noteObject);
        // Runs on each result, so a note that was hidden after an earlier question appears again.
        opener.onResult.AddListener([shown](const std::string& text) {
            if (SceneObject* n = shown.Get()) {
                n->SetActive(true);
                // For tools that drive the game and read what it shows.
                LogInfo("Note " + n->Name() + " shows " + text);
            }
        });
    }
    if (auto* b = button.GetComponent<Button>()) {
        Ref<CalculatorDemo> self(opener);
        b->onClick.AddListener([self] {
            if (CalculatorDemo* o = self.Get())
                o->OnCalcButtonPressed();
        });
    }
    return opener;
}

CalculatorWindow BuildCalculatorCorner(Scene& scene, const std::vector<Minigame*>& minigames) {
    const CalculatorWindow window = BuildCalculatorWindow(scene);
    // Below the popups: what a popup asks is answered first, also with the keyboard pointer.
    Canvas& canvas = MakeCanvas(scene, "CalculatorCornerCanvas", CORNER_SORTING_ORDER);
    // Where the practice room is, whatever the window's proportions.
    canvas.keepReferenceSize = true;
    SceneObject& root = canvas.gameObject();
    // In the top band, left of the minigames' end button, with its note beside it.
    Image& prop = AddImage(root, "CornerCalculator", "desk_calculator");
    // The calculator spans 1524 to 1600 and the note 1396 to 1508, so 16 units separate them.
    Place(prop.rectTransform(), 1524.0f, 12.0f, 76.0f, 95.0f);
    Button& button = prop.gameObject().AddComponent<Button>();
    button.colors.highlightedColor = Color(1.12f, 1.12f, 1.12f, 1.0f);
    button.colors.pressedColor = Color(0.85f, 0.85f, 0.85f, 1.0f);

    Image& paper = AddImage(root, "CornerNote", "sticky_note");
    Place(paper.rectTransform(), 1396.0f, 6.0f, 112.0f, 112.0f);
    // The note is for reading only and lets clicks through.
    paper.raycastTarget = false;
    Text& text =
        AddText(paper.gameObject(), "Text", "", 30, NOTE_INK, TextAnchor::MiddleCenter, true);
    Place(text.rectTransform(), 8.0f, 18.0f, 92.0f, 80.0f);
    text.wrap = false;
    // Hidden until the first result; the opener's listener shows it.
    paper.gameObject().SetActive(false);
    // Must follow the AddComponent<Button> above, or the click would not be connected.
    AddCalculatorOpener(prop.gameObject(), window, text, &paper.gameObject());
    Ref<SceneObject> noteRef(paper.gameObject());
    Ref<Text> textRef(text);
    // Copied into every minigame's events and run long after this function has returned, so it
    // captures the handles by value. The text is cleared as well as hidden, so an old result
    // cannot reappear with the paper.
    const auto wipe = [noteRef, textRef] {
        if (Text* t = textRef.Get())
            t->text.clear();
        if (SceneObject* n = noteRef.Get())
            n->SetActive(false);
    };
    // Each pointer is used unchecked and must not be null. With an empty list nothing here wipes
    // the note, and it stays until the next result replaces it.
    for (Minigame* minigame : minigames) {
        minigame->OnNewQuestion.AddListener(wipe);
        minigame->OnEnded.AddListener(wipe);
    }
    return window;
}

}  // namespace Launch
