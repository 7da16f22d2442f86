/*
 * Reads the obligatory and optional payment events from JSON and finds one by type. Loading parses
 * the text, builds the two lists and checks each event on the way. A failed check throws, so one
 * bad event gives up the whole library. LoadFromResources turns that into a logged error and an
 * empty library, while direct callers of FromJson receive the exception. Looking up a type in an
 * empty library still returns an event, the "No Event Found" one.
 */
#include "payment_events/EventLibrary.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace PaymentEvents {
namespace Json = Engine::Json;
using Valdrin::General::PanelTag;

namespace {

// The position is the PanelTag number, because EventFromJson casts the index straight to PanelTag:
// "CALENDAR" reads as 5. The order must therefore match the enumeration.
constexpr std::array<std::string_view, 7> PANEL_TAG_NAMES = {
    "PAY_MINIGAME",
    "COUNT_MINIGAME",
    "COUNT_CHANGE_MINIGAME",
    "PAY_BILLS_MINIGAME",
    "PAY_OPTIONAL_EVENT_MINIGAME",
    "CALENDAR",
    "ORDER_MINIGAME",
};

// An enumeration member given as its number or its exact name; `count` values from 0.
std::int32_t ReadEnum(const Json::Value& value, std::string_view what, std::int32_t count,
                      std::string (*nameOf)(std::int32_t)) {
    // The name is found by trying each number through nameOf, so the comparison is case-sensitive
    // and a type's accepted spelling is whatever TypeName returns.
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        for (std::int32_t i = 0; i < count; ++i) {
            if (nameOf(i) == name)
                return i;
        }
        throw Json::ReadError(fmt::format("{0}: unknown name \"{1}\"", what, name));
    }
    std::int32_t number = Json::AsInt32(value, what);
    // The callers cast the result to an enumeration without another check. With 7 panel tags, 6
    // passes while 7 and -1 throw.
    if (number < 0 || number >= count) {
        throw Json::ReadError(fmt::format("{0}: {1} is out of range", what, number));
    }
    return number;
}

std::string KindName(std::int32_t v) {
    return TypeName(static_cast<Type>(v));
}
// Needs v from 0 to 6, as the array is indexed unchecked; ReadEnum keeps to this because its count
// is the array's size.
std::string PanelName(std::int32_t v) {
    return std::string(PANEL_TAG_NAMES[v]);
}

float ReadChannel(const Json::Value& color, std::string_view name) {
    float v = Json::ReadFloat(color, name);
    // The negated form also rejects not-a-number, for which both comparisons are false.
    if (!(v >= 0.0f && v <= 1.0f)) {
        throw Json::ReadError(fmt::format("IconColor.{0}: {1} is not between 0 and 1", name, v));
    }
    return v;
}

PaymentEvent EventFromJson(const Json::Value& value) {
    Json::AsObject(value, "event");
    PaymentEvent e;
    // A missing or null type keeps the default of PaymentEvent. The 12 is an exclusive limit: 11
    // is the last number accepted, and names are searched only up to there, so it has to grow with
    // the enumeration.
    if (const Json::Value* type = Json::Find(value, "Type"); type && !type->is_null()) {
        e.Type = static_cast<Type>(ReadEnum(*type, "Type", 12, KindName));
    }
    e.ScreenTitle = Json::ReadString(value, "ScreenTitle");
    e.Name = Json::ReadString(value, "Name");
    e.Description = Json::ReadString(value, "Description");
    e.BackgroundImage = Json::ReadString(value, "BackgroundImage");
    e.DetailsBackgroundSprite = Json::ReadString(value, "DetailsBackgroundSprite");
    e.CalendarIcon = Json::ReadString(value, "CalendarIcon");
    if (const Json::Value* color = Json::Find(value, "IconColor"); color && !color->is_null()) {
        Json::AsObject(*color, "IconColor");
        e.IconColor = {ReadChannel(*color, "r"), ReadChannel(*color, "g"), ReadChannel(*color, "b"),
                       ReadChannel(*color, "a")};
    }
    e.DropboxSprite = Json::ReadString(value, "DropboxSprite");
    e.AverageCostInCents = Json::ReadInt32(value, "AverageCostInCents");
    if (e.AverageCostInCents < 0) {
        throw Json::ReadError(
            fmt::format("AverageCostInCents: {0} is negative", e.AverageCostInCents));
    }
    e.IsCostRandomized = Json::ReadBool(value, "IsCostRandomized");
    e.IsEventOptional = Json::ReadBool(value, "IsEventOptional");
    if (const Json::Value* tag = Json::Find(value, "panelTag"); tag && !tag->is_null()) {
        e.panelTag = static_cast<PanelTag>(ReadEnum(
            *tag, "panelTag", static_cast<std::int32_t>(PANEL_TAG_NAMES.size()), PanelName));
    }
    return e;
}

std::vector<PaymentEvent> ListFromJson(const Json::Value& library, std::string_view name) {
    std::vector<PaymentEvent> events;
    const Json::Value* list = Json::Find(library, name);
    if (!list || list->is_null())
        return events;
    for (const Json::Value& element : Json::AsArray(*list, name)) {
        events.push_back(EventFromJson(element));
    }
    return events;
}

}  // namespace

PaymentEvent Event_Library::GetEventByType(Type type) const {
    // Obligatory events come first, so a type found in both lists gives the obligatory one; within
    // a list the earliest entry wins.
    for (const auto* list : {&ObligatoryEvents, &OptionalEvents}) {
        for (const PaymentEvent& e : *list) {
            if (e.Type == type)
                return e;
        }
    }
    return NotFoundEvent();
}

PaymentEvent Event_Library::NotFoundEvent() {
    PaymentEvent e;
    e.Type = Type::NO_EVENT;
    e.Name = "No Event Found";
    e.Description = "No matching event type found.";
    return e;
}

Event_Library Event_Library::FromJson(const Json::Value& value) {
    Json::AsObject(value, "event library");
    Event_Library library;
    library.ObligatoryEvents = ListFromJson(value, "ObligatoryEvents");
    library.OptionalEvents = ListFromJson(value, "OptionalEvents");
    return library;
}

Event_Library Event_Library::LoadFromResources(std::string_view path) {
    std::optional<std::string> text = Engine::Resources::LoadText(path);
    if (!text) {
        Engine::LogError(fmt::format("Can't load the event library {0} from resources.", path));
        return {};
    }
    // Parsing and the event checks can both throw, so both belong inside the try. The caller gets
    // a complete library or an empty one, never a partly filled one.
    try {
        return FromJson(Json::Parse(*text));
    } catch (const std::exception& error) {
        Engine::LogError(
            fmt::format("The event library {0} is malformed: {1}", path, error.what()));
        return {};
    }
}

}  // namespace PaymentEvents
