#pragma once
#include <array>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/Types.h"

namespace vx {

/// The panel shown at the end of every fight: win or loss title, the fight's gold and a
/// multiplier wheel. The player claims the multiplied gold for a rewarded video (free on the
/// first level) or declines it, then goes on to the next room or replays. Leaving it sets
/// isCompleted for the level controller.
class ResultPanel : public Behaviour {
public:
    float spinSpeed = 1;
    GameObject* winTitle = nullptr;
    GameObject* loseTitle = nullptr;
    GameObject* wheelParticles = nullptr;
    RectTransform* stopper = nullptr;
    Label* winMoneyText = nullptr;
    Label* claimBtnText = nullptr;
    GameObject* noThanksBtn = nullptr;
    GameObject* nextBtn = nullptr;
    GameObject* replayBtn = nullptr;
    Image* claimBtn = nullptr;
    Animator* claimBtnAnim = nullptr;
    /// The claim's video mark: shown only while the claim asks for a video (not on the game's
    /// first level, nor with the free wheel).
    GameObject* claimVideoMark = nullptr;
    /// 0: the look of a claim button that can be used; 1: of one that cannot.
    std::array<std::string, 2> claimButtonSprites{"button", "button"};
    Transform* resultCoinsTr = nullptr;
    bool showResultInterstitial = true;
    bool isCollected = false;
    ResultGameType resultType = ResultGameType::Lose;
    bool isCompleted = false;

    static constexpr int PAYOUT_COINS = 25;

    void OnEnable() override;
    void Update() override;

    /// Called right after the panel is shown: stores the outcome and shows its title.
    void Result(ResultGameType type);
    /// The claim button: the multiplied gold for a rewarded video (or at once when free).
    void Claim();
    /// Declines the wheel's video and leaves the result screen: on to the next room after a win,
    /// back to the same enemies after a loss.
    void NoThanks();
    /// Leaves the result screen, with the result interstitial from the third level of a chapter;
    /// the level controller decides from the outcome where the game goes.
    void NextLevel();
    /// Same as NextLevel.
    void ReplayLevel();
    /// The wheel's rewarded video paid out: collect, and skip the interstitial on leaving.
    void CompleteAd();
    /// The wheel's rewarded video closed without paying: the pointer spins again.
    void FailAd();

    /// Hides the panel under an overlay (the settings); ShowFromOverlay brings it back exactly as
    /// it was, without the reset of a newly shown result.
    void HideUnderOverlay();
    void ShowFromOverlay();

    /// The multiplier under the pointer now.
    int GetWheelMultiplier() const;
    /// The multiplier of the wheel's sector at this pointer angle (degrees, 0 up to 360). The
    /// bounds of a sector belong to neither side and give 2.
    static int MultiplierAtAngle(float angleDeg);

    /// One sector of the painted wheel: pointer angles from `from` to `to` give `multiplier`.
    struct Sector {
        float from, to;
        int multiplier;
    };
    /// The wheel's sectors in angle order; the first and the last are one painted sector that
    /// straddles 0 degrees.
    static const std::array<Sector, 11>& Sectors();

private:
    void Collect();
    void GameResultInterstitials();
    Routine SpawnCoins(int money, int coinCount, Vector3 pos);
    /// The coin loop of SpawnCoins, resumable from the fields below after an overlay.
    Routine SpawnRemainingCoins();
    Routine AutoCollectMultiplier(int multiplier);
    bool IsFirstLevel() const;
    /// Whether a claim pays only after a rewarded video.
    bool ClaimNeedsVideo() const;

    // Progress of the coin burst, kept so an overlay that hides the panel does not lose coins.
    bool _coinsPending = false;
    bool _coinsDelayDone = false;
    int _coinsMoney = 0;
    int _coinsRemaining = 0;
    int _paid = 0;  // what the wheel paid in all (the fight's gold times the multiplier), shown under it
    int _coinsShare = 0;
    int _coinsIndex = 0;
    int _coinsCount = 0;
    Vector3 _coinsPos;
    bool _autoCollecting = false;
    bool _hiddenByOverlay = false;
};

}  // namespace vx
