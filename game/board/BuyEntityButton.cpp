#include "game/board/BuyEntityButton.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/store/PreferenceStore.h"
#include "game/ads/Advertising.h"
#include "game/ads/MediationAds.h"
#include "game/board/MergeGrid.h"
#include "game/board/TutorialController.h"
#include "game/core/BalanceRead.h"
#include "game/core/BattleState.h"
#include "game/core/DebugBalance.h"
#include "game/core/HudPanels.h"
#include "game/core/LevelPosition.h"

namespace vx {

namespace {

bool BoardHasEmptyCell() {
    MergeGrid* grid = MergeGrid::Instante;
    return grid && grid->HaveEmptySlots();
}

}  // namespace

const char* BuyEntityButton::ToString(DisplayState state) {
    switch (state) {
        case DisplayState::Active:
            return "active";
        case DisplayState::Unactive:
            return "unactive";
        case DisplayState::AdActive:
            return "adActive";
        case DisplayState::AdUnactive:
            return "adUnactive";
    }
    return "active";
}

std::string BuyEntityButton::BuyCountKey(EntityType type) {
    return std::string(::vx::ToString(type)) + "BuyCount";
}

void BuyEntityButton::Awake() {
    UpdatePrice();
    DebugBalance::onLoaded().Subscribe(this, [this](const BalanceTable& t) { OnBalanceLoaded(t); });
}

void BuyEntityButton::OnBalanceLoaded(const BalanceTable& data) {
    ReadBalanceInt(data, "BASE PRICE", _basePrice);
    ReadBalance(data, "PRICE COEFFICIENT", _priceCoefficient);
    UpdatePrice();
}

int BuyEntityButton::PriceFor(int basePrice, float coefficient, int buyCount) {
    const int n = std::clamp(buyCount, 0, MAX_BUY_COUNT);
    // The exponent is n + 1, not n: the first purchase makes the price jump from base x 1 to
    // base x coefficient squared. Single precision, as the designers' sheet computes it.
    const float multiplier = n == 0 ? 1.0f : std::pow(coefficient, static_cast<float>(n + 1));
    const double price = static_cast<double>(static_cast<float>(basePrice) * multiplier);
    // Past 2^31 the float no longer fits an int: an infinite or huge product is the cap, never
    // the wrapped value the int conversion would give.
    if (std::isnan(price) || price >= static_cast<double>(MAX_PRICE)) return MAX_PRICE;
    if (price <= 0) return 0;
    const int64_t rounded = std::llrint(price);  // the default rounding mode: half to even
    return static_cast<int>(std::clamp<int64_t>(rounded, 0, MAX_PRICE));
}

int BuyEntityButton::BuyCount() {
    const std::string key = BuyCountKey(_type);
    const int stored = PreferenceStore::Instance().GetInt(key, 0);
    const int n = std::clamp(stored, 0, MAX_BUY_COUNT);
    if (n != stored && stored != warnedCount_) {
        Log::Warning(fmt::format("Preference {} = {} is out of range (0 to {}); {} is used", key, stored,
                                 MAX_BUY_COUNT, n));
        warnedCount_ = stored;
    }
    return n;
}

void BuyEntityButton::UpdatePrice() {
    _currentPrice = PriceFor(_basePrice, _priceCoefficient, BuyCount());
    if (_priceText) _priceText->text = std::to_string(_currentPrice);
}

void BuyEntityButton::ShowState(DisplayState state) {
    _state = state;
    // Only the chosen panel changes to shown, so the others are not re-enabled every frame.
    SetActiveIfPresent(_activePanel, state == DisplayState::Active);
    SetActiveIfPresent(_unactivePanel, state == DisplayState::Unactive);
    SetActiveIfPresent(_adActivePanel, state == DisplayState::AdActive);
    SetActiveIfPresent(_adUnactivePanel, state == DisplayState::AdUnactive);
    const bool priceShown = state == DisplayState::Active || state == DisplayState::Unactive;
    if (_priceText) {
        SetActiveIfPresent(_priceText->gameObject, priceShown);
        _priceText->color = state == DisplayState::Active ? PRICE_WHITE : PRICE_GREY;
    }
    if (_img) {
        const bool looksActive = state == DisplayState::Active || state == DisplayState::AdActive;
        const std::string& sprite = looksActive ? _activeSprite : _unactiveSprite;
        if (_img->sprite != sprite) _img->sprite = sprite;
    }
}

void BuyEntityButton::Update() {
    BattleState* game = BattleState::Instante;
    LevelPosition* level = LevelPosition::Instante;
    if (!game) return;
    const bool affordable = game->wallet.CanAfford(_currentPrice);
    if (!affordable && level && level->currentGlobalLevel > 0) {
        ShowState(Advertising::CanOfferRewardedVideo() && BoardHasEmptyCell() ? DisplayState::AdActive
                                                                              : DisplayState::AdUnactive);
    } else if (!affordable) {
        ShowState(DisplayState::Unactive);
    } else {
        ShowState(DisplayState::Active);
    }
}

void BuyEntityButton::OnBuy() {
    BattleState* game = BattleState::Instante;
    MergeGrid* grid = MergeGrid::Instante;
    HudPanels* ui = HudPanels::Instante;
    if (!game || !grid) return;

    if (_state == DisplayState::AdActive || _state == DisplayState::AdUnactive) {
        // The offer: two free units for a rewarded video. Nothing is paid or counted here; the
        // ad controller adds the units when the video pays out.
        if (!grid->HaveEmptySlots()) {
            if (ui) SetActiveIfPresent(ui->noEmptyCellsInfo, true);
        } else if (!Advertising::CanOfferRewardedVideo()) {
            if (ui) SetActiveIfPresent(ui->noAdInfo, true);
        } else if (game->canUseRewardAd) {
            std::string placement = "get_";
            for (const char* c = ::vx::ToString(_type); *c; ++c)
                placement += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
            placement += "_reward";
            if (MediationAds* ads = MediationAds::Instance)
                ads->ShowRewardedAd(placement, _type == EntityType::Archer ? AdRewardType::BuyArcher
                                                                           : AdRewardType::BuyFighter);
        }
        return;
    }

    // A purchase waits for an idle board: a drop in flight would leave its cell looking free.
    if (!grid->canMove || grid->isDrag) return;
    // A purchase the player cannot make says why, as the video offer does.
    if (!grid->HaveEmptySlots()) {
        if (ui) SetActiveIfPresent(ui->noEmptyCellsInfo, true);
        return;
    }
    if (!game->wallet.CanAfford(_currentPrice)) {
        if (ui) SetActiveIfPresent(ui->notEnoughGoldInfo, true);
        return;
    }
    if (TutorialController* tutorial = TutorialController::Instante;
        tutorial && tutorial->GetCurrentStep() == 0)
        tutorial->NextStep();
    if (!game->wallet.Spend(_currentPrice)) return;
    grid->AddEntity(_type, 1, true, -1, true);
    if (ui) ui->UpdateTopPanelInfo();
    PreferenceStore::Instance().SetInt(BuyCountKey(_type), std::min(BuyCount() + 1, MAX_BUY_COUNT));
    UpdatePrice();
}

}  // namespace vx
