#pragma once
// A build description: the settings it ships with, its name and its scenes. Kept for the
// tooling that makes builds; the running game never reads it.
#include <string>
#include <vector>

#include "app/AppSettings.h"

struct Build {
    Corvex::Settings::AppSettings Settings;
    std::string BuildName;
    std::vector<std::string> BuildScenes;
};
