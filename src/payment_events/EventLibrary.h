#pragma once
// The events the calendar can place: the bills (obligatory, once a month each) and the optional
// expenses (every two or three days, in list order). Authored data, loaded from the text asset
// "data/event_library".
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "payment_events/PaymentEvent.h"

namespace PaymentEvents {

class Event_Library {
public:
    static constexpr std::string_view RESOURCE_PATH = "data/event_library";

    // Placed cyclically in this order.
    std::vector<PaymentEvent> OptionalEvents;
    // Spread evenly over the month; only the first four are ever placed.
    std::vector<PaymentEvent> ObligatoryEvents;

    // A copy of the first event of that kind, the obligatory list searched before the
    // optional one; the not-found record when neither has it.
    PaymentEvent GetEventByType(Type type) const;

    // NO_EVENT named "No Event Found", free, no flags, screen 0, a fully transparent colour.
    static PaymentEvent NotFoundEvent();

    // The library from the text asset at `path`. A missing or malformed asset is logged as an
    // error and gives an empty library, so the calendar still runs (without events).
    static Event_Library LoadFromResources(std::string_view path = RESOURCE_PATH);

    // The library from its JSON form: {"ObligatoryEvents": [...], "OptionalEvents": [...]},
    // each event an object with the record's field names (any case). "Type" and "panelTag"
    // are numbers or enumeration names; "IconColor" is {"r","g","b","a"}. Missing members keep
    // their defaults; a wrong type or a value out of range raises Engine::Json::ReadError.
    static Event_Library FromJson(const Engine::Json::Value& value);
};

}  // namespace PaymentEvents
