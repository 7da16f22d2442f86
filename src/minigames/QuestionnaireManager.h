#pragma once
// The multiple-choice panel that ends the counting minigames. A tap selects an answer (yellow),
// a second tap on the same answer confirms it: green and the listeners told when it is right,
// red when it is wrong, after which the player picks again. The questionnaire knows nothing
// of money; the minigames build the question.
//
// A correct confirmation locks the question until the next one: a double tap, or a tap while
// the congratulation opens, would otherwise tell the listeners again and score twice. A wrong
// confirmation does not lock, since the same question is answered again.
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "minigames/CreateQuestionInfo.h"

class QuestionnaireManager : public Engine::Cloneable<QuestionnaireManager> {
public:
    // --- Set in the scene ---
    Engine::Ref<Engine::UI::Text> questionText;
    std::vector<Engine::Ref<Engine::UI::Button>> answerButtons;
    std::vector<Engine::Ref<Engine::UI::Text>> answerTexts;  // same order and length

    Engine::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color selectedColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    Engine::Color correctColor{0.0f, 1.0f, 0.0f, 1.0f};
    Engine::Color incorrectColor{1.0f, 0.0f, 0.0f, 1.0f};

    // Told when the correct answer is confirmed (the name is spelled so on purpose: callers
    // know it by it).
    Engine::Event<> OnCorrectAsnwerSelected;

    QuestionnaireManager() = default;
    // A copy has the scene data and colours, no question and no listeners.
    QuestionnaireManager(const QuestionnaireManager& other);

    // The questionnaire created last; null once it is destroyed. No look-up.
    static QuestionnaireManager* Instance() { return instance.Get(); }

    void CreateQuestion(const Valdrin::General::CreateQuestionInfo& questionInfo);

    // --- Reading the state (tests, the keyboard pointer) ---
    const Valdrin::General::CreateQuestionInfo& CurrentQuestion() const { return currentQuestion; }
    std::int32_t SelectedAnswerIndex() const { return selectedAnswerIndex; }
    bool IsQuestionConfirmed() const { return questionConfirmed; }

    // The click action of answer button `answerIndex`.
    void SelectAnswer(int answerIndex);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void DisplayQuestion();
    void ConfirmAnswer();
    void ResetQuestionState();
    void Paint(std::size_t index, const Engine::Color& face, const Engine::Color& label);

    Valdrin::General::CreateQuestionInfo currentQuestion;
    std::int32_t selectedAnswerIndex = -1;
    bool questionAnswered = false;
    bool questionConfirmed = false;
    bool listening = false;

    static inline Engine::Ref<QuestionnaireManager> instance;
};
