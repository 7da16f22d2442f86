// The frame's commands, and how they are compared with the frame drawn last: what matches
// at either end, and the drawing units of what lies between.
#include <algorithm>
#include <cstring>

#include "engine/sdl/UiRenderer.h"
#include "engine/sdl/UiRendererParts.h"

namespace Engine {

using RendererParts::BoundsOf;

void UiRenderer::Frame::Clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
}

void UiRenderer::Frame::Push(Command::Kind kind, SDL_Texture* texture, const SDL_Vertex* v,
                             size_t count, const int* idx, size_t indexCount) {
    Command c;
    c.kind = kind;
    c.texture = texture;
    c.firstVertex = std::uint32_t(vertices.size());
    c.vertexCount = std::uint32_t(count);
    c.firstIndex = std::uint32_t(indices.size());
    c.indexCount = std::uint32_t(indexCount);
    if (count > 0)
        vertices.insert(vertices.end(), v, v + count);
    if (indexCount > 0)
        indices.insert(indices.end(), idx, idx + indexCount);
    commands.push_back(c);
}

bool UiRenderer::Frame::Same(const Command& a, const Frame& other, const Command& b) const {
    // Byte comparison: a vertex is floats and bytes without padding, and a value that merely
    // compares equal in another form (-0 and 0) at worst draws a piece again.
    static_assert(sizeof(SDL_Vertex) == 20, "SDL_Vertex is compared as bytes");
    if (a.kind != b.kind || a.texture != b.texture || a.vertexCount != b.vertexCount ||
        a.indexCount != b.indexCount)
        return false;
    // Nearly every command is a quad: compared at a size known here, without a call.
    if (a.vertexCount == 4 && a.indexCount == 0)
        return RendererParts::SameBytes(VerticesOf(a), other.VerticesOf(b), 4 * sizeof(SDL_Vertex));
    return (a.vertexCount == 0 || std::memcmp(VerticesOf(a), other.VerticesOf(b),
                                              a.vertexCount * sizeof(SDL_Vertex)) == 0) &&
           (a.indexCount == 0 ||
            std::memcmp(IndicesOf(a), other.IndicesOf(b), a.indexCount * sizeof(int)) == 0);
}

bool UiRenderer::CompareWithDrawn() {
    sameHead_ = sameTail_ = 0;
    if (!drawnOnce_)
        return false;
    const auto &now = current_.commands, &then = drawn_.commands;
    const size_t n = now.size(), o = then.size();
    size_t head = 0;
    while (head < n && head < o && current_.Same(now[head], drawn_, then[head])) ++head;
    size_t tail = 0;
    while (tail < n - head && tail < o - head &&
           current_.Same(now[n - 1 - tail], drawn_, then[o - 1 - tail]))
        ++tail;
    sameHead_ = head;
    sameTail_ = tail;
    return head == n && n == o;
}

void UiRenderer::ListCurrentUnits() {
    unitHead_ = unitTail_ = 0;
    const size_t n = current_.commands.size(), o = drawn_.commands.size();
    if (sameHead_ + sameTail_ == 0 || drawnUnits_.empty()) {
        ListUnits(current_, units_, 0);
        return;
    }
    // The units wholly within the commands that match the frame drawn last are that frame's
    // units (those after the change moved by the difference in length): only those between
    // are listed afresh.
    units_.clear();
    size_t head = 0;
    while (head < drawnUnits_.size() && drawnUnits_[head].end <= sameHead_) ++head;
    size_t tail = 0;
    while (tail < drawnUnits_.size() - head &&
           drawnUnits_[drawnUnits_.size() - 1 - tail].first >= o - sameTail_)
        ++tail;
    units_.assign(drawnUnits_.begin(), drawnUnits_.begin() + std::ptrdiff_t(head));
    const std::uint32_t from = head > 0 ? drawnUnits_[head - 1].end : 0;
    const std::uint32_t to =
        tail > 0 ? std::uint32_t(drawnUnits_[drawnUnits_.size() - tail].first + n - o)
                 : std::uint32_t(n);
    if (!ListUnits(current_, units_, from, to)) {
        ListUnits(current_, units_, 0);  // the middle did not end where the rest begins
        return;
    }
    const std::int64_t shift = std::int64_t(n) - std::int64_t(o);
    for (size_t k = drawnUnits_.size() - tail; k < drawnUnits_.size(); ++k) {
        Unit unit = drawnUnits_[k];
        unit.first = std::uint32_t(std::int64_t(unit.first) + shift);
        unit.end = std::uint32_t(std::int64_t(unit.end) + shift);
        units_.push_back(unit);
    }
    unitHead_ = head;
    unitTail_ = tail;
}

bool UiRenderer::ListUnits(const Frame& frame, std::vector<Unit>& out, std::uint32_t from,
                           std::uint32_t to) const {
    if (from == 0)
        out.clear();
    const auto& cmds = frame.commands;
    to = std::min(to, std::uint32_t(cmds.size()));
    std::uint32_t i = from;
    while (i < to) {
        Unit unit;
        unit.first = i;
        if (cmds[i].kind == Command::Kind::BeginTarget) {
            std::uint32_t end = i + 1;
            while (end < cmds.size() && cmds[end].kind != Command::Kind::EndTarget) ++end;
            if (end == cmds.size())
                break;  // never made by Prepare; nothing sensible to draw
            const Command& lay = cmds[end];
            // Only grid points used by the laid triangles count: the others may lie behind
            // the camera.
            const SDL_Vertex* v = frame.VerticesOf(lay);
            const int* idx = lay.indexCount > 0 ? frame.IndicesOf(lay) : nullptr;
            for (std::uint32_t k = 0; k < lay.indexCount; ++k)
                unit.bounds = unit.bounds.Union(BoundsOf(&v[idx[k]], 1));
            unit.end = end + 1;
        } else {
            const Command& c = cmds[i];
            unit.bounds =
                c.vertexCount > 0 ? BoundsOf(frame.VerticesOf(c), c.vertexCount) : PixelRect{};
            unit.end = i + 1;
        }
        out.push_back(unit);
        i = unit.end;
    }
    return i == to;
}

bool UiRenderer::SameUnit(const Unit& a, const Unit& b) const {
    if (a.end - a.first != b.end - b.first)
        return false;
    for (std::uint32_t k = 0; k < a.end - a.first; ++k) {
        if (!current_.Same(current_.commands[a.first + k], drawn_, drawn_.commands[b.first + k]))
            return false;
    }
    return true;
}

}  // namespace Engine
