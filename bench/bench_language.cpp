// Switching the interface language: LocalisationManager::LoadDicionary of a dictionary of
// 5,000 keys (read from the resources, parsed, every entry logged to the log file as the
// game does) while 300 localised labels on a canvas translate themselves again, and the frame
// after it in which they are fitted to their boxes. This is what a click on a language
// button costs before the next picture.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localisation/LocalisationManager.h"
#include "localisation/LocalisedText.h"

namespace {

namespace fs = std::filesystem;
using Corvex::Localisation::LocalisationManager;

constexpr int LABELS = 300;

void WriteDictionary(const fs::path& file, int keys, const std::string& language) {
    Engine::Json::Value json = Engine::Json::Value::object();
    for (int i = 0; i < keys; ++i)
        json[fmt::format("Text number {0} of the game", i)] =
            fmt::format("{0}: Übersetzung Nummer {1} des Spiels", language, i);
    std::ofstream(file) << Engine::Json::Dump(json);
}

void BM_SwitchLanguage(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    std::string folder = (fs::temp_directory_path() / "eb-bench-language-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    const fs::path root = folder;
    fs::create_directories(root / "assets/Localisation");
    WriteDictionary(root / "assets/Localisation/dictionary_xa.json", keys, "xa");
    WriteDictionary(root / "assets/Localisation/dictionary_xb.json", keys, "xb");
    Engine::Resources::SetRoot(root / "assets");
    Engine::SettingsStore::OpenShared(root / "settings.json");
    Engine::SetLogFile(root / "game.log");
    Engine::SetStderrLevel(Engine::LogLevel::Warning);
    {
        Engine::HeadlessDriver driver;
        auto& canvas = Engine::UI::CreateUIObject("Canvas").gameObject();
        canvas.AddComponent<Engine::UI::Canvas>();
        for (int i = 0; i < LABELS; ++i) {
            auto& rect = Engine::UI::CreateUIObject(fmt::format("Label{0}", i), &canvas);
            rect.SetSizeDelta({400.0f, 60.0f});
            auto& label = rect.gameObject().AddComponent<Engine::UI::Text>();
            label.text = fmt::format("Text number {0} of the game", i * (keys / LABELS));
            label.fontSize = 30;
            rect.gameObject().AddComponent<LocalisationSimpleTextUI>();
        }
        driver.AdvanceFrame();
        bool second = false;
        for (auto _ : state) {
            if (!LocalisationManager::LoadDicionary(second ? "xb" : "xa")) {
                state.SkipWithError("the dictionary did not load");
                break;
            }
            driver.AdvanceFrame();
            second = !second;
        }
        state.counters["keys"] = static_cast<double>(LocalisationManager::EntryCount());
    }
    Engine::SetLogFile({});
    LocalisationManager::ResetForTests();
    std::error_code ec;
    fs::remove_all(root, ec);
}
BENCHMARK(BM_SwitchLanguage)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
