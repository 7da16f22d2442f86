#pragma once
// One multiple-choice question as a minigame asks it: the text, the answers in display order
// and which of them is right. A value: the questionnaire keeps its own copy.
#include <cstdint>
#include <string>
#include <vector>

namespace Valdrin::General {

struct CreateQuestionInfo {
    std::string questionText;
    std::vector<std::string> answers;
    std::int32_t correctAnswerIndex = 0;
};

}  // namespace Valdrin::General
