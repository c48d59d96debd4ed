/*
 * Runs the end-of-fight screen: a pointer turns over a multiplier wheel, and a claim pays the
 * fight's gold times the sector under it. OnEnable resets the state and Result then picks the
 * title. Update turns the pointer while isCollected is false, so that flag also fixes the
 * multiplier. Claim reaches Collect at once when free, or through CompleteAd after a video; the
 * first level gets there by AutoCollectMultiplier. Collect pays the wallet and starts the coin
 * burst, whose progress lives in fields so OnEnable can resume it after an overlay.
 */
#include "game/progression/ResultPanel.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Rounding.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/ads/Advertising.h"
#include "game/ads/MediationAds.h"
#include "game/core/BattleState.h"
#include "game/core/HudPanels.h"
#include "game/core/LevelPosition.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SaveLoad.h"
#include "game/progression/FlyCoin.h"

namespace vx {

namespace {

// How fast the pointer turns at spinSpeed 1, in degrees per second.
constexpr float POINTER_DEGREES_PER_SECOND = 900;

void SetText(Label* label, int value) {
    if (label) label->text = std::to_string(value);
}

}  // namespace

const std::array<ResultPanel::Sector, 11>& ResultPanel::Sectors() {
    static const std::array<Sector, 11> sectors{{{0, 10, 3},
                                                 {10, 46.5f, 2},
                                                 {46.5f, 82.4f, 5},
                                                 {82.4f, 118, 2},
                                                 {118, 154, 3},
                                                 {154, 190.2f, 2},
                                                 {190.2f, 225.8f, 2},
                                                 {225.8f, 262.1f, 3},
                                                 {262.1f, 297.7f, 2},
                                                 {297.7f, 334.9f, 3},
                                                 {334.9f, 360, 3}}};
    return sectors;
}

int ResultPanel::MultiplierAtAngle(float angleDeg) {
    for (const Sector& s : Sectors()) {
        if (angleDeg > s.from && angleDeg < s.to) return s.multiplier;
    }
    return 2;  // exactly on a bound, or outside 0..360
}

int ResultPanel::GetWheelMultiplier() const {
    if (!stopper) return 2;
    return MultiplierAtAngle(stopper->eulerAngles().z);
}

bool ResultPanel::IsFirstLevel() const {
    LevelPosition* level = LevelPosition::Instante;
    return level && level->currentChapter == 0 && level->currentLevel == 0;
}

// A missing BattleState or LevelPosition counts as not free, so the claim then asks for a video.
bool ResultPanel::ClaimNeedsVideo() const {
    const BattleState* game = BattleState::Instante;
    const LevelPosition* level = LevelPosition::Instante;
    return !(game && game->FreeWheel) && !(level && level->currentGlobalLevel == 0);
}

void ResultPanel::OnEnable() {
    if (_hiddenByOverlay) {
        // Back from the settings: everything stays as it was. Only the routines that hiding cut
        // short start again, so the first level still collects by itself and no coin is lost.
        _hiddenByOverlay = false;
        // The routine begins anew, with a fresh random wait. Collect clears _autoCollecting, so a
        // wheel already paid is not collected again here.
        if (_autoCollecting && !isCollected) StartCoroutine(AutoCollectMultiplier(5));
        // Carries on from _coinsIndex, so coins spawned before the overlay are not repeated. If
        // the opening delay was cut short, it runs again in full.
        if (_coinsPending) StartCoroutine(SpawnRemainingCoins());
        return;
    }
    showResultInterstitial = true;
    isCollected = false;
    isCompleted = false;
    _coinsPending = false;
    _autoCollecting = false;
    SetActiveIfPresent(wheelParticles, false);
    SetActiveIfPresent(loseTitle, false);
    SetActiveIfPresent(winTitle, false);
    SetActiveIfPresent(nextBtn, false);
    SetActiveIfPresent(replayBtn, false);
    SetActiveIfPresent(noThanksBtn, true);
    if (claimBtn) SetActiveIfPresent(claimBtn->gameObject, true);
    SetActiveIfPresent(claimVideoMark, ClaimNeedsVideo());
    if (BattleState::Instante) {
        const int c = BattleState::Instante->wallet.FightGold();
        SetText(winMoneyText, SaturatingMultiply(c, GetWheelMultiplier()));
        SetText(claimBtnText, SaturatingMultiply(c, GetWheelMultiplier()));
    }
    // Without a pointer the wheel can never stop on a sector, so such a panel keeps its buttons.
    if (IsFirstLevel() && stopper) {
        _autoCollecting = true;
        StartCoroutine(AutoCollectMultiplier(5));
    }
}

void ResultPanel::HideUnderOverlay() {
    if (!gameObject->activeSelf()) return;
    // Set only for a panel that was showing, so ShowFromOverlay cannot open one that was closed.
    // OnEnable reads the flag to skip its reset, then clears it.
    _hiddenByOverlay = true;
    gameObject->SetActive(false);
}

void ResultPanel::ShowFromOverlay() {
    if (!_hiddenByOverlay) return;
    gameObject->SetActive(true);
}

void ResultPanel::Update() {
    const bool adReady = Advertising::CanOfferRewardedVideo();
    if (claimBtn) claimBtn->sprite = claimButtonSprites[adReady ? 0 : 1];
    if (claimBtnAnim) {
        // The other look's trigger is dropped, so a stale one cannot flip the button back.
        claimBtnAnim->ResetTrigger(adReady ? "Unactive" : "Active");
        claimBtnAnim->SetTrigger(adReady ? "Active" : "Unactive");
    }

    // Past this point the wheel is live. Returning early holds the pointer still and keeps Update
    // from overwriting the paid sum that Collect writes, while the claim button's look above still
    // follows ad readiness.
    if (isCollected) return;
    if (stopper) {
        const float z = stopper->eulerAngles().z;
        // The turn scales with frame time: at spinSpeed 1 a frame of 0.02 s adds 0.02 × 900 = 18
        // degrees.
        stopper->SetLocalRotation(
            Quaternion::Euler(0, 0, z + (Time::deltaTime() * POINTER_DEGREES_PER_SECOND) * spinSpeed));
    }
    if (BattleState::Instante) {
        const int shown = SaturatingMultiply(BattleState::Instante->wallet.FightGold(), GetWheelMultiplier());
        SetText(winMoneyText, shown);
        SetText(claimBtnText, shown);
    }
}

// Must come after the panel is enabled, because the reset in OnEnable hides both titles. The
// stored type later decides which button Collect shows and where NoThanks leads.
void ResultPanel::Result(ResultGameType type) {
    resultType = type;
    SetActiveIfPresent(winTitle, type == ResultGameType::Win);
    SetActiveIfPresent(loseTitle, type == ResultGameType::Lose);
}

void ResultPanel::Claim() {
    HudPanels* ui = HudPanels::Instante;
    if (!Advertising::CanOfferRewardedVideo()) {
        if (ui) SetActiveIfPresent(ui->noAdInfo, true);
        return;
    }
    BattleState* game = BattleState::Instante;
    if (!game) return;
    if (!ClaimNeedsVideo()) {
        Collect();
        return;
    }
    if (!game->canUseRewardAd) return;  // another rewarded video is under way
    // Neither button is hidden yet, so after FailAd the player can claim again or decline.
    isCollected = true;                 // the pointer stops where it is while the video plays
    if (MediationAds* ads = MediationAds::Instance)
        ads->ShowRewardedAd("wheel_reward", AdRewardType::MoneyWheel);
}

void ResultPanel::Collect() {
    SetActiveIfPresent(noThanksBtn, false);
    if (claimBtn) SetActiveIfPresent(claimBtn->gameObject, false);
    isCollected = true;
    _autoCollecting = false;
    SetActiveIfPresent(wheelParticles, true);

    // Read after isCollected is set, with the pointer at rest, so the payout matches the sector
    // the player sees.
    const int m = GetWheelMultiplier();
    BattleState* game = BattleState::Instante;
    const int c = game ? game->wallet.FightGold() : 0;
    SetActiveIfPresent(nextBtn, resultType == ResultGameType::Win);
    SetActiveIfPresent(replayBtn, resultType == ResultGameType::Lose);

    // Taken in 64 bits and capped, so a huge battle gold cannot wrap into a negative payout.
    const int64_t product = static_cast<int64_t>(c) * m - c;
    // The wallet is handed only the part above the plain fight gold: 40 gold on a 5 sector gives
    // 40 × 5 - 40 = 160 extra, and _paid becomes 200.
    const int extra = static_cast<int>(std::clamp<int64_t>(product, 0, INT_MAX));
    if (game) game->wallet.Collect(extra);
    _paid = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(c) + extra, 0, INT_MAX));
    SetText(winMoneyText, _paid);
    const Vector3 pos = resultCoinsTr ? resultCoinsTr->position() : transform->position();
    StartCoroutine(SpawnCoins(extra, PAYOUT_COINS, pos));
}

