#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/SaveLoad.h"
#include "game/core/Wallet.h"

namespace vx {
namespace {

int savesAsked = 0;
void CountSave() {
    ++savesAsked;
}

// One step on a wallet: what is done, with which amount, and what must follow.
enum class Op { Credit, FightGold, Spend, Collect };
struct Step {
    Op op;
    int64_t amount;
    bool spent;  // Spend only: whether it took the gold
    int gold;    // the gold after the step
};
struct Case {
    std::string name;
    int start;
    std::vector<Step> steps;
};

// Gold stays within 0..INT_MAX: credits cap instead of wrapping, a spend beyond the gold or of a
// negative amount takes nothing, a negative credit adds nothing.
TEST(WalletTest, GoldNeverGoesBelowZeroNorWraps) {
    const int64_t huge = int64_t{INT_MAX} * 4;
    const std::vector<Case> cases = {
        {"credit near the top caps",
         INT_MAX - 5,
         {{Op::Credit, 10, false, INT_MAX}, {Op::Credit, 1, false, INT_MAX}}},
        {"credit beyond 32 bits caps", 100, {{Op::Credit, huge, false, INT_MAX}}},
        {"fight gold caps too", INT_MAX - 1, {{Op::FightGold, 50, false, INT_MAX}}},
        {"collect caps", INT_MAX, {{Op::Collect, INT_MAX, false, INT_MAX}}},
        {"negative credit adds nothing",
         40,
         {{Op::Credit, -30, false, 40}, {Op::FightGold, INT64_MIN, false, 40}}},
        {"spend within the gold", 100, {{Op::Spend, 60, true, 40}, {Op::Spend, 40, true, 0}}},
        {"spend beyond the gold is refused",
         100,
         {{Op::Spend, 101, false, 100}, {Op::Spend, huge, false, 100}}},
        {"a price that wrapped negative is refused",
         100,
         {{Op::Spend, int64_t{INT_MIN}, false, 100}, {Op::Spend, -1, false, 100}}},
        {"spend of nothing", 0, {{Op::Spend, 0, true, 0}, {Op::Spend, 1, false, 0}}},
        {"all of the gold at the top", INT_MAX, {{Op::Spend, INT_MAX, true, 0}}},
        {"negative restore reads as 0", -500, {{Op::Spend, 1, false, 0}, {Op::Credit, 7, false, 7}}},
    };
    SaveConnection saves(&CountSave);
    for (const Case& c : cases) {
        Wallet w;
        w.Restore(c.start);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            const std::string where = c.name + ", step " + std::to_string(i);
            switch (s.op) {
                case Op::Credit:
                    w.Credit(s.amount);
                    break;
                case Op::FightGold:
                    w.CreditFightGold(s.amount);
                    break;
                case Op::Collect:
                    w.Collect(s.amount);
                    break;
                case Op::Spend:
                    EXPECT_EQ(w.Spend(s.amount), s.spent) << where;
                    break;
            }
            EXPECT_EQ(w.Gold(), s.gold) << where;
            EXPECT_GE(w.Visible(), 0) << where;
            EXPECT_GE(w.FightGold(), 0) << where;
        }
    }
}

// The HUD's figure lags while coins fly and catches up as they land; a spend shows at once.
TEST(WalletTest, TheVisibleFigureFollowsTheCoinsAndTheSpends) {
    SaveConnection saves(&CountSave);
    savesAsked = 0;
    Wallet w;
    w.Restore(500);
    w.StartFight();
    w.CreditFightGold(30);
    w.CreditFightGold(20);
    EXPECT_EQ(w.Gold(), 550);
    EXPECT_EQ(w.FightGold(), 50);
    EXPECT_EQ(w.Visible(), 500) << "the coins still fly";
    w.ShowLanded(30);
    EXPECT_EQ(w.Visible(), 530);
    w.ShowLanded(-30);
    EXPECT_EQ(w.Visible(), 530) << "a negative coin moves nothing";
    w.ShowGold();
    EXPECT_EQ(w.Visible(), 550);
    ASSERT_TRUE(w.Spend(58));
    EXPECT_EQ(w.Visible(), 492);
    EXPECT_EQ(savesAsked, 0) << "only a collect asks for a save";
    w.Collect(500);
    EXPECT_EQ(savesAsked, 1);
    EXPECT_EQ(w.Visible(), 492) << "a collect leaves the figure to the coins or the panel";
    w.StartFight();
    EXPECT_EQ(w.FightGold(), 0);
    EXPECT_EQ(w.Gold(), 992);
    w.Restore(7);
    EXPECT_EQ(w.Visible(), 7);
}

}  // namespace
}  // namespace vx
