// The practice room scene: the cash area in the middle of one canvas, the minigames' screens
// around it (sliding panels opened by the scene's own panel manager), the lobby over them,
// and the popups over everything.
#include "cash/CashSceneKit.h"
#include "cash/MoneyPieceManager.h"
#include "cash/Wallet.h"
#include "minigames/CountAmountMinigame.h"
#include "minigames/CountChangeMinigame.h"
#include "minigames/PayForProductMinigame.h"
#include "money/MoneyManagerComponent.h"
#include "popup/PopupKit.h"
#include "scenes/GameDesk.h"
#include "scenes/GameLayoutReport.h"
#include "scenes/MainMenuGame.h"
#include "scenes/CalculatorWindow.h"
#include "scenes/PracticeRoom.h"
#include "scenes/PracticeRoomParts.h"
#include "scenes/RunServices.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "screen_flow/PanelManager.h"

namespace Launch {

using namespace Engine;
using namespace Engine::UI;
using Valdrin::General::PanelTag;

namespace Practice {

namespace {

std::string& Destination() {
    static std::string scene = MAIN_MENU_SCENE;
    return scene;
}

bool& MenuReturn() {
    static bool pending = false;
    return pending;
}

// Shows the lobby again once a minigame's end button has ended it.
template <typename G>
void ReturnToLobbyAfter(G& minigame, SceneObject& lobby) {
    Ref<SceneObject> lobbyRef(&lobby);
    minigame.OnEnded.AddListener([lobbyRef] {
        if (SceneObject* l = lobbyRef.Get())
            l->SetActive(true);
    });
}

// A choice of the lobby: the lobby goes, the table is cleared and the minigame starts.
template <typename G>
void Opens(Button& choice, G& minigame, SceneObject& lobby, Money::MoneyPieceManager& pieces,
           GameAssets& assets) {
    Ref<G> game(&minigame);
    Ref<SceneObject> lobbyRef(&lobby);
    Ref<Money::MoneyPieceManager> piecesRef(&pieces);
    choice.onClick.AddListener([game, lobbyRef, piecesRef, &assets] {
        assets.Play("sfx_click");
        G* g = game.Get();
        if (g == nullptr || g->IsStarting())
            return;
        if (SceneObject* l = lobbyRef.Get())
            l->SetActive(false);
        // The last game's money goes before the screens slide, not hanging where it lay.
        if (auto* p = piecesRef.Get())
            p->HideAllMoney();
        g->StartGame();
    });
}

}  // namespace

void Open(const std::string& returnScene) {
    Destination() = returnScene;
    MenuReturn() = false;
    Kit::ChangeScene(PRACTICE_SCENE);
}

const std::string& ReturnScene() {
    return Destination();
}

bool TakeMenuReturn() {
    const bool pending = MenuReturn();
    MenuReturn() = false;
    return pending;
}

}  // namespace Practice

void BuildPracticeRoomScene(Scene& scene, GameAssets& assets,
                            const std::optional<Corvex::Settings::AppSettings>& settings) {
    EnsureRunObjects(scene, settings);
    Kit::EnsureEventSystem(scene);
    scene.CreateObject("MoneyManager").AddComponent<Money::MoneyManagerComponent>();

    Canvas& canvas = Kit::MakeCanvas(scene, "PracticeCanvas");
    // The room is laid out for 1920x1080 and seen whole in any window, centred: a window of
    // other proportions sees the shop go on around it (below).
    canvas.keepReferenceSize = true;
    SceneObject& root = canvas.gameObject();
    Image& backdrop = Kit::AddImage(root, "Backdrop", "background_shop");
    Kit::Stretch(backdrop.rectTransform());
    backdrop.raycastTarget = false;

    const Money::CashArea cash = Money::BuildCashArea(canvas);
    QuestionnaireManager& questionnaire = Practice::BuildQuestionnaire(root);
    const Practice::ProductCard changeCard =
        Practice::BuildProductCard(root, "ChangeProductCard", "Work out the change");
    const Practice::ProductCard payCard =
        Practice::BuildProductCard(root, "PayProductCard", "Pay for this item");
    Button& payButton = Practice::BuildPayButton(root);
    payButton.gameObject().SetActive(false);

    // Everything comes in from off the canvas: the cash from below, the cards from the left,
    // the questions and the pay button from the right.
    PanelController& cashPanel = Desk::SlidingPanel(*cash.root, {0.0f, -1100.0f});
    PanelController& questionPanel = Desk::SlidingPanel(questionnaire.gameObject(), {700.0f, 0.0f});
    PanelController& changePanel = Desk::SlidingPanel(*changeCard.root, {-700.0f, 0.0f});
    PanelController& payPanel = Desk::SlidingPanel(*payCard.root, {-700.0f, 0.0f});
    PanelController& payButtonPanel = Desk::SlidingPanel(payButton.gameObject(), {700.0f, 0.0f});
    // The counting games need no wallet: it goes down off the canvas for them. (A plain
    // controller: a canvas of its own would draw the wallet over the pieces lying on it.)
    RectTransform& walletRect = *cash.wallet->gameObject().GetComponent<RectTransform>();
    PanelController& walletPanel = cash.wallet->gameObject().AddComponent<PanelController>();
    const Vector2 walletAt = walletRect.AnchoredPosition();
    walletPanel.panels.push_back(
        {&walletRect, {walletAt.x, walletAt.y, 0.0f}, {walletAt.x, walletAt.y - 700.0f, 0.0f}});

    SceneObject& flow = scene.CreateObject("PracticeFlow");
    flow.SetActive(false);
    auto& panels = flow.AddComponent<Valdrin::General::PanelManager>();
    panels.panels = {
        {PanelTag::COUNT_MINIGAME, {&cashPanel, &questionPanel}},
        {PanelTag::COUNT_CHANGE_MINIGAME, {&cashPanel, &changePanel, &questionPanel}},
        {PanelTag::PAY_MINIGAME, {&cashPanel, &walletPanel, &payPanel, &payButtonPanel}},
    };

    const auto products = std::make_shared<Valdrin::General::ProductList>(
        Valdrin::General::ProductList::LoadFromResources());

    const Practice::Overlay countOverlay = Practice::BuildOverlay(
        root, "CountAmount", "Count the money",
        "How much lies on the tray? Tap an answer, tap it again to confirm.");
    auto& countAmount = flow.AddComponent<CountAmountMinigame>();
    countAmount.minigameCanvas = countOverlay.root;
    countAmount.endGameButton = countOverlay.endButton;

    const Practice::Overlay changeOverlay = Practice::BuildOverlay(
        root, "CountChange", "Give change",
        "The customer hands over what lies on the tray. What is the change?");
    auto& countChange = flow.AddComponent<CountChangeMinigame>();
    countChange.minigameCanvas = changeOverlay.root;
    countChange.endGameButton = changeOverlay.endButton;
    countChange.productList = *products;
    countChange.productImage = changeCard.picture;
    countChange.costText = changeCard.price;
    countChange.productTitleText = changeCard.name;

    const Practice::Overlay payOverlay = Practice::BuildOverlay(
        root, "Pay", "Pay the price",
        "Drag notes and coins from the wallet onto the tray, then press pay.");
    auto& pay = flow.AddComponent<PayForProductMinigame>();
    pay.minigameCanvas = payOverlay.root;
    pay.endGameButton = payOverlay.endButton;
    pay.productList = *products;
    pay.productImage = payCard.picture;
    pay.titleText = payCard.task;
    pay.costText = payCard.price;
    pay.productTitleText = payCard.name;
    pay.moneyDropZone = cash.dropZone;
    pay.tryPayingButton = &payButton;

    for (SceneObject* overlay : {countOverlay.root, changeOverlay.root, payOverlay.root})
        overlay->SetActive(false);

    // The shop beyond the room's own area, over what waits off it to slide in; the lobby,
    // which comes after it, has its own around it.
    Desk::AddSurround(root, "background_shop", true);
    root.Find("Surround")->SetActive(true);

    const Practice::Lobby lobby = Practice::BuildLobby(root);
    Practice::Opens(*lobby.countAmount, countAmount, *lobby.root, *cash.manager, assets);
    Practice::Opens(*lobby.countChange, countChange, *lobby.root, *cash.manager, assets);
    Practice::Opens(*lobby.pay, pay, *lobby.root, *cash.manager, assets);
    Practice::ReturnToLobbyAfter(countAmount, *lobby.root);
    Practice::ReturnToLobbyAfter(countChange, *lobby.root);
    Practice::ReturnToLobbyAfter(pay, *lobby.root);
    lobby.leave->onClick.AddListener([&assets] {
        assets.Play("sfx_click");
        const std::string destination = Practice::ReturnScene();
        Practice::MenuReturn() = destination == MAIN_MENU_SCENE;
        Kit::ChangeScene(destination);
    });
    flow.SetActive(true);

    // A calculator to check an amount or the change with.
    BuildCalculatorCorner(scene, {&countAmount, &countChange, &pay});

    Canvas& popupCanvas = Kit::MakeCanvas(scene, "PopupCanvas", 500);
    Popup::BuildPopupLayer(popupCanvas.gameObject());

    // Where to press, and what is asked, for tools that play the room with a real mouse.
    auto& places = popupCanvas.gameObject().AddComponent<GameLayoutReporter>();
    // A kit button's click lands on its face; the tools know it by its whole object's name.
    const auto whole = [](Button& button) { return button.gameObject().Parent(); };
    places.watched = {&lobby.countAmount->gameObject(), &lobby.countChange->gameObject(),
                      &lobby.pay->gameObject(),         whole(*lobby.leave),
                      whole(*countOverlay.endButton),   whole(*changeOverlay.endButton),
                      whole(*payOverlay.endButton),     &payButton.gameObject(),
                      &cash.dropZone->gameObject()};
    for (const auto& answer : questionnaire.answerButtons)
        places.watched.emplace_back(whole(*answer));
    auto& asked = popupCanvas.gameObject().AddComponent<Practice::PracticeReporter>();
    asked.questionnaire = &questionnaire;
    asked.pay = &pay;
}

}  // namespace Launch
