#include "engine/platform/MediaPreload.h"

#include <dlfcn.h>

namespace vx::media {

void LoadFontLibraryEarly() {
    // The handle is kept, as Fonts() keeps its own: the library stays until the program ends.
    dlopen(FONT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
}

}  // namespace vx::media
