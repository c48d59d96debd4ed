#include "game/services/Rate.h"

#include "engine/net/Url.h"
#include "engine/platform/AddressOpener.h"
#include "engine/platform/Application.h"
#include "game/core/GameEnvironment.h"

namespace vx {

std::string Rate::AppDetailsPage(const std::string& packageId) {
    return GameEnvironment::settings().storeBaseUrl + "/store/apps/details?id=" + PercentEncode(packageId);
}

std::string Rate::DeveloperPage(const std::string& developerId) {
    return GameEnvironment::settings().storeBaseUrl + "/store/apps/dev?id=" + PercentEncode(developerId);
}

void Rate::RateApp() {
    AddressOpener::OpenURL(AppDetailsPage(Application::identifier));
}

void Rate::MoreGames() {
    AddressOpener::OpenURL(DeveloperPage(GameEnvironment::settings().developerId));
}

}  // namespace vx
