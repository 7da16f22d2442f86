// eurobudget-icon FOLDER NAME: writes the game's icon into FOLDER as a freedesktop icon theme
// does it (hicolor/NxN/apps/NAME.png for every size desktops use, hicolor/scalable/apps/
// NAME.svg), for the install to copy.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "AppIcon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER NAME\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(argv[1]) / "hicolor";
    const std::string name = argv[2];
    std::error_code ec;
    for (const int size : {48, 64, 128, 256, 512}) {
        const fs::path dir = folder / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        fs::create_directories(dir, ec);
        if (ec || !Engine::SavePng(AppIcon::Draw(size), dir / (name + ".png"))) {
            std::fprintf(stderr, "cannot write the %d px icon into %s\n", size, dir.c_str());
            return 1;
        }
    }
    const fs::path scalable = folder / "scalable" / "apps";
    fs::create_directories(scalable, ec);
    std::ofstream svg(scalable / (name + ".svg"), std::ios::binary);
    svg << AppIcon::Svg();
    svg.close();
    if (ec || !svg) {
        std::fprintf(stderr, "cannot write the scalable icon into %s\n", scalable.c_str());
        return 1;
    }
    return 0;
}
