#pragma once
// A settings store of the test's own, for tests whose code stores settings (loading a
// language stores "Language"): the shared store is opened on a file in a fresh folder for as
// long as this lives, then on the default file again, which a test run keeps in a folder of
// its own (see TestMain.cpp), where a later stray write shows as that test's failure.
#include "engine/core/Files.h"
#include "engine/core/SettingsStore.h"
#include "support/TempDir.h"

namespace TestSupport {

class PrivateSettings {
public:
    PrivateSettings() { Engine::SettingsStore::OpenShared(dir_ / "settings.json"); }
    ~PrivateSettings() {
        Engine::SettingsStore::OpenShared(Engine::Files::ConfigFolder() / "settings.json");
    }
    PrivateSettings(const PrivateSettings&) = delete;
    PrivateSettings& operator=(const PrivateSettings&) = delete;

private:
    TempDir dir_;
};

}  // namespace TestSupport
