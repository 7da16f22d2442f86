#pragma once
// Class-level conveniences of the framework layer: list helpers, content hashes, UTF-8 text,
// 2D rotation, and (below the pure helpers) the ones that work on scene objects and the
// message bus.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Vector.h"

namespace Corvex::Utils {

namespace Detail {
// The element's hash folded to 32 bits, as the content hashes combine them.
template <typename T, typename Hash>
std::uint32_t Hash32(const T& value, const Hash& hash) {
    return static_cast<std::uint32_t>(hash(value));
}
}  // namespace Detail

class Extensions {
public:
    // 19, then for each element in order: * 31 + element hash, wrapping at 32 bits. The same
    // elements in the same order give the same hash; an empty list gives 19.
    template <typename List, typename Hash = std::hash<typename List::value_type>>
    requires(!requires { typename List::mapped_type; }) static std::int32_t
        GetContentHashCode(const List& list, Hash hash = {}) {
        std::uint32_t h = 19u;
        for (const auto& element : list) h = h * 31u + Detail::Hash32(element, hash);
        return static_cast<std::int32_t>(h);
    }

    // 0, then for each pair: ^= 31 * key hash + value hash + 16337, wrapping at 32 bits, so the
    // order of the pairs does not matter; an empty dictionary gives 0.
    template <typename Map, typename KeyHash = std::hash<typename Map::key_type>,
              typename ValueHash = std::hash<typename Map::mapped_type>>
    requires requires { typename Map::mapped_type; }
    static std::int32_t GetContentHashCode(const Map& dictionary, KeyHash keyHash = {},
                                           ValueHash valueHash = {}) {
        std::uint32_t h = 0u;
        for (const auto& [key, value] : dictionary)
            h ^= 31u * Detail::Hash32(key, keyHash) + Detail::Hash32(value, valueHash) + 16337u;
        return static_cast<std::int32_t>(h);
    }

    // Exchanges two elements; both indices must be in range.
    template <typename List>
    static void Swap(List& list, std::size_t indexA, std::size_t indexB) {
        using std::swap;
        swap(list[indexA], list[indexB]);
    }

    // True when 0 <= index < the list's length.
    template <typename List>
    static bool InRange(const List& list, long long index) {
        return index >= 0 && static_cast<unsigned long long>(index) < std::size(list);
    }

    // Shuffles in place: for n from the length down to 2, exchanges element n - 1 with a
    // uniformly drawn k in [0, n - 1]. Lists with fewer than two elements stay as they are.
    template <typename List>
    static void Shuffle(List& list) {
        for (std::size_t n = std::size(list); n > 1; --n) {
            const int k = Rng().Next(0, static_cast<int>(n));
            Swap(list, static_cast<std::size_t>(k), n - 1);
        }
    }

    // Rotates `vector2` about `point` by `angle` degrees counter-clockwise.
    static Engine::Vector2 RotateAroundPoint(Engine::Vector2 vector2, Engine::Vector2 point,
                                             float angle);

    // UTF-8 bytes of the text, and text from UTF-8 bytes; every ill-formed sequence in the
    // bytes becomes one U+FFFD replacement character, so the result is always valid UTF-8.
    static std::vector<std::uint8_t> GetBytes(std::string_view str);
    static std::string GetString(const std::vector<std::uint8_t>& bytes);

    // The generator Shuffle draws from: made on first use, seeded like every other generator of
    // the game (from the clock, or from the shared source under --seed).
    static Engine::SeededGenerator& Rng();
};

}  // namespace Corvex::Utils
