// The default window icon: the 32 x 32 RGBA pixels of icons/32x32.png, constant data of the
// program (tools/embed_icon.cpp writes the definition when the program is built).
#pragma once

#include <cstdint>
#include <span>

namespace quorvel::config {

struct WindowIcon {
    std::span<const std::uint8_t> rgba;  // four bytes a pixel: red, green, blue, alpha
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

WindowIcon default_window_icon();

}  // namespace quorvel::config