Routine ResultPanel::SpawnCoins(int money, int coinCount, Vector3 pos) {
    _coinsPending = true;
    _coinsDelayDone = false;
    _coinsMoney = money;
    _coinsRemaining = money;
    // Integer division drops the remainder, which the last coin makes up: 160 over 25 coins is 6
    // each, and after 24 coins 160 - 144 = 16 is left for the last. With less money than coins the
    // share is 0 and the last coin carries everything.
    _coinsShare = coinCount > 0 ? money / coinCount : 0;
    _coinsIndex = 0;
    _coinsCount = coinCount;
    _coinsPos = pos;
    co_await SpawnRemainingCoins();
}

Routine ResultPanel::SpawnRemainingCoins() {
    // Skipped on a resume once the pause has been served, so the burst goes on without a second
    // wait.
    if (!_coinsDelayDone) {
        co_await WaitForSeconds{0.5f};
        _coinsDelayDone = true;
    }
    HudPanels* ui = HudPanels::Instante;
    ObjectPooling* pool = ObjectPooling::Instante;
    while (_coinsIndex < _coinsCount) {
        const bool last = _coinsIndex == _coinsCount - 1;
        if (GameObject* coin = pool ? pool->GetObject("FlyCoin", true) : nullptr) {
            if (ui) coin->transform->SetParent(ui->collectPanel);
            const float r1 = Random::Range(0.9f, 1.1f);
            const float r2 = Random::Range(0.9f, 1.1f);
            const float r3 = Random::Range(0.9f, 1.1f);
            coin->transform->SetPosition({_coinsPos.x * r1, _coinsPos.y * r2, _coinsPos.z * r3});
            if (FlyCoin* fly = coin->GetComponent<FlyCoin>())
                fly->moneyCount = last ? _coinsRemaining : _coinsShare;
        }
        // Progress is stored before the wait below, the point where hiding the panel can cut the
        // loop, so a resumed burst starts with the next coin.
        _coinsRemaining -= _coinsShare;
        _coinsIndex += 1;
        co_await WaitForFixedUpdate{};
    }
    _coinsPending = false;
    // The figure under the wheel keeps saying what was paid, the automatic x5 included.
    SetText(winMoneyText, _paid);
}

