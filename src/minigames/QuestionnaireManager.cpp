/*
 * Runs one multiple-choice question at a time over a fixed row of buttons. CreateQuestion stores
 * the question, resets the state and draws it; Start connects each button to SelectAnswer, which
 * moves the selection or, on a repeated choice, goes on to ConfirmAnswer. The selected index and
 * the two flags for answered and confirmed carry the state between clicks, and all button colours
 * are set through Paint.
 */
#include "minigames/QuestionnaireManager.h"

namespace {

constexpr Engine::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Engine::Color BLACK{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

// `listening` is left at false along with the rest of the state, so the copy's own Start connects
// the buttons to the copy.
QuestionnaireManager::QuestionnaireManager(const QuestionnaireManager& other)
    : Cloneable(other),
      questionText(other.questionText),
      answerButtons(other.answerButtons),
      answerTexts(other.answerTexts),
      normalColor(other.normalColor),
      selectedColor(other.selectedColor),
      correctColor(other.correctColor),
      incorrectColor(other.incorrectColor) {}

void QuestionnaireManager::Awake() {
    instance = this;
}

void QuestionnaireManager::OnDestroy() {
    // Only the current holder clears the reference; destroying an older questionnaire must not
    // wipe out a newer one that has replaced it.
    if (instance.Get() == this)
        instance.Reset();
}

void QuestionnaireManager::Start() {
    // A second round of listeners would call SelectAnswer twice per click, so a single click would
    // both select and confirm.
    if (listening)
        return;
    listening = true;
    Engine::Ref<QuestionnaireManager> self(this);
    // The handler takes `i` by value, so an empty slot in the list does not shift the answer
    // indices of the buttons after it.
    for (std::size_t i = 0; i < answerButtons.size(); ++i) {
        if (auto* button = answerButtons[i].Get()) {
            button->onClick.AddListener([self, i] {
                if (auto* questionnaire = self.Get())
                    questionnaire->SelectAnswer(static_cast<int>(i));
            });
        }
    }
}

void QuestionnaireManager::CreateQuestion(
    const Valdrin::General::CreateQuestionInfo& questionInfo) {
    currentQuestion = questionInfo;
    ResetQuestionState();
    DisplayQuestion();
}

void QuestionnaireManager::ResetQuestionState() {
    questionAnswered = false;
    questionConfirmed = false;
    // -1 matches no button, so the first click on any of them selects and cannot confirm.
    selectedAnswerIndex = -1;
    for (const auto& button : answerButtons) {
        if (auto* b = button.Get())
            b->interactable = true;
    }
}

void QuestionnaireManager::DisplayQuestion() {
    if (auto* text = questionText.Get())
        text->text = currentQuestion.questionText;
    for (std::size_t i = 0; i < answerButtons.size(); ++i) {
        auto* button = answerButtons[i].Get();
        if (button == nullptr)
            continue;
        // With four buttons and three answers the last button is hidden. Answers beyond the number
        // of buttons are not shown.
        const bool used = i < currentQuestion.answers.size();
        button->gameObject().SetActive(used);
        if (!used)
            continue;
        if (i < answerTexts.size()) {
            if (auto* label = answerTexts[i].Get())
                label->text = currentQuestion.answers[i];
        }
        // Also removes the selection or result colour left over from the previous question.
        Paint(i, normalColor, WHITE);
    }
}

void QuestionnaireManager::SelectAnswer(int answerIndex) {
    if (questionConfirmed)
        return;
    // Clicking 2 and then 2 again confirms; clicking 2 and then 1 only moves the selection. A
    // wrong answer stays selected, so one more click on it confirms it again.
    if (answerIndex == selectedAnswerIndex && questionAnswered) {
        ConfirmAnswer();
        return;
    }
    selectedAnswerIndex = answerIndex;
    questionAnswered = true;
    // Every visible button is repainted first, which clears the earlier selection and the red of a
    // wrong answer.
    for (std::size_t i = 0; i < answerButtons.size(); ++i) {
        auto* button = answerButtons[i].Get();
        if (button != nullptr && button->gameObject().ActiveSelf())
            Paint(i, normalColor, WHITE);
    }
    // A negative index would turn into a huge one in the cast, so it is kept out here; Paint
    // ignores an index past the end.
    if (answerIndex >= 0)
        Paint(static_cast<std::size_t>(answerIndex), selectedColor, BLACK);
}

void QuestionnaireManager::ConfirmAnswer() {
    if (!questionAnswered || questionConfirmed)
        return;
    const bool correct = selectedAnswerIndex == currentQuestion.correctAnswerIndex;
    // Only the chosen button gets a result colour, so a wrong confirmation does not give away the
    // right answer.
    for (std::size_t i = 0; i < answerButtons.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        if (index == selectedAnswerIndex)
            Paint(i, correct ? correctColor : incorrectColor, BLACK);
        else
            Paint(i, normalColor, WHITE);
    }
    if (correct) {
        // Set before the listeners run: a listener that calls SelectAnswer is then turned away,
        // and one that calls CreateQuestion keeps its fresh, unlocked state.
        questionConfirmed = true;
        OnCorrectAsnwerSelected.Invoke();
    }
}

void QuestionnaireManager::Paint(std::size_t index, const Engine::Color& face,
                                 const Engine::Color& label) {
    if (index < answerButtons.size()) {
        if (auto* button = answerButtons[index].Get()) {
            // The block is copied and written back, so its other fields keep their values. The
            // three states share one colour so that hovering or focus does not hide the result.
            Engine::UI::ColorBlock colors = button->colors;
            colors.normalColor = face;
            colors.highlightedColor = face;
            colors.selectedColor = face;
            button->colors = colors;
            button->ApplyTint();
        }
    }
    if (index < answerTexts.size()) {
        if (auto* text = answerTexts[index].Get())
            text->color = label;
    }
}
