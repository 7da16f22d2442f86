#pragma once
// The value records that describe one popup: what kind of container shows it, its title, the
// items of its body and its two buttons. They are copied whole wherever they go (queues,
// button handlers), so a caller may take a ready-made record, change a field and pass it on
// without touching anybody else's copy.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace Popup {

// Selects the container, its queue and its animation.
enum class PopupType : std::int32_t {
    LARGE = 0,
    SMALL = 1,
};

enum class PopupContentType : std::int32_t {
    IMAGE = 0,
    TEXT = 1,
};

// One item of the popup's body.
struct PopupContent {
    PopupContentType ContentType = PopupContentType::TEXT;
    // Shown by a TEXT item.
    std::string Text;
    // Sprite id shown by an IMAGE item.
    std::string Image;
    // Tint of an IMAGE item's picture.
    Engine::Color Color = Engine::Color::White();

    static PopupContent MakeText(std::string text) {
        PopupContent c;
        c.ContentType = PopupContentType::TEXT;
        c.Text = std::move(text);
        return c;
    }
    static PopupContent MakeImage(std::string sprite,
                                  Engine::Color color = Engine::Color::White()) {
        PopupContent c;
        c.ContentType = PopupContentType::IMAGE;
        c.Image = std::move(sprite);
        c.Color = color;
        return c;
    }
};

struct PopupButtonCreateInfo {
    // The button is shown only when set.
    bool IsUsed = false;
    // The label, shown as it is (builders translate it themselves).
    std::string Text;
    // Runs when the button is pressed, before the popup starts to close; may be empty.
    std::function<void()> OnClickAction;
};

struct PopupCreateInfo {
    Popup::PopupType PopupType = Popup::PopupType::LARGE;
    std::string Title;
    std::vector<PopupContent> Content;
    PopupButtonCreateInfo LeftButtonCreateInfo;
    PopupButtonCreateInfo RightButtonCreateInfo;
    // While the popup is up, a dimming backdrop covers the scene behind it.
    bool BlockBackground = false;
};

}  // namespace Popup
