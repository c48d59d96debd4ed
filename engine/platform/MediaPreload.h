#pragma once

namespace vx::media {

/// The font library's run-time name, as the Debian package installs it.
inline constexpr const char* FONT_LIBRARY = "libSDL2_ttf-2.0.so.0";

/// Loads the font library (engine/platform/MediaLibraries.h) without making its table and
/// without logging, so it may run on another thread while the window opens; Fonts() then finds
/// it loaded. Failures are left for Fonts() to report.
void LoadFontLibraryEarly();

}  // namespace vx::media
