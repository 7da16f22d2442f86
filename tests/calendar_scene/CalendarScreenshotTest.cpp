// The calendar screen as the renderer draws it on a software surface: active days white,
// passed and out-of-month cells dark, the marker's ring on the current day, the weekday names
// over the columns and the balance below the grid.
#include <SDL.h>

#include <optional>

#include "CalendarSceneFixture.h"
#include "art/SpriteLibrary.h"
#include "engine/paint/RgbaImage.h"
#include "engine/sdl/UiRenderer.h"
#include "engine/ui/UiDriver.h"

namespace CalendarTest {
namespace {

constexpr int WIDTH = 1920;
constexpr int HEIGHT = 1080;

struct Area {
    int x0, y0, x1, y1;  // picture pixels from the top left, x1 and y1 excluded
};

class CalendarScreenshot : public CalendarSceneTest {
protected:
    static void SetUpTestSuite() { art = new Art::SpriteLibrary(); }
    static void TearDownTestSuite() {
        delete art;
        art = nullptr;
    }

    Engine::RgbaImage Shoot() {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        Engine::RgbaImage image;
        {
            Engine::UiRenderer ui(renderer, [](std::string_view id) { return art->Get(id); });
            ui.InstallTextMeasure();
            driver_.AdvanceFrame();
            ui.Prepare();
            ui.Draw();
            image = Engine::FromSurface(surface);
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        return image;
    }

    static Area AreaOf(const Engine::SceneObject& element) {
        const auto r = *Engine::UI::UiDriver::ScreenRect(element);
        return {static_cast<int>(r.x), static_cast<int>(HEIGHT - (r.y + r.height)),
                static_cast<int>(r.x + r.width), static_cast<int>(HEIGHT - r.y)};
    }
    // The blank lower left of a cell: below its number, left of its icon, above its mark.
    static Engine::Rgba8 Blank(const Engine::RgbaImage& image, const Calendar::DayContainer& cell) {
        const Area a = AreaOf(cell.gameObject());
        return image.At(a.x0 + (a.x1 - a.x0) / 8, a.y0 + (a.y1 - a.y0) * 7 / 10);
    }
    // Pixels of the marker's red ring in an area.
    static int RedPixels(const Engine::RgbaImage& image, Area a) {
        int count = 0;
        for (int y = a.y0; y < a.y1; ++y)
            for (int x = a.x0; x < a.x1; ++x) {
                const auto p = image.At(x, y);
                if (p.r > 170 && p.g < 90 && p.b < 90)
                    ++count;
            }
        return count;
    }
    // Pixels much darker than the sheet (text) in an area.
    static int InkPixels(const Engine::RgbaImage& image, Area a) {
        int count = 0;
        for (int y = a.y0; y < a.y1; ++y)
            for (int x = a.x0; x < a.x1; ++x) {
                const auto p = image.At(x, y);
                if (p.r + p.g + p.b < 240)
                    ++count;
            }
        return count;
    }

    static inline Art::SpriteLibrary* art = nullptr;
};

TEST_F(CalendarScreenshot, TheMonthAsThePlayerSeesIt) {
    BuildScene(PaymentEvents::Event_Library::LoadFromResources());
    AdvanceSeconds(1.0f);
    PressLarge(true);
    ASSERT_TRUE(driver_.AdvanceUntil([&] { return !Manager().IsMarkerMoving(); }));
    const int day = Manager().CurrentDayOfMonth();
    Popup::PopupManager::ClosePopups();  // the dimming backdrop fades out
    AdvanceSeconds(1.2f);
    const Engine::RgbaImage image = Shoot();

    const auto white = Blank(image, CellOfDay(day + 1));
    EXPECT_GT(white.r + white.g + white.b, 3 * 240);
    for (const auto* cell : {&CellOfDay(0), &Cell(40)}) {  // passed, out of month
        const auto dark = Blank(image, *cell);
        EXPECT_NEAR(dark.r, 77, 10);
        EXPECT_NEAR(dark.g, 77, 10);
    }
    EXPECT_GT(RedPixels(image, AreaOf(CellOfDay(day).gameObject())), 300);
    EXPECT_LT(RedPixels(image, AreaOf(Cell(40).gameObject())), 5);

    for (int column = 0; column < 7; ++column) {
        auto* header = Engine::UI::UiDriver::Find("WeekdayHeader" + std::to_string(column));
        ASSERT_NE(header, nullptr);
        EXPECT_GT(InkPixels(image, AreaOf(*header)), 100) << column;
    }
    EXPECT_GT(InkPixels(image, AreaOf(screen_.balance->gameObject())), 100);
}

}  // namespace
}  // namespace CalendarTest
