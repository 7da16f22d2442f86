#pragma once
// Text labels that follow the current language. A label is authored with its English text;
// the component remembers that text as the dictionary key and sets the label to its
// translation when it starts and again at every language change for as long as it exists
// (inactive widgets included). Translation always starts from the remembered key, never from
// what is on screen, so switching languages back and forth loses nothing.
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "localisation/LocalisationTextTag.h"

// Translates the plain text label on its own object, from its first frame on.
class LocalisationSimpleTextUI : public Engine::Cloneable<LocalisationSimpleTextUI> {
public:
    LocalisationSimpleTextUI() = default;
    // A copy keeps the English key of the original, not the translation the label shows.
    LocalisationSimpleTextUI(const LocalisationSimpleTextUI& other);

    // Logs the key and its translation, then shows the translation.
    void Translate();

    const std::optional<std::string>& OriginalText() const { return m_OriginalText; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::UI::Text> m_Text;
    std::optional<std::string> m_OriginalText;
    Engine::Event<>::Token token_ = 0;
};

// The same for a rich text label, translated at once when the component is created, without
// logging.
class LocalisationRichTextUI : public Engine::Cloneable<LocalisationRichTextUI> {
public:
    LocalisationRichTextUI() = default;
    LocalisationRichTextUI(const LocalisationRichTextUI& other);

    void Translate();

    const std::optional<std::string>& OriginalText() const { return m_OriginalText; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::UI::Text> m_Text;
    std::optional<std::string> m_OriginalText;
    Engine::Event<>::Token token_ = 0;
};

namespace Corvex::Localisation {

// Shows the translation of a text tag's key in a label (set in the scene, or the one on the
// same object). Subscribes to language changes from its first frame.
class LocalisationSimpleUI : public Engine::Cloneable<LocalisationSimpleUI> {
public:
    LocalisationSimpleUI() = default;
    LocalisationSimpleUI(const LocalisationSimpleUI& other);

    // Sets the label to the tag's translation; without a label it warns
    // ("Text componennt is missing : <object>") and changes nothing.
    void Translate();

    Engine::Ref<Engine::UI::Text> textUI;
    std::optional<LocalisationTextTag> textTag;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Event<>::Token token_ = 0;
};

}  // namespace Corvex::Localisation
