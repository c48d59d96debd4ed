#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/Types.h"

namespace vx {

/// One of the lobby's buy buttons: buys a level-1 unit of its type for gold at a price that
/// rises with every unit of that type bought. From the second level of the game on, a player
/// who cannot afford it is offered two free units for a rewarded video instead.
class BuyEntityButton : public Behaviour {
public:
    /// What the button shows, decided afresh every frame.
    enum class DisplayState { Active, Unactive, AdActive, AdUnactive };

    EntityType _type = EntityType::Fighter;
    std::string _activeSprite = "button";
    std::string _unactiveSprite = "button";
    Label* _priceText = nullptr;
    Image* _img = nullptr;
    GameObject* _activePanel = nullptr;
    GameObject* _unactivePanel = nullptr;
    GameObject* _adActivePanel = nullptr;
    GameObject* _adUnactivePanel = nullptr;
    /// Price of the first unit. 50 unless the scene sets its built-in value; the balance table
    /// replaces it.
    int _basePrice = 50;
    int _currentPrice = 50;
    float _priceCoefficient = 1.08f;

    /// The most units of one type the price counts. A buy count read from the preferences
    /// outside 0 to this (a hand-edited file) is held inside it, with a warning.
    static constexpr int MAX_BUY_COUNT = 100000;
    /// The highest price: as much gold as a purse can hold. A price that grows past it (a steep
    /// coefficient, a long game) stays there instead of wrapping around to a negative one.
    static constexpr int MAX_PRICE = 2147483647;

    static constexpr Color PRICE_WHITE{1, 1, 1, 1};
    static constexpr Color PRICE_GREY{0.5f, 0.5f, 0.5f, 1};

    void Awake() override;
    void Update() override;

    /// The press: buys for gold, or asks for the rewarded video of the ad offer.
    void OnBuy();
    void OnBalanceLoaded(const BalanceTable& data);
    /// Recomputes the price from the buy count of this type and shows it.
    void UpdatePrice();
    /// The price of the next unit after `buyCount` bought: base × coefficient^(count + 1) (× 1
    /// for the first), in single precision as the designers' sheet computes it, rounded half to
    /// even in 64 bits and held within 0 to MAX_PRICE; the count is held within 0 to
    /// MAX_BUY_COUNT.
    static int PriceFor(int basePrice, float coefficient, int buyCount);

    DisplayState state() const { return _state; }
    /// "active", "unactive", "adActive" or "adUnactive".
    static const char* ToString(DisplayState state);
    /// The preference key counting the units of a type bought for gold, e.g. "FighterBuyCount".
    static std::string BuyCountKey(EntityType type);

private:
    void ShowState(DisplayState state);
    /// This type's buy count from the preferences, held within 0 to MAX_BUY_COUNT (a value
    /// outside is said once in the log).
    int BuyCount();

    int warnedCount_ = 0;  // the out-of-range count last warned about (0: none)

    DisplayState _state = DisplayState::Active;
};

}  // namespace vx
