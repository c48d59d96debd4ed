/*
 * Builds store addresses from the configured base address and opens them for the two buttons,
 * posting a notice when opening fails.
 */
#include "game/services/Rate.h"

#include "engine/net/Url.h"
#include "engine/platform/AddressOpener.h"
#include "engine/platform/Application.h"
#include "game/core/GameEnvironment.h"
#include "game/services/ShareNotice.h"

namespace vx {

std::string Rate::AppDetailsPage(const std::string& packageId) {
    // The id is encoded so that a character such as '&' in it cannot end the query value early;
    // DeveloperPage does the same.
    return GameEnvironment::settings().storeBaseUrl + "/store/apps/details?id=" + PercentEncode(packageId);
}

std::string Rate::DeveloperPage(const std::string& developerId) {
    return GameEnvironment::settings().storeBaseUrl + "/store/apps/dev?id=" + PercentEncode(developerId);
}

void Rate::RateApp() {
    if (!AddressOpener::OpenURL(AppDetailsPage(Application::identifier))) ShareNotice::Post(NO_STORE_PAGE);
}

void Rate::MoreGames() {
    if (!AddressOpener::OpenURL(DeveloperPage(GameEnvironment::settings().developerId)))
        ShareNotice::Post(NO_STORE_PAGE);
}

}  // namespace vx
