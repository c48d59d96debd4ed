/*
 * Returns the text of VANTRIX_VERSION as a new string.
 */
#include "engine/platform/Application.h"

namespace vx {

std::string Application::version() {
    return VANTRIX_VERSION;
}

}  // namespace vx
