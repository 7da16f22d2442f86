/*
 * Turns a picture id into a drawn image. One table, built on first use and shared by all libraries
 * in the process, pairs each id with its size and the function that draws it; Ids, Knows and
 * NativeSize answer from that table without drawing. Get looks in the library's own cache first
 * and only then in the table, draws on a fresh image and keeps it, so two libraries each draw
 * their own copy.
 */
#include "art/SpriteLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "art/Drawings.h"
#include "engine/core/Log.h"

namespace Art {

namespace {

using DrawFn = std::function<void(DrawContext&)>;

struct Entry {
    std::string id;
    SpriteSize size;
    DrawFn draw;
};

// In cents, notes first: 50000 to 500 are the seven notes, 200 to 1 the eight coins. The table
// both creates the money entries and decides which values MoneyId accepts.
constexpr std::array<int, 15> kMoneyValues{50000, 20000, 10000, 5000, 2000, 1000, 500, 200,
                                           100,   50,    20,    10,   5,    2,    1};
constexpr int kNoteWidth = 512, kNoteHeight = 256;
constexpr int kLargestCoin = 256;  // the 2 euro coin, the largest in diameter
constexpr int kIconSize = 256;
constexpr SpriteSize kBackground{1280, 720};

std::vector<Entry> BuildEntries() {
    std::vector<Entry> entries;
    for (int cents : kMoneyValues) {
        if (cents >= 500) {
            entries.push_back({SpriteLibrary::MoneyId(cents),
                               {kNoteWidth, kNoteHeight},
                               [cents](DrawContext& c) { Drawings::Note(c, cents); }});
        } else {
            // Coin pictures keep the real coins' diameters in proportion.
            const int side = int(std::lround(float(kLargestCoin) * Drawings::CoinDiameterMm(cents) /
                                             Drawings::CoinDiameterMm(200)));
            // For 200 cents the ratio is 1 and the side is kLargestCoin, 256; the other sides are
            // rounded to the nearest pixel.
            entries.push_back({SpriteLibrary::MoneyId(cents),
                               {side, side},
                               [cents](DrawContext& c) { Drawings::Coin(c, cents); }});
        }
    }
    for (const char* name : {"electricity", "water", "internet", "rent", "dinner", "food_order",
                             "shopping", "travel"}) {
        // Captured as an owned string, since the draw function lives on in the table after the
        // loop ends. The prefixes keep ids unique: "water" gives both icon_water and
        // grocery_water.
        const std::string n = name;
        entries.push_back({"icon_" + n, {kIconSize, kIconSize}, [n](DrawContext& c) {
                               Drawings::EventIcon(c, n);
                           }});
    }
    entries.push_back({"congratulation", {512, 512}, Drawings::Congratulation});
    entries.push_back({"calendar_marker", {kIconSize, kIconSize}, Drawings::CalendarMarker});
    entries.push_back({"pointer", {128, 128}, Drawings::Pointer});
    for (const char* name : {"calendar_wall", "laptop", "door", "menu"}) {
        const std::string n = name;
        entries.push_back(
            {"bg_" + n, kBackground, [n](DrawContext& c) { Drawings::Background(c, n); }});
    }
    // The payment screens' pictures named by the event library.
    for (const char* name : {"background_bills", "background_delivery", "background_restaurant",
                             "background_shop", "background_travel"}) {
        // Here the id is also the exact name Background receives, while for bg_door it receives
        // just "door".
        const std::string n = name;
        entries.push_back({n, kBackground, [n](DrawContext& c) { Drawings::Background(c, n); }});
    }
    entries.push_back({"details_paper", {512, 640}, [](DrawContext& c) {
                           Drawings::Background(c, "details_paper");
                       }});
    entries.push_back({"dropbox_tray", {768, 384}, [](DrawContext& c) {
                           Drawings::Background(c, "dropbox_tray");
                       }});
    for (const char* name : {"bread", "milk", "apple", "banana", "cheese", "eggs", "coffee",
                             "pasta", "tomato", "water"}) {
        const std::string n = name;
        entries.push_back({"grocery_" + n, {kIconSize, kIconSize}, [n](DrawContext& c) {
                               Drawings::Grocery(c, n);
                           }});
    }
    for (const char* name :
         {"book", "headphones", "teddy", "tshirt", "umbrella", "mug", "sneakers", "backpack"}) {
        const std::string n = name;
        entries.push_back({"product_" + n, {kIconSize, kIconSize}, [n](DrawContext& c) {
                               Drawings::Product(c, n);
                           }});
    }
    // Title takes its sizes from the height: at 240 the coin's radius is 86.4 and the name is
    // lettered at size 120, and the width only limits the name.
    for (const char* script : {"latin", "greek", "cyrillic"}) {
        const std::string name = script;
        entries.push_back({"title_" + name, {1200, 240}, [name](DrawContext& c) {
                               Drawings::Title(c, name);
                           }});
    }
    entries.push_back({"busy_spinner", {128, 128}, Drawings::BusySpinner});
    entries.push_back({"desk_calculator", {256, 320}, Drawings::DeskCalculator});
    entries.push_back({"tablet_body", {640, 460}, Drawings::TabletBody});
    entries.push_back({"tablet_off", {480, 320}, Drawings::TabletOff});
    entries.push_back({"sticky_note", {256, 256}, Drawings::StickyNote});
    for (int n = 0; n < 13; ++n) {
        entries.push_back({fmt::format("achievement_{0}", n),
                           {kIconSize, kIconSize},
                           [n](DrawContext& c) { Drawings::Achievement(c, n); }});
    }
    // The numbered pictures use 0 to 12, so -1 can select the locked one without clashing.
    entries.push_back({"achievement_locked", {kIconSize, kIconSize}, [](DrawContext& c) {
                           Drawings::Achievement(c, -1);
                       }});
    return entries;
}

const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = BuildEntries();
    return entries;
}

// A linear search; the pointer stays valid because the table is never changed once built.
const Entry* FindEntry(std::string_view id) {
    for (const Entry& e : Entries()) {
        if (e.id == id) {
            return &e;
        }
    }
    return nullptr;
}

}  // namespace

