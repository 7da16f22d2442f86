#pragma once
// The application-wide full-screen cover: fades it up (covering the screen) or away. It
// lives across scene changes, so the same cover stays up while one scene goes and the next
// comes. The first fade manager of the run registers itself and uncovers the screen; one
// that a later scene brings removes its own object at once.
//
// The cover blocks pointer input from the start of any fade until the end of a fade that
// uncovers the screen. Nothing prevents two fades at once; the one that ends last wins.
#include "engine/scene/Component.h"
#include "engine/ui/CanvasGroup.h"

namespace Valdrin::General {

class ScreenFadeManager : public Engine::Cloneable<ScreenFadeManager> {
public:
    static constexpr float FADE_TIME = 0.5f;

    // --- Set in the scene ---
    // Covers the whole screen; alpha 1 is fully covered.
    Engine::Ref<Engine::UI::CanvasGroup> fadeCanvas;

    // The registered fade manager; when none is, the first one found in the loaded scenes,
    // which is then registered. Null when there is none.
    static ScreenFadeManager* Instance();

    // Covers (true) or uncovers (false) the screen linearly over FADE_TIME from the cover's
    // current alpha; takes the full time even when it starts at its goal.
    Engine::Task<> Fade(bool isFadeout);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Engine::Task<> FadeCover(Engine::Ref<Engine::UI::CanvasGroup> cover, bool isFadeout);

    static inline Engine::Ref<ScreenFadeManager> instance;
};

}  // namespace Valdrin::General
