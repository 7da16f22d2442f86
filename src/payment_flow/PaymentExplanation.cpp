/*
 * Turns cent amounts into euro text and fills them into translated sentences.
 */
#include "payment_flow/PaymentExplanation.h"

#include "engine/core/Culture.h"
#include "localisation/TranslateFormat.h"

namespace PaymentEvents {

using Corvex::Localisation::TranslateFormat;

// Dividing as a double keeps the cents: 1468 / 100.0 gives 14.68, where integer division would
// give 14.
std::string FormatEuros(std::int32_t cents) {
    return Engine::Culture::Current().FormatFixed(static_cast<double>(cents) / 100.0, 2) + " €";
}

std::string OverpaidExplanation(std::int32_t paidCents, std::int32_t costCents) {
    return TranslateFormat("You paid {0}, the price was {1}: your change is {2}",
                           FormatEuros(paidCents), FormatEuros(costCents),
                           FormatEuros(paidCents - costCents));
}

std::string UnderpaidExplanation(std::int32_t paidCents, std::int32_t costCents) {
    // The cost comes first here, the reverse of OverpaidExplanation, so the gap is positive when
    // too little was paid: 1468 - 1000 = 468, shown as 4.68.
    return TranslateFormat("You paid {0}, the price is {1}: {2} is still missing.",
                           FormatEuros(paidCents), FormatEuros(costCents),
                           FormatEuros(costCents - paidCents));
}

std::string PriceLine(std::int32_t costCents) {
    return TranslateFormat("Price: {0}", FormatEuros(costCents));
}

}  // namespace PaymentEvents
