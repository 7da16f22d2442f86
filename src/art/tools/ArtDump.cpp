// eurobudget-art-dump FOLDER: writes every picture of the sprite library as FOLDER/<id>.png
// and every sound of the sound bank as FOLDER/<clip id>.wav, to look at and listen to.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "art/SoundBank.h"
#include "art/SpriteLibrary.h"
#include "engine/paint/Painter.h"
#include "engine/paint/RgbaImage.h"
#include "engine/synth/PcmBuffer.h"

namespace {

// All pictures smaller than a screen on one sheet, on a mid grey so white glyphs show.
Engine::RgbaImage ContactSheet(Art::SpriteLibrary& sprites) {
    // The limit of 1000 leaves out the 1280-wide backgrounds and the 1200-wide titles. The kept
    // pointers stay valid because the library owns the images.
    constexpr int cell = 200, columns = 8;
    std::vector<const Engine::RgbaImage*> small;
    for (const std::string& id : Art::SpriteLibrary::Ids()) {
        const Engine::RgbaImage* image = sprites.Get(id);
        if (image != nullptr && image->Width() < 1000) {
            small.push_back(image);
        }
    }
    // Rounds up, so a part-filled last row gets its space: 65 pictures give 72 / 8 = 9 rows.
    const int rows = (int(small.size()) + columns - 1) / columns;
    Engine::RgbaImage sheet(columns * cell, rows * cell);
    Engine::Painter painter(sheet);
    painter.Clear(Engine::PaintColor::Hex(0x6E7681));
    for (size_t i = 0; i < small.size(); ++i) {
        const Engine::RgbaImage& image = *small[i];
        // The smaller ratio keeps the whole picture within 184 pixels, leaving at least 8 on each
        // side. A 512x256 note becomes 184x92, and a 128-pixel picture is enlarged.
        const float fit = std::min(float(cell - 16) / float(image.Width()),
                                   float(cell - 16) / float(image.Height()));
        const float w = float(image.Width()) * fit, h = float(image.Height()) * fit;
        const float x = float(int(i) % columns * cell) + (float(cell) - w) / 2;
        const float y = float(int(i) / columns * cell) + (float(cell) - h) / 2;
        painter.DrawImage(image, {x, y, w, h});
    }
    return sheet;
}

}  // namespace

// Returns 2 for wrong usage, and 1 when the folder can't be made or anything failed to be written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    int failures = 0;
    Art::SpriteLibrary sprites;
    for (const std::string& id : Art::SpriteLibrary::Ids()) {
        // Times the first request, which does the drawing. The contact sheet must come after this
        // loop, or these would be mere cache lookups.
        const auto started = std::chrono::steady_clock::now();
        const Engine::RgbaImage* image = sprites.Get(id);
        const double ms = std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - started)
                              .count();
        // A failure is counted and the loop goes on, so one bad picture doesn't cost the rest.
        if (image == nullptr || !Engine::SavePng(*image, folder / (id + ".png"))) {
            ++failures;
            continue;
        }
        std::printf("%s.png %dx%d drawn in %.1f ms\n", id.c_str(), image->Width(), image->Height(),
                    ms);
    }
    if (!Engine::SavePng(ContactSheet(sprites), folder / "contact_sheet.png")) {
        ++failures;
    }
    // Nothing called StartSynthesis, so all five sounds are synthesised here, on this thread,
    // before the loop starts.
    const Art::SoundBank sounds;
    for (const std::string& id : Art::SoundBank::ClipIds()) {
        const Engine::PcmBuffer* pcm = sounds.Find(id);
        if (pcm == nullptr || !Engine::WriteWav(*pcm, folder / (id + ".wav"))) {
            ++failures;
            continue;
        }
        std::printf("%s.wav %.3f s peak %.3f\n", id.c_str(), pcm->DurationSeconds(), pcm->Peak());
    }
    return failures == 0 ? 0 : 1;
}
