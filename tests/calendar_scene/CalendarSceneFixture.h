#pragma once
// The calendar screen in a headless world at a fixed step of 1/64 s (so that a day's glide of
// 0.5 s is exactly 32 frames): the engine object with offline settings, an event system and
// a canvas, the money manager that pays the salary, the popup layer, a bare payment event
// manager and the calendar screen itself. The player, the current save and the data folder
// start fresh for every test.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppEngine.h"
#include "calendar_scene/CalendarManager.h"
#include "calendar_scene/CalendarScreen.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/Camera.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "localisation/LocalisationManager.h"
#include "money/MoneyManagerComponent.h"
#include "payment_flow/PaymentEventManager.h"
#include "player/Player.h"
#include "popup/PopupKit.h"
#include "popup/PopupManager.h"
#include "rest/CalendarPositionSource.h"
#include "save/SaveManager.h"
#include "screen_flow/CameraMovementManager.h"
#include "screen_flow/PanelManager.h"
#include "screen_flow/ScreenFlowKit.h"
#include "screen_flow/TransitionManager.h"
#include "support/TempDir.h"

namespace CalendarTest {

inline constexpr float STEP = 1.0f / 64.0f;
inline constexpr int FRAMES_PER_DAY = 32;

// A library of one optional and, when asked, one obligatory event.
inline PaymentEvents::PaymentEvent MakeEvent(PaymentEvents::Type type, bool optional,
                                             std::string icon, std::int32_t cost = 2350) {
    PaymentEvents::PaymentEvent e;
    e.Type = type;
    e.Name = PaymentEvents::TypeName(type);
    e.Description = "Description of " + e.Name;
    e.CalendarIcon = std::move(icon);
    e.IconColor = {0.2f, 0.4f, 0.6f, 1.0f};
    e.AverageCostInCents = cost;
    e.IsEventOptional = optional;
    e.panelTag = optional ? Valdrin::General::PanelTag::PAY_OPTIONAL_EVENT_MINIGAME
                          : Valdrin::General::PanelTag::PAY_BILLS_MINIGAME;
    return e;
}

// A month of `days` days beginning on `firstDayName`, with events on the given indexes.
inline Calendar::Month MakeMonth(int days, const std::string& dayBefore, std::int32_t monthCount,
                                 std::vector<std::pair<int, PaymentEvents::Type>> events) {
    Calendar::MonthGenerator generator(PaymentEvents::Event_Library{}, 1);
    Calendar::Day before{dayBefore, 30, PaymentEvents::Type::NO_EVENT};
    Calendar::Month month = generator.GenerateMonth(days, before, monthCount);
    for (auto [index, type] : events)
        month.Days[static_cast<std::size_t>(index)].PaymentEventType = type;
    return month;
}

class CalendarSceneTest : public testing::Test {
protected:
    CalendarSceneTest() {
        Engine::Files::SetDataDir(temp_.Path());
        Engine::SettingsStore::OpenShared(temp_ / "settings.json");
        Engine::Resources::SetRoot(EB_ASSETS_DIR);
        Corvex::Localisation::LocalisationManager::ResetForTests();
        Player::ResetForTests();
        SaveManager::Save.reset();
        CalendarPositionSource::Unregister();
    }
    ~CalendarSceneTest() override {
        CalendarPositionSource::Unregister();
        SaveManager::Save.reset();
        Player::ResetForTests();
        Corvex::Localisation::LocalisationManager::ResetForTests();
    }

    // Builds the scene as the game's would be built and runs its first frame.
    void BuildScene(PaymentEvents::Event_Library library) {
        driver_.RegisterScene("Calendar", [this, library](Engine::Scene& scene) {
            auto& engine =
                Engine::CreateObject("AppEngine").AddComponent<Corvex::Framework::AppEngine>();
            Corvex::Settings::AppSettings settings;
            settings.OfflineVersion = true;
            engine.appSettings = settings;
            Engine::CreateObject("EventSystem").AddComponent<Engine::UI::EventSystem>();
            Engine::CreateObject("MoneyManager").AddComponent<Money::MoneyManagerComponent>();
            payments_ = &Engine::CreateObject("PaymentEventManager")
                             .AddComponent<PaymentEvents::PaymentEventManager>();

            auto& canvasObject = Engine::CreateObject("Canvas");
            canvasObject.AddComponent<Engine::UI::RectTransform>();
            canvasObject.AddComponent<Engine::UI::Canvas>();
            screen_ = Calendar::BuildCalendarScreen(canvasObject, library);
            popups_ = Popup::BuildPopupLayer(canvasObject);
            if (withTransitions_)
                BuildTransitions(scene);
        });
        ASSERT_TRUE(driver_.LoadSceneNow("Calendar"));
        driver_.AdvanceFrame();
    }

