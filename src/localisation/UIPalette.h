#pragma once
// The UI palette carried by the application settings: named style elements for buttons and
// texts. Only looked up by tag; nothing in the game applies it on its own.
//
// JSON form: {"m_PaletteElements": [element, ...]}, each element an object with "Kind"
// ("Button" or "Text"), "Tag" and the fields of its kind below (enumerations as their numbers,
// colours as {"r", "g", "b", "a"}); missing members keep their defaults.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Corvex::Settings {

struct UIPaletteElement {
    virtual ~UIPaletteElement() = default;
    std::string Tag;
};

enum class TargetGraphic : std::int32_t {
    Image = 0,
    Text = 1,
};

struct UIPaletteButton : UIPaletteElement {
    Corvex::Settings::TargetGraphic TargetGraphic = Corvex::Settings::TargetGraphic::Image;
    std::string Graphic;  // sprite id
    Engine::UI::ImageType ImageType = Engine::UI::ImageType::Simple;
    Engine::Color ImageColor = Engine::Color::White();
    Engine::UI::ColorBlock ColorBlock;
};

struct UIPaletteText : UIPaletteElement {
    std::string TextFont;
    Engine::UI::FontStyle TextStyle = Engine::UI::FontStyle::Normal;
    Engine::UI::TextAnchor TextAlignment = Engine::UI::TextAnchor::UpperLeft;
    std::int32_t TextSize = 14;
    Engine::Color TextColor = Engine::Color::Black();
};

class UIPalette {
public:
    std::vector<std::shared_ptr<const UIPaletteElement>> m_PaletteElements;

    // The first element whose Tag equals `tag` exactly, or null.
    const UIPaletteElement* GetPaletteElement(std::string_view tag) const;

    // Raises Engine::Json::ReadError for a member of the wrong type, an unknown "Kind" or an
    // enumeration number out of range.
    static UIPalette FromJson(const Engine::Json::Value& value);
};

}  // namespace Corvex::Settings