// Takes both buttons away, then checks the pointer once a frame until it stands on the wanted
// sector. The 5 sector spans 35.9 of 360 degrees, so a frame that steps over it only means waiting
// for a later turn.
Routine ResultPanel::AutoCollectMultiplier(int multiplier) {
    SetActiveIfPresent(noThanksBtn, false);
    if (claimBtn) SetActiveIfPresent(claimBtn->gameObject, false);
    co_await WaitForSeconds{Random::Range(0.5f, 1.25f)};
    for (;;) {
        if (isCollected) co_return;
        if (GetWheelMultiplier() == multiplier) {
            Collect();
            co_return;
        }
        co_await WaitForEndOfFrame{};
    }
}

// Declining never calls Collect, so no multiplied extra is paid and no coins are spawned.
void ResultPanel::NoThanks() {
    SetActiveIfPresent(noThanksBtn, false);
    if (claimBtn) SetActiveIfPresent(claimBtn->gameObject, false);
    if (resultType == ResultGameType::Win)
        NextLevel();
    else
        ReplayLevel();
}

void ResultPanel::NextLevel() {
    // Must run before the panel is switched off, since it tells a win from a loss by which title
    // is active in the hierarchy.
    GameResultInterstitials();
    isCompleted = true;
    // Leaving stops the coin burst: coins not yet spawned never reach the shown gold.
    _coinsPending = false;
    _autoCollecting = false;
    gameObject->SetActive(false);
    if (HudPanels* ui = HudPanels::Instante) SetActiveIfPresent(ui->inGamePanel, false);
}

void ResultPanel::ReplayLevel() {
    // Same steps as NextLevel: the level controller decides from the outcome where to go.
    NextLevel();
}

void ResultPanel::GameResultInterstitials() {
    LevelPosition* level = LevelPosition::Instante;
    // The first two levels of a chapter never show one.
    MediationAds* ads = MediationAds::Instance;
    // currentLevel counts from 0, so 0 and 1 are skipped and the third level, 2, is the first that
    // can show one.
    if (!level || !ads || level->currentLevel < 2 || !showResultInterstitial) return;
    if (winTitle && winTitle->activeInHierarchy())
        ads->ShowInterstitial("Win_Level");
    else if (loseTitle && loseTitle->activeInHierarchy())
        ads->ShowInterstitial("Lose_Level");
}

void ResultPanel::CompleteAd() {
    // Claim froze the pointer before the video, so Collect reads the sector the player claimed.
    // The interstitial stays off until the next full reset in OnEnable.
    Collect();
    showResultInterstitial = false;
}

void ResultPanel::FailAd() {
    isCollected = false;
}

}  // namespace vx
