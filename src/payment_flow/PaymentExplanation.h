#pragma once
// The sentences that explain a payment's judgement to the player, with every amount in euros
// and cents as the culture writes them: what was paid against the price, and the change or
// what is still missing.
#include <cstdint>
#include <string>

namespace PaymentEvents {

// "14.68 €" (two decimals, the culture's separator).
std::string FormatEuros(std::int32_t cents);
// "You paid 20.00 €, the price was 14.68 €: your change is 5.32 €".
std::string OverpaidExplanation(std::int32_t paidCents, std::int32_t costCents);
// "You paid 10.00 €, the price is 14.68 €: 4.68 € is still missing."
std::string UnderpaidExplanation(std::int32_t paidCents, std::int32_t costCents);
// "Price: 14.68 €", for the event's popup before the player chooses.
std::string PriceLine(std::int32_t costCents);

}  // namespace PaymentEvents
