/*
 * Builds a palette from parsed JSON and finds its elements by tag. FromJson passes each list entry
 * to ReadElement, which picks the concrete type by "Kind" and fills it through the small readers
 * above it. ReadEnum and ReadColor are handed the value the new object already holds, so the
 * defaults live in the structs alone. Nothing here catches a ReadError, so one bad element fails
 * the whole palette.
 */
#include "localisation/UIPalette.h"

#include <fmt/format.h>

namespace Corvex::Settings {
namespace Json = Engine::Json;

namespace {

// Accepts 0 to count - 1: with a count of 4, 3 is cast and 4 raises ReadError. The check comes
// before the cast because static_cast would let an unnamed number through.
template <typename E>
E ReadEnum(const Json::Value& object, std::string_view name, E fallback, int count) {
    const Json::Value* member = Json::Find(object, name);
    if (member == nullptr || member->is_null())
        return fallback;
    const std::int32_t number = Json::AsInt32(*member, name);
    if (number < 0 || number >= count)
        throw Json::ReadError(fmt::format("{0}: {1} is out of range", name, number));
    return static_cast<E>(number);
}

Engine::Color ReadColor(const Json::Value& object, std::string_view name, Engine::Color fallback) {
    const Json::Value* member = Json::Find(object, name);
    if (member == nullptr || member->is_null())
        return fallback;
    // Called for its type check alone; the channels are then read one by one, so {"r": 0.5}
    // changes red and keeps the fallback's g, b and a.
    Json::AsObject(*member, name);
    return {Json::ReadFloat(*member, "r", fallback.r), Json::ReadFloat(*member, "g", fallback.g),
            Json::ReadFloat(*member, "b", fallback.b), Json::ReadFloat(*member, "a", fallback.a)};
}

Engine::UI::ColorBlock ReadColorBlock(const Json::Value& object) {
    // A default block supplies the fallback for each member, so a partial object overrides just
    // what it names.
    Engine::UI::ColorBlock block;
    const Json::Value* member = Json::Find(object, "ColorBlock");
    if (member == nullptr || member->is_null())
        return block;
    Json::AsObject(*member, "ColorBlock");
    block.normalColor = ReadColor(*member, "normalColor", block.normalColor);
    block.highlightedColor = ReadColor(*member, "highlightedColor", block.highlightedColor);
    block.pressedColor = ReadColor(*member, "pressedColor", block.pressedColor);
    block.selectedColor = ReadColor(*member, "selectedColor", block.selectedColor);
    block.disabledColor = ReadColor(*member, "disabledColor", block.disabledColor);
    block.colorMultiplier = Json::ReadFloat(*member, "colorMultiplier", block.colorMultiplier);
    block.fadeDuration = Json::ReadFloat(*member, "fadeDuration", block.fadeDuration);
    return block;
}

std::shared_ptr<const UIPaletteElement> ReadElement(const Json::Value& value) {
    Json::AsObject(value, "m_PaletteElements");
    const std::string kind = Json::ReadString(value, "Kind");
    if (kind == "Button") {
        auto button = std::make_shared<UIPaletteButton>();
        button->Tag = Json::ReadString(value, "Tag");
        // The last argument is the number of enumerators, 2 here for Image and Text; an enumerator
        // added later is rejected until it is raised.
        button->TargetGraphic = ReadEnum(value, "TargetGraphic", button->TargetGraphic, 2);
        button->Graphic = Json::ReadString(value, "Graphic");
        button->ImageType = ReadEnum(value, "ImageType", button->ImageType, 4);
        button->ImageColor = ReadColor(value, "ImageColor", button->ImageColor);
        button->ColorBlock = ReadColorBlock(value);
        return button;
    }
    if (kind == "Text") {
        auto text = std::make_shared<UIPaletteText>();
        text->Tag = Json::ReadString(value, "Tag");
        text->TextFont = Json::ReadString(value, "TextFont");
        text->TextStyle = ReadEnum(value, "TextStyle", text->TextStyle, 4);
        text->TextAlignment = ReadEnum(value, "TextAlignment", text->TextAlignment, 9);
        text->TextSize = Json::ReadInt32(value, "TextSize", text->TextSize);
        text->TextColor = ReadColor(value, "TextColor", text->TextColor);
        return text;
    }
    throw Json::ReadError(fmt::format("m_PaletteElements: unknown Kind \"{0}\"", kind));
}

}  // namespace

const UIPaletteElement* UIPalette::GetPaletteElement(std::string_view tag) const {
    // FromJson does not reject duplicate tags, so list order decides. The returned pointer stays
    // owned by the element's shared_ptr.
    for (const auto& element : m_PaletteElements) {
        if (element && element->Tag == tag)
            return element.get();
    }
    return nullptr;
}

UIPalette UIPalette::FromJson(const Json::Value& value) {
    Json::AsObject(value, "Palette");
    UIPalette palette;
    // An absent or null list gives an empty palette, not an error.
    if (const Json::Value* list = Json::Find(value, "m_PaletteElements");
        list != nullptr && !list->is_null()) {
        for (const auto& element : Json::AsArray(*list, "m_PaletteElements"))
            palette.m_PaletteElements.push_back(ReadElement(element));
    }
    return palette;
}

}  // namespace Corvex::Settings
