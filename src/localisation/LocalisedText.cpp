/*
 * Three label components share one pattern: find the key, set the label from
 * LocalisationManager::T, and do so again whenever onLanguageChange fires. Two of them take the
 * key from the label's text in Awake, before a translation overwrites it; the third gets it from a
 * text tag and does not subscribe until Start. The callbacks capture a bare this, so OnDestroy
 * must unsubscribe before the component is gone.
 */
#include "localisation/LocalisedText.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/BestFit.h"
#include "localisation/LocalisationManager.h"

using Corvex::Localisation::LocalisationManager;

namespace {

// The label the component needs on its own object; its absence is a scene wiring error.
Engine::UI::Text* RequireLabel(const Engine::Component& component, const char* kind) {
    auto* label = component.GetComponent<Engine::UI::Text>();
    if (label == nullptr) {
        Engine::LogError(
            fmt::format("{0} needs a text label on {1}.", kind, component.gameObject().Name()));
    }
    return label;
}

// A translation may be longer than the English it replaces: the label takes a smaller font
// where it must, rather than running out of its box.
void KeepFitting(Engine::Component& component) {
    // A BestFit already on the object is left alone, so one set up in the scene keeps its settings
    // and a second is not added.
    if (component.GetComponent<Engine::UI::Text>() != nullptr &&
        component.GetComponent<Engine::UI::BestFit>() == nullptr)
        component.gameObject().AddComponent<Engine::UI::BestFit>();
}

}  // namespace

// --- LocalisationSimpleTextUI -------------------------------------------------------------

LocalisationSimpleTextUI::LocalisationSimpleTextUI(const LocalisationSimpleTextUI& other)
    : Engine::Cloneable<LocalisationSimpleTextUI>(other), m_OriginalText(other.m_OriginalText) {}

void LocalisationSimpleTextUI::Awake() {
    m_Text = RequireLabel(*this, "LocalisationSimpleTextUI");
    // Only a component without a key reads the label. A copy brings its key along while its label
    // may already show a translation, which must not become the key.
    if (!m_OriginalText && m_Text)
        m_OriginalText = m_Text->text;
    KeepFitting(*this);
    token_ = LocalisationManager::onLanguageChange.Subscribe([this] { Translate(); });
}

void LocalisationSimpleTextUI::Start() {
    Translate();
}

void LocalisationSimpleTextUI::Translate() {
    Engine::UI::Text* label = m_Text.Get();
    // The key is still missing if Awake found no label, or has not run yet.
    if (label == nullptr || !m_OriginalText)
        return;
    const std::string translation = LocalisationManager::T(*m_OriginalText);
    Engine::LogInfo(*m_OriginalText);
    Engine::LogInfo("Translate to : " + translation);
    label->text = translation;
}

void LocalisationSimpleTextUI::OnDestroy() {
    LocalisationManager::onLanguageChange.Unsubscribe(token_);
}

// --- LocalisationRichTextUI ---------------------------------------------------------------

LocalisationRichTextUI::LocalisationRichTextUI(const LocalisationRichTextUI& other)
    : Engine::Cloneable<LocalisationRichTextUI>(other), m_OriginalText(other.m_OriginalText) {}

void LocalisationRichTextUI::Awake() {
    m_Text = RequireLabel(*this, "LocalisationRichTextUI");
    if (!m_OriginalText && m_Text)
        m_OriginalText = m_Text->text;
    KeepFitting(*this);
    token_ = LocalisationManager::onLanguageChange.Subscribe([this] { Translate(); });
    // Runs after the key is stored, as Translate does nothing without it.
    Translate();
}

void LocalisationRichTextUI::Translate() {
    if (Engine::UI::Text* label = m_Text.Get(); label != nullptr && m_OriginalText)
        label->text = LocalisationManager::T(*m_OriginalText);
}

void LocalisationRichTextUI::OnDestroy() {
    LocalisationManager::onLanguageChange.Unsubscribe(token_);
}

// --- LocalisationSimpleUI -----------------------------------------------------------------

namespace Corvex::Localisation {

// token_ stays 0 in the copy. With the original's value, a copy destroyed before its Start would
// unsubscribe the original.
LocalisationSimpleUI::LocalisationSimpleUI(const LocalisationSimpleUI& other)
    : Engine::Cloneable<LocalisationSimpleUI>(other),
      textUI(other.textUI),
      textTag(other.textTag) {}

void LocalisationSimpleUI::Start() {
    // A label assigned beforehand wins over the one on the same object.
    if (!textUI)
        textUI = GetComponent<Engine::UI::Text>();
    Translate();
    token_ = LocalisationManager::onLanguageChange.Subscribe([this] { Translate(); });
}

void LocalisationSimpleUI::Translate() {
    Engine::UI::Text* label = textUI.Get();
    if (label == nullptr) {
        Engine::LogWarning(fmt::format("Text componennt is missing : {0}", gameObject().Name()));
        return;
    }
    // Without a tag the label keeps the text it has.
    if (textTag)
        label->text = textTag->T();
}

void LocalisationSimpleUI::OnDestroy() {
    // Subscribed only once it has started.
    if (token_ != 0)
        LocalisationManager::onLanguageChange.Unsubscribe(token_);
}

}  // namespace Corvex::Localisation
