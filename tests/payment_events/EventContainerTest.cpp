/*
 * Builds a small payment screen in code and checks what ShowEvent writes to it: translated titles,
 * the cost text and the pictures. The fixture creates the widgets and stores their addresses in
 * the container, then a test calls ShowEvent and reads the widgets back. The dictionary, culture,
 * resource root and settings store are shared by the whole process, so they are put back after a
 * test.
 */
#include "payment_events/EventContainer.h"

#include <gtest/gtest.h>

#include "engine/core/Culture.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "localisation/LocalisationManager.h"
#include "support/TempDir.h"

namespace {

using Corvex::Localisation::LocalisationManager;
using PaymentEvents::EventContainer;
using PaymentEvents::PaymentEvent;

class EventContainerTest : public ::testing::Test {
protected:
    // Clears any loaded dictionary and opens the settings in this test's own folder before
    // building the screen, so that an earlier test cannot influence the texts.
    void SetUp() override {
        LocalisationManager::ResetForTests();
        Engine::SettingsStore::OpenShared(temp / "settings.json");
        auto& canvas = Engine::UI::CreateUIObject("PaymentScreen").gameObject();
        canvas.AddComponent<Engine::UI::Canvas>();
        auto text = [&](const char* name) {
            return &Engine::UI::CreateUIObject(name, &canvas)
                        .gameObject()
                        .AddComponent<Engine::UI::Text>();
        };
        auto image = [&](const char* name) {
            return &Engine::UI::CreateUIObject(name, &canvas)
                        .gameObject()
                        .AddComponent<Engine::UI::Image>();
        };
        container = &canvas.AddComponent<EventContainer>();
        container->screenTitle = text("ScreenTitle");
        container->titleText = text("Title");
        container->costText = text("Cost");
        container->descriptionText = text("Description");
        container->backgroundImage = image("Background");
        container->detailsBackgroundImage = image("Details");
        // The old text and the hidden background are planted on purpose. Without them a test could
        // not tell that ShowEvent clears the description and switches the background on.
        container->descriptionText->text = "left from the scene";
        container->backgroundImage->gameObject().SetActive(false);
    }
    // Undoes the global changes even when a test stops at a failed ASSERT, since the framework
    // still runs TearDown then.
    void TearDown() override {
        LocalisationManager::ResetForTests();
        Engine::Culture::SetCurrent("en-US");
        Engine::Resources::SetRoot(EB_ASSETS_DIR);
        Engine::SettingsStore::OpenShared(neutral / "settings.json");
    }

    // Description stays empty here. The average of 4550 cents does not decide the cost shown,
    // which reaches ShowEvent as a separate argument.
    static PaymentEvent Bill() {
        PaymentEvent e;
        e.Type = PaymentEvents::Type::PAY_WATER;
        e.ScreenTitle = "Pay your bills";
        e.Name = "Water bill";
        e.BackgroundImage = "background_bills";
        e.DetailsBackgroundSprite = "details_paper";
        e.AverageCostInCents = 4550;
        return e;
    }

    TestSupport::TempDir temp;
    TestSupport::TempDir neutral;
    Engine::HeadlessDriver driver;
    // Not owned: the component belongs to the canvas object made in SetUp.
    EventContainer* container = nullptr;
};

// The resource root has to move before LoadDicionary, because the German dictionary is looked up
// beneath it.
TEST_F(EventContainerTest, ShowsTheEventInThePlayersLanguage) {
    Engine::Resources::SetRoot(temp / "assets");
    TestSupport::WriteFile(temp / "assets/Localisation/dictionary_de.json",
                           R"({"Pay your bills": "Rechnungen bezahlen", "Water bill": "Wasser"})");
    ASSERT_TRUE(LocalisationManager::LoadDicionary("de"));
    container->ShowEvent(Bill(), 45.5f);
    EXPECT_EQ(container->screenTitle->text, "Rechnungen bezahlen");
    EXPECT_EQ(container->titleText->text, "Wasser");
    EXPECT_EQ(container->descriptionText->text, "");
    EXPECT_EQ(container->detailsBackgroundImage->sprite, "details_paper");
    EXPECT_TRUE(container->backgroundImage->gameObject().ActiveSelf());
    EXPECT_EQ(container->backgroundImage->sprite, "background_bills");
}

// The general format keeps no fixed decimals, so 60.0f gives "60€" and 45.5f gives "45.5€". A
// float cannot hold 12.3 exactly, yet no stray digits may appear, and de-DE swaps the point for a
// comma.
TEST_F(EventContainerTest, WritesTheCostInTheCulturesGeneralFormat) {
    struct Case {
        const char* culture;
        float cost;
        const char* expected;
    };
    for (const Case& c :
         {Case{"en-US", 12.3f, "12.3€"}, Case{"de-DE", 12.3f, "12,3€"}, Case{"en-US", 60.0f, "60€"},
          Case{"en-US", 45.5f, "45.5€"}, Case{"en-US", 0.05f, "0.05€"}}) {
        Engine::Culture::SetCurrent(c.culture);
        container->ShowEvent(Bill(), c.cost);
        EXPECT_EQ(container->costText->text, c.expected) << c.culture << " " << c.cost;
    }
}

// The two pictures treat an empty name differently: the background keeps the sprite of the first
// event, while the details sprite is overwritten with the empty name.
TEST_F(EventContainerTest, AnEventWithoutBackgroundKeepsThePreviousOne) {
    container->ShowEvent(Bill(), 10.0f);
    PaymentEvent dinner = Bill();
    dinner.Name = "Dinner";
    dinner.BackgroundImage.clear();
    dinner.DetailsBackgroundSprite.clear();
    container->ShowEvent(dinner, 25.0f);
    EXPECT_EQ(container->backgroundImage->sprite, "background_bills");
    EXPECT_TRUE(container->backgroundImage->gameObject().ActiveSelf());
    EXPECT_EQ(container->detailsBackgroundImage->sprite, "");  // the details picture follows
    EXPECT_EQ(container->titleText->text, "Dinner");
}

// A null widget must not stop the rest: the cost is still written with the title and background
// absent.
TEST_F(EventContainerTest, MissingReferencesAreSkipped) {
    container->screenTitle = nullptr;
    container->backgroundImage = nullptr;
    container->ShowEvent(Bill(), 7.0f);
    EXPECT_EQ(container->costText->text, "7€");
}

}  // namespace
