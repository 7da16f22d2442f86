#include "payment_flow/PaymentExplanation.h"

#include <fmt/format.h>

#include "engine/core/Culture.h"
#include "localisation/LocalisationManager.h"

namespace PaymentEvents {

namespace {

using Corvex::Localisation::LocalisationManager;

// A translation that lost its placeholders shows as it is rather than failing.
template <typename... Args>
std::string Format(std::string_view key, const Args&... args) {
    const std::string text = LocalisationManager::T(key);
    try {
        return fmt::format(fmt::runtime(text), args...);
    } catch (const fmt::format_error&) {
        return text;
    }
}

}  // namespace

std::string FormatEuros(std::int32_t cents) {
    return Engine::Culture::Current().FormatFixed(static_cast<double>(cents) / 100.0, 2) + " €";
}

std::string OverpaidExplanation(std::int32_t paidCents, std::int32_t costCents) {
    return Format("You paid {0}, the price was {1}: your change is {2}", FormatEuros(paidCents),
                  FormatEuros(costCents), FormatEuros(paidCents - costCents));
}

std::string UnderpaidExplanation(std::int32_t paidCents, std::int32_t costCents) {
    return Format("You paid {0}, the price is {1}: {2} is still missing.", FormatEuros(paidCents),
                  FormatEuros(costCents), FormatEuros(costCents - paidCents));
}

std::string PriceLine(std::int32_t costCents) {
    return Format("Price: {0}", FormatEuros(costCents));
}

}  // namespace PaymentEvents
