#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace vx {

/// The art sheet for review: every unit tier of both kinds as it stands on the board and every
/// card picture, each as a 256 × 256 PNG on one shared background and framing, so that tiers
/// can be compared side by side without playing.
namespace gallery {

inline constexpr int PICTURE_SIZE = 256;

/// The file names, in order: fighter-01 … fighter-10, archer-01 … archer-10, card-fighter-01 …
/// card-fighter-10, card-archer-01 … card-archer-10 (each with ".png").
std::vector<std::string> FileNames();

/// Draws the pictures offscreen (no display needed) and writes them into `dir`, which is made
/// when missing. Runs its own engine, so call it when no game runs. False, with `error` set,
/// when the folder cannot be made or a picture cannot be drawn or written.
bool Write(const std::filesystem::path& dir, std::string& error);

}  // namespace gallery
}  // namespace vx
