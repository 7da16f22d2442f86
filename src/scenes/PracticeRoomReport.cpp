// What the practice room tells tools that play it with a real mouse, beside the layout
// reporter's places: the answers of each new question as the buttons show them
// ("Answers 47.35 | 12.10 | 88.00 | 30.55"), and the price of each product dealt to pay
// ("Pay product cost 345", in cents).
#include <fmt/format.h>

#include <string>

#include "engine/core/Log.h"
#include "scenes/PracticeRoomParts.h"

namespace Launch::Practice {

void PracticeReporter::LateUpdate() {
    if (auto* q = questionnaire.Get()) {
        std::string line;
        for (const std::string& answer : q->CurrentQuestion().answers)
            line += (line.empty() ? "" : " | ") + answer;
        if (!line.empty() && line != answers_) {
            answers_ = line;
            Engine::LogInfo("Answers " + line);
        }
    }
    if (auto* game = pay.Get()) {
        const int cost = game->IsRunning() ? game->CostInCents() : -1;
        if (cost != cost_) {
            cost_ = cost;
            if (cost > 0)
                Engine::LogInfo(fmt::format("Pay product cost {0}", cost));
        }
    }
}

}  // namespace Launch::Practice
