#pragma once
// One event of the calendar (a bill, an optional expense or a minigame) as the event library
// lists it. A value record: copied wherever it is passed or stored.
#include <cstdint>
#include <string>

#include "payment_events/Type.h"
#include "screen_flow/PanelTag.h"

namespace PaymentEvents {

// A tint, four channels from 0 to 1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    bool operator==(const Color&) const = default;
};

struct PaymentEvent {
    ::PaymentEvents::Type Type = ::PaymentEvents::Type::NO_EVENT;
    // Dictionary keys (English texts), passed through the localisation look-up for display.
    std::string ScreenTitle;
    std::string Name;
    std::string Description;
    // Pictures are named by their art id ("icon_electricity"); empty means none. An empty
    // background leaves the payment screen's background as it was.
    std::string BackgroundImage;
    std::string DetailsBackgroundSprite;
    std::string CalendarIcon;
    Color IconColor;
    // Kept with the event for the art; nothing reads it.
    std::string DropboxSprite;
    // Cost in euro cents; the centre of the drawn cost when IsCostRandomized is set.
    std::int32_t AverageCostInCents = 0;
    bool IsCostRandomized = false;
    // Drives the calendar's event popup (skip button, "Optional" title). The booking of the
    // cost goes by kind instead (IsOptionalKind).
    bool IsEventOptional = false;
    Valdrin::General::PanelTag panelTag = Valdrin::General::PanelTag::PAY_MINIGAME;

    bool operator==(const PaymentEvent&) const = default;
};

}  // namespace PaymentEvents
