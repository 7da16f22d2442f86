// Feeds arbitrary bytes to the reader of the player's stored cash. Refusing the text with a
// std::exception is the reader's documented answer; any other way out is a finding. What it
// does accept must be a sound breakdown that survives its own round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "money/MoneyBreakdownExtensions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Money::MoneyBreakdown breakdown;
    try {
        breakdown = Money::MoneyBreakdownExtensions::FromJson(text);
    } catch (const std::exception&) {
        return 0;
    }
    if (!breakdown.IsValid())
        std::abort();
    const auto& entries = breakdown.Breakdown();
    bool countsPositive = true;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0 &&
            entries[i - 1].denomination.ValueInCents() >= entries[i].denomination.ValueInCents())
            std::abort();
        countsPositive = countsPositive && entries[i].count >= 1;
    }
    // Counts summed past the 32-bit range wrap (a doctored save); only then may the text
    // written back read differently.
    if (countsPositive) {
        const auto again = Money::MoneyBreakdownExtensions::FromJson(
            Money::MoneyBreakdownExtensions::ToJson(breakdown));
        if (!(again == breakdown))
            std::abort();
    }
    (void)breakdown.ToString();
    return 0;
}
