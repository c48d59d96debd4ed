#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace vx {

/// The store pages: the game's own (to rate it) and the maker's (more games). The store's base
/// address and the maker's id are settings; an address that is not http or https is refused.
class Rate : public Behaviour {
public:
    /// What the player is told when a store page cannot be opened (no store address set).
    static constexpr const char* NO_STORE_PAGE = "Store page not available";

    /// Opens the game's store page (RATE).
    void RateApp();
    /// Opens the maker's store page (MORE GAMES).
    void MoreGames();

    /// The store's details page of `packageId`.
    static std::string AppDetailsPage(const std::string& packageId);
    /// The store's page of the maker `developerId`.
    static std::string DeveloperPage(const std::string& developerId);
};

}  // namespace vx