    // The camera with its three places (4 s a move), the screen fade, screens without panels
    // and the transition manager that chains them, as the game scene has them.
    void BuildTransitions(Engine::Scene& scene) {
        using namespace Valdrin::General;
        auto place = [](const char* name, Engine::Vector3 position) -> Engine::SceneObject& {
            auto& object = Engine::CreateObject(name);
            object.transform().localPosition = position;
            return object;
        };
        auto& cameraObject = Engine::CreateObject("Main Camera");
        cameraObject.SetTag(Engine::Camera::MAIN_CAMERA_TAG);
        cameraObject.transform().localPosition = {0.0f, 1.0f, -5.0f};
        camera_ = &cameraObject.AddComponent<Engine::Camera>();
        auto& moves = Engine::CreateObject("CameraMovement").AddComponent<CameraMovementManager>();
        moves.mainCamera = camera_;
        moves.positions = {{CameraPositionTag::CALENDAR, place("CalendarPlace", {0, 1, -5})},
                           {CameraPositionTag::LAPTOP, place("LaptopPlace", {4, 1, -2})},
                           {CameraPositionTag::DOOR, place("DoorPlace", {-6, 1.5f, 3})}};
        BuildScreenFade(scene);
        auto& panels = Engine::CreateObject("PanelManager").AddComponent<PanelManager>();
        for (PanelTag tag : {PanelTag::CALENDAR, PanelTag::PAY_BILLS_MINIGAME,
                             PanelTag::PAY_OPTIONAL_EVENT_MINIGAME})
            panels.panels.push_back({tag, {}});
        auto& transitions = Engine::CreateObject("Transitions").AddComponent<TransitionManager>();
        transitions.panelManager = &panels;
        transitions.cameraMovementManager = &moves;
    }
    Engine::Vector3 CameraPosition() const { return camera_->transform().GetPosition(); }

    Calendar::CalendarManager& Manager() { return *screen_.manager; }
    Calendar::DayContainer& Cell(int index) { return *Manager().dayContainers.at(index); }
    // The cell of a day index of the current month.
    Calendar::DayContainer& CellOfDay(int day) {
        return Cell(Calendar::CalendarManager::GetContainerIndexForDayName(
                        Manager().CurrentMonth().FirstDay.Name) +
                    day);
    }
    Engine::Vector3 MarkerPosition() { return screen_.marker->transform().GetPosition(); }

    // The large popup on screen (shown or still growing), its title and button labels.
    bool LargePopupUp() const { return popups_.large->gameObject().ActiveInHierarchy(); }
    std::string LargeTitle() const { return popups_.large->titleText->text; }
    const Popup::PopupCreateInfo& LargeInfo() const { return popups_.large->popupCreateInfo(); }
    // Presses a button of the large popup once it has grown in.
    void PressLarge(bool right) {
        auto& button = right ? *popups_.large->rightButton : *popups_.large->leftButton;
        ASSERT_TRUE(button.gameObject().ActiveInHierarchy());
        button.Press();
    }
    // Lets the popup that was just closed shrink away (1 s) and the next one come in.
    void AdvanceSeconds(float seconds) {
        driver_.AdvanceFrames(static_cast<int>(seconds / STEP + 0.5f));
    }

    int FirstEventAfter(int day) const {
        const auto& days = screen_.manager->CurrentMonth().Days;
        for (int d = day + 1; d < static_cast<int>(days.size()); ++d) {
            if (days[static_cast<std::size_t>(d)].PaymentEventType != PaymentEvents::Type::NO_EVENT)
                return d;
        }
        return static_cast<int>(days.size()) - 1;
    }

    static std::int32_t Cash() {
        auto cash = Player::GetMoneyBreakdown();
        return cash ? cash->TotalValueInCents() : 0;
    }

    TestSupport::TempDir temp_;
    Engine::HeadlessDriver driver_{STEP};
    Calendar::CalendarScreen screen_;
    Popup::PopupLayer popups_;
    PaymentEvents::PaymentEventManager* payments_ = nullptr;
    bool withTransitions_ = false;
    Engine::Camera* camera_ = nullptr;
};

inline PaymentEvents::Event_Library OptionalOnlyLibrary() {
    PaymentEvents::Event_Library library;
    library.OptionalEvents = {
        MakeEvent(PaymentEvents::Type::DINNER_EVENT, true, "icon_dinner", 2500)};
    return library;
}

inline PaymentEvents::Event_Library BillsOnlyLibrary() {
    PaymentEvents::Event_Library library;
    library.ObligatoryEvents = {
        MakeEvent(PaymentEvents::Type::PAY_WATER, false, "icon_water", 3000)};
    return library;
}

}  // namespace CalendarTest
