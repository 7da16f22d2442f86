#pragma once
// The small object that lives for the whole run: it restores the interface language at start
// and holds the game accounts of the current sign-in. One per run: a second copy (the scene
// that holds it loaded again) removes its own object when it is created.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "player/PlayerAccount.h"

class GameManager : public Engine::Cloneable<GameManager> {
public:
    // Language used when none was stored yet.
    static constexpr std::string_view DEFAULT_LANGUAGE = "en";
    // The settings-store key of the interface language.
    static constexpr std::string_view LANGUAGE_KEY = "Language";

    // The registered manager; when none is registered (or it was destroyed) the first one in
    // the loaded scenes is registered and returned; null when there is none at all.
    static GameManager* Instance();

    // Loads the dictionary of `locale` and stores it as the language, also when the dictionary
    // could not be loaded, so that it is tried again at the next start.
    void ChangeLanguage(std::string_view locale);

    // Keeps a copy of the accounts of a sign-in, in their order.
    static void SetPlayerAccounts(const std::vector<PlayerAccountInfo>& accounts);
    static const std::vector<PlayerAccountInfo>& PlayerAccounts() { return playerAccounts; }

    // Loads a scene by name in the background, without a fade (for a control to bind).
    void LoadScene(const std::string& scene);

    // For tests: no manager registered, no accounts.
    static void ResetForTests();

protected:
    void Awake() override;
    void Start() override;

private:
    static inline Engine::Ref<GameManager> instance;
    static inline std::vector<PlayerAccountInfo> playerAccounts;
};
