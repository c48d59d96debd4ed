/*
 * Turns the text of an input field into the wallet's gold, then refreshes the top panel and
 * requests a save.
 */
#include "game/session/DebugPanel.h"

#include <charconv>

#include "game/battle/GameController.h"
#include "game/battle/UIController.h"
#include "game/session/SaveLoadManager.h"

namespace vx {

void DebugPanel::SetMoneyDebug() {
    if (!debugMoneyInputField || !GameController::Instante) return;
    const std::string& text = debugMoneyInputField->text();
    int value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars accepts no leading plus sign, so it is skipped here.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Rejects an empty field, trailing characters as in "12a", and numbers too large for an int.
    if (ec != std::errc() || ptr != end || begin == end) return;
    GameController* game = GameController::Instante;
    game->wallet.Restore(value);
    if (UIController::Instante) UIController::Instante->UpdateTopPanelInfo();
    SaveLoadManager::SaveData();
}

}  // namespace vx
