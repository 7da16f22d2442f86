#pragma once
// The evaluation members of Stats in their JSON order, which is also the order of the Type
// numbers 0 to 10. Shared by the tree and the streaming forms so both name them alike.
#include <array>
#include <cstddef>
#include <string_view>

#include "player/Stats.h"

namespace Statistics::Detail {

struct EvaluationMember {
    const char* name;
    EventEvaluation Stats::*field;
};

inline constexpr std::array<EvaluationMember, 11> kEvaluations{{
    {"CountMoneyEvaluation", &Stats::CountMoneyEvaluation},
    {"PayMinigameEvaluation", &Stats::PayMinigameEvaluation},
    {"CountChangeEvaluation", &Stats::CountChangeEvaluation},
    {"PayElectricityEvaluation", &Stats::PayElectricityEvaluation},
    {"PayWaterEvaluation", &Stats::PayWaterEvaluation},
    {"PayInternetEvaluation", &Stats::PayInternetEvaluation},
    {"PayRentEvaluation", &Stats::PayRentEvaluation},
    {"DinnerEvaluation", &Stats::DinnerEvaluation},
    {"FoodOrderEvaluation", &Stats::FoodOrderEvaluation},
    {"ShoppingEvaluation", &Stats::ShoppingEvaluation},
    {"TravelEvaluation", &Stats::TravelEvaluation},
}};

// ASCII case-insensitive equality, as Engine::Json::Find compares member names.
inline bool NameEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace Statistics::Detail
