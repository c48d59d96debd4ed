#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fixtures/GameHarness.h"
#include "game/battle/GameController.h"

namespace vx {
namespace {

/// A player who only buys, merges and fights: buys the cheaper unit while it can afford one and
/// a cell is free, merges every equal pair, fights, declines every video, and answers every
/// pop-up (a new card, a skill offer, a bonus unit) with its first button.
class Bot {
public:
    explicit Bot(GameHarness& game) : game_(game) {}

    bool Active(const std::string& name) {
        const nlohmann::json state = game_.State();
        for (const auto& b : state["buttons"])
            if (b["name"] == name && b["interactable"] == true) return true;
        return false;
    }
    bool PressIfActive(const std::string& name) {
        return Active(name) && game_.Command("press " + name) == "ok";
    }
    /// Closes whatever pop-up is open; true when it closed one. An ad on screen (the
    /// interstitial after a result) is closed first, as it covers everything. Of the skill
    /// picker it takes the first card when that one is free; a card that turns out to ask for a
    /// video (the picker's second round, the chapter offer) has its video closed unwatched, as a
    /// player who declines videos would, and the offer is then declined.
    bool AnswerPopups() {
        bool any = CloseAd();
        while (PressIfActive("CardInfoButton")) any = true;
        if (PressIfActive("SkillCard0")) {
            any = true;
            CloseAd();
        }
        for (const char* name : {"SkillNoThanksButton", "BonusNoThanksButton"})
            while (PressIfActive(name)) any = true;
        return any;
    }
    bool CloseAd() {
        return !game_.State()["ads"]["onScreen"].is_null() && game_.Command("ad close") == "ok";
    }

    void Shop() {
        for (int guard = 0; guard < 40; ++guard) {
            AnswerPopups();
            if (Merge()) continue;
            nlohmann::json s = game_.State();
            if (s["board"].size() >= 15) return;
            const auto& shop = s["shop"];
            int pick = -1;
            for (int i = 0; i < 2; ++i) {
                if (shop[i]["state"] != "active") continue;
                if (pick < 0 || shop[i]["price"].get<int>() < shop[pick]["price"].get<int>()) pick = i;
            }
            if (pick < 0) return;
            if (game_.Command(pick == 0 ? "press BuyFighterButton" : "press BuyArcherButton") != "ok") return;
            ++bought;
        }
    }

    /// Drags one unit onto an equal one; false when no pair is left.
    bool Merge() {
        const nlohmann::json board = game_.State()["board"];
        for (size_t a = 0; a < board.size(); ++a) {
            for (size_t b = a + 1; b < board.size(); ++b) {
                if (board[a]["type"] != board[b]["type"] || board[a]["level"] != board[b]["level"]) continue;
                if (board[a]["level"].get<int>() >= 10) continue;
                const std::string cmd = "drag " + std::to_string(board[b]["cell"].get<int>()) + " " +
                                        std::to_string(board[a]["cell"].get<int>());
                if (game_.Command(cmd) != "ok") return false;
                ++merges;
                return true;
            }
        }
        return false;
    }

    /// One fight from the lobby back to the lobby; false when the game got stuck.
    bool Fight() {
        AnswerPopups();
        const std::string pressed = game_.Command("press FightButton");
        if (pressed != "ok") {
            std::printf("  FightButton: %s\n", pressed.c_str());
            return false;
        }
        GameController* gc = GameController::Instante;
        for (int i = 0; i < 600; ++i) {  // up to 10 minutes of game time
            game_.Frames(60);
            AnswerPopups();
            if (gc->gameState == GameState::Result) break;
        }
        if (gc->gameState != GameState::Result) {
            const nlohmann::json st = game_.State();
            std::printf("  no result: state %d, ts %s, buttons %s panels %s log %s\n",
                        static_cast<int>(gc->gameState), st["timeScale"].dump().c_str(),
                        st["buttons"].dump().c_str(), st["panels"].dump().c_str(), st["log"].dump().c_str());
            return false;
        }
        const bool won = gc->resultType == ResultGameType::Win;
        for (int i = 0; i < 600 && gc->gameState != GameState::Lobby; ++i) {
            AnswerPopups();
            if (!PressIfActive("NextButton") && !PressIfActive("ReplayButton"))
                PressIfActive("NoThanksButton");
            game_.Frames(30);
        }
        if (gc->gameState != GameState::Lobby) {
            std::printf("  not back in the lobby: %s\n", game_.State()["buttons"].dump().c_str());
            return false;
        }
        wins += won ? 1 : 0;
        return true;
    }

    int bought = 0, merges = 0, wins = 0;

private:
    GameHarness& game_;
};

TEST(BotTest, BuyingMergingAndFightingGetsThroughTheFirstChapter) {
    GameHarness game({"", 2024, {}});
    ASSERT_TRUE(game.WaitForGameScene());
    Bot bot(game);
    std::vector<std::string> curve;
    // The suite stops once the chapter is done; VANTRIX_BOT_FIGHTS=100 plays all hundred fights
    // and prints the whole gold curve.
    const char* all = std::getenv("VANTRIX_BOT_FIGHTS");
    const int playAll = all ? std::atoi(all) : 0;
    int fights = 0;
    for (; fights < std::max(100, playAll); ++fights) {
        if (playAll == 0 && game.State()["level"]["global"].get<int>() >= 10) break;
        bot.Shop();
        ASSERT_TRUE(bot.Fight()) << "stuck in fight " << fights + 1;
        const nlohmann::json s = game.State();
        curve.push_back(std::to_string(fights + 1) + ": level " +
                        std::to_string(s["level"]["global"].get<int>()) + ", gold " +
                        std::to_string(s["money"].get<int>()) + ", units " +
                        std::to_string(s["board"].size()));
    }
    for (const std::string& line : curve) std::printf("  %s\n", line.c_str());
    std::printf("  fights %d, wins %d, bought %d, merges %d\n", fights, bot.wins, bot.bought, bot.merges);
    EXPECT_GE(game.State()["level"]["global"].get<int>(), 10) << "chapter 1 has ten levels";
}

}  // namespace
}  // namespace vx