SpriteLibrary::SpriteLibrary() = default;
SpriteLibrary::~SpriteLibrary() = default;

// The order is that of BuildEntries, so moving a block there also moves its pictures on the art
// dump's contact sheet.
const std::vector<std::string>& SpriteLibrary::Ids() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> out;
        for (const Entry& e : Entries()) {
            out.push_back(e.id);
        }
        return out;
    }();
    return ids;
}

bool SpriteLibrary::Knows(std::string_view id) {
    return FindEntry(id) != nullptr;
}

SpriteSize SpriteLibrary::NativeSize(std::string_view id) {
    const Entry* e = FindEntry(id);
    return e ? e->size : SpriteSize{};
}

std::string SpriteLibrary::MoneyId(int cents) {
    // Checks kMoneyValues and not Entries(): BuildEntries calls this while the table is still
    // being initialised, and asking for the table then would re-enter its initialisation.
    if (std::find(kMoneyValues.begin(), kMoneyValues.end(), cents) == kMoneyValues.end()) {
        return {};
    }
    return fmt::format("money_{0}", cents);
}

const Engine::RgbaImage* SpriteLibrary::Get(std::string_view id) {
    if (auto it = cache_.find(id); it != cache_.end()) {
        return it->second.get();
    }
    const Entry* entry = FindEntry(id);
    if (entry == nullptr) {
        // Nothing is cached for an unknown id, so each further request logs again.
        Engine::LogError(fmt::format("Unknown sprite id: {0}", id));
        return nullptr;
    }
    auto image = std::make_unique<Engine::RgbaImage>(entry->size.width, entry->size.height);
    Engine::Painter painter(*image);
    DrawContext context{painter, fonts_, *this};
    entry->draw(context);
    // The image is cached only after it is drawn. A drawing that asks this library for its own id,
    // directly or through another picture, would therefore start again without end. Later
    // insertions don't move the image, so the returned pointer holds until the library is
    // destroyed.
    return cache_.emplace(entry->id, std::move(image)).first->second.get();
}

}  // namespace Art
