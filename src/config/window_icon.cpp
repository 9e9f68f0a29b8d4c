#include "config/window_icon.hpp"

#include <array>

namespace quorvel::config {

namespace {

constexpr std::uint32_t SIZE = 32;

struct Rgba {
    std::uint8_t r, g, b, a;
};

constexpr Rgba CLEAR{0, 0, 0, 0};
constexpr Rgba INK{0x2b, 0x2d, 0x42, 0xff};
constexpr Rgba PAPER{0xf4, 0xeb, 0xd9, 0xff};

// A paper-coloured "Q" on an ink disc, worked out at compile time so the pixels are constant
// data with no generated table in the source.
constexpr Rgba pixel(int x, int y) {
    // Distances from the centre in half pixels keep the arithmetic in integers.
    int dx = 2 * x + 1 - static_cast<int>(SIZE);
    int dy = 2 * y + 1 - static_cast<int>(SIZE);
    int d2 = dx * dx + dy * dy;
    if (d2 > 31 * 31)
        return CLEAR;
    bool ring = d2 >= 13 * 13 && d2 <= 19 * 19;
    // The tail: a short stroke down and to the right of the ring.
    bool tail = dx >= 6 && dx <= 20 && dy >= 6 && dy <= 20 && (dx - dy) * (dx - dy) <= 9;
    return ring || tail ? PAPER : INK;
}

constexpr std::array<std::uint8_t, SIZE * SIZE * 4> make_icon() {
    std::array<std::uint8_t, SIZE * SIZE * 4> bytes{};
    for (std::uint32_t y = 0; y < SIZE; ++y) {
        for (std::uint32_t x = 0; x < SIZE; ++x) {
            Rgba p = pixel(static_cast<int>(x), static_cast<int>(y));
            std::size_t at = (y * SIZE + x) * 4;
            bytes[at] = p.r;
            bytes[at + 1] = p.g;
            bytes[at + 2] = p.b;
            bytes[at + 3] = p.a;
        }
    }
    return bytes;
}

constexpr auto ICON = make_icon();

}  // namespace

WindowIcon default_window_icon() {
    return WindowIcon{ICON, SIZE, SIZE};
}

}  // namespace quorvel::config
