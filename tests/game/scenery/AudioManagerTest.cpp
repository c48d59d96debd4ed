/*
 * Runs the audio manager inside a small scene on a real engine and checks which clips start, at
 * what volume and on which step. The fixture builds one object with three sources, and each test
 * then calls the manager directly or advances frames and reads the sources' state and the clips'
 * play counts. Preferences, the log and the random generator are reached through global access, so
 * they are set up before the scene is built. The ambience test depends on the exact order of
 * random draws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"
#include "engine/store/PreferenceStore.h"
#include "game/scenery/AudioManager.h"

namespace vx {
namespace {

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Log::ClearRecent();
        PreferenceStore::Instance().Open(PreferenceStore::IN_MEMORY);
        Random::InitState(SEED);
    }
    // The preference is written before the scene loads, so the manager finds it when it starts.
    // The closing frame lets that start happen, and tests may read the volumes as soon as this
    // returns.
    void Build(int sound) {
        PreferenceStore::Instance().SetInt("sound", sound);
        engine.scenes().Register("S", [this](Scene& s) {
            GameObject* go = s.CreateObject("AudioManager");
            audio = go->AddComponent<AudioManager>();
            audio->_musicSource = go->AddComponent<AudioSource>();
            audio->_musicSource->clip = music.get();
            audio->_musicSource->loop = true;
            audio->_musicSource->playOnAwake = true;
            audio->_ambienceSource = go->AddComponent<AudioSource>();
            audio->_soundSource = go->AddComponent<AudioSource>();
            // Only raw pointers are handed over. The fixture keeps ownership of the clips, and the
            // order of this list is what the drawn index refers to.
            for (auto& clip : ambience) audio->_ambienceSounds.push_back(clip.get());
            audio->_hitSound = hit.get();
            audio->_killSound = kill.get();
            audio->_coinSound = coin.get();
        });
        engine.scenes().LoadScene("S");
        engine.RunFrame(DT);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(DT);
    }
    std::vector<float> Volumes() const {
        return {audio->_musicSource->volume(), audio->_ambienceSource->volume(),
                audio->_soundSource->volume()};
    }
    int Logged(const std::string& text) const {
        int n = 0;
        // Adds one for each message equal to the whole text; a message that merely contains it
        // does not count.
        for (const std::string& m : Log::Messages()) n += m == text;
        return n;
    }

    static constexpr uint32_t SEED = 1234;
    static constexpr double DT = 1.0 / 60;
    // The clips are declared before the session. Members are destroyed in reverse order, so the
    // session goes first and the clips outlive the sources that point at them.
    std::unique_ptr<AudioClip> music = Synth(2.0f).ToClip("music");
    std::unique_ptr<AudioClip> other = Synth(2.0f).ToClip("other");
    // Long ambience clips: once one starts it plays for the rest of the test.
    std::vector<std::unique_ptr<AudioClip>> ambience = [] {
        std::vector<std::unique_ptr<AudioClip>> v;
        for (const char* name : {"a0", "a1", "a2"}) v.push_back(Synth(30.0f).ToClip(name));
        return v;
    }();
    std::unique_ptr<AudioClip> hit = Synth(0.2f).ToClip("hit");
    std::unique_ptr<AudioClip> kill = Synth(0.4f).ToClip("kill");
    std::unique_ptr<AudioClip> coin = Synth(0.3f).ToClip("coin");
    Session session;
    // Bound from the session, which must therefore be declared above it.
    Engine& engine = session.engine();
    AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, TheSoundSwitchSetsAllThreeSourcesAndNeverReachesTheCoin) {
    Build(0);
    EXPECT_EQ(Volumes(), (std::vector<float>{0, 0, 0}));
    EXPECT_TRUE(audio->_musicSource->isPlaying()) << "the music runs on, silently";
    audio->PlayKillSound();
    EXPECT_EQ(coin->playCount, 1) << "each kill sounds its coin even with sound off";
    EXPECT_EQ(kill->playCount, 1);
    EXPECT_EQ(audio->_soundSource->volume(), 0.0f);

    PreferenceStore::Instance().SetInt("sound", 1);
    EXPECT_EQ(Volumes(), (std::vector<float>{0, 0, 0})) << "applied only when asked";
    audio->UpdateSettings();
    EXPECT_EQ(Volumes(), (std::vector<float>{1, 1, 1}));
    PreferenceStore::Instance().SetInt("sound", 7);  // only 1 means on
    audio->UpdateSettings();
    EXPECT_EQ(Volumes(), (std::vector<float>{0, 0, 0}));
}

TEST_F(AudioManagerTest, HitsAreNeitherCutOffNorStackedAndKillsWaitForThem) {
    Build(1);
    audio->PlayHitSound();
    audio->PlayHitSound();
    EXPECT_EQ(hit->playCount, 1) << "the second hit is dropped while the first plays";
    EXPECT_EQ(Logged("Playing Hit Sound"), 1);
    audio->PlayKillSound();
    EXPECT_EQ(kill->playCount, 0) << "a kill does not cut off the hit";
    EXPECT_EQ(coin->playCount, 1);
    // The coin was counted although this source still holds the hit, so the coin does not replace
    // the clip playing here.
    EXPECT_EQ(audio->_soundSource->playingClip(), hit.get());

    // 13 frames of 1/60 s make about 0.217 s, just past the clip's length.
    Frames(13);  // the 0.2 s hit is over
    audio->PlayKillSound();
    EXPECT_EQ(kill->playCount, 1);
    audio->PlayHitSound();
    EXPECT_EQ(hit->playCount, 1) << "nor does a hit cut off the kill";
    // 25 frames make about 0.417 s, enough for the 0.4 s kill clip to end and free the source.
    Frames(25);
    audio->PlayHitSound();
    EXPECT_EQ(hit->playCount, 2);
}

// Replays the generator to find when the first ambience clip must start: one float draw per
// check while the source is quiet, the clip's index drawn right after the first draw below 1.
TEST_F(AudioManagerTest, AmbienceStartsOnTheSeededDrawAndDrawsNothingWhilePlaying) {
    Random::InitState(SEED);
    // Counts the failed draws only; the draw that succeeds ends the loop without being counted.
    int checks = 0;
    while (Random::Range(0.0f, 100.0f) >= 1.0f) ++checks;
    const int index = Random::Range(0, 3);
    // The value that follows the index draw. It is kept to show later that the generator has not
    // moved on.
    const float nextDraw = Random::Value();

    // The rehearsal used up draws, so the generator is put back to the same start before the
    // manager takes its own.
    Random::InitState(SEED);
    Build(1);
    // The first check runs at the manager's start, then one after each fixed step.
    while (!audio->_ambienceSource->isPlaying() && Time::fixedStepCount() <= checks + 5) Frames(1);
    // The loop above also stops a few steps past the expected one, so a clip that never starts
    // fails here instead of hanging the test.
    ASSERT_TRUE(audio->_ambienceSource->isPlaying());
    // The check at the start comes before any fixed step, so the counts match: with three failed
    // draws, the fourth check follows step 3.
    EXPECT_EQ(Time::fixedStepCount(), checks);
    EXPECT_EQ(audio->_ambienceSource->clip, ambience[static_cast<size_t>(index)].get());
    // About 3.3 s, well inside the 30 s clip, so the source stays busy throughout.
    Frames(200);
    EXPECT_EQ(Random::Value(), nextDraw) << "no draws are taken while a clip plays";
}

TEST_F(AudioManagerTest, ChangeMusicFadesOutPerFixedStepThenSwitchesAtTheSwitchsVolume) {
    Build(1);
    audio->ChangeMusic(music.get());
    EXPECT_EQ(audio->_musicSource->volume(), 1.0f) << "the clip already playing: nothing changes";

    audio->ChangeMusic(other.get());
    const float afterFirst = audio->_musicSource->volume();
    EXPECT_LT(afterFirst, 1.0f) << "the first step is taken at once";
    Frames(30);  // 25 fixed steps of 0.02: half-way down
    // 30 frames last 0.5 s, which is 25 steps, each lowering the volume by 0.02. If the first step
    // left 0.98, about 0.48 is expected; the tolerance allows for one step more or less.
    EXPECT_NEAR(audio->_musicSource->volume(), afterFirst - 25 * 0.02f, 0.03f);
    EXPECT_EQ(audio->_musicSource->clip, music.get());
    // Together with the 30 frames before, this is about 1.17 s or 58 steps, more than the 50
    // needed to fade from 1 to 0.
    Frames(40);
    EXPECT_EQ(audio->_musicSource->clip, other.get());
    EXPECT_TRUE(audio->_musicSource->isPlaying());
    EXPECT_EQ(audio->_musicSource->volume(), 1.0f);

    // With sound off the new clip stays silent.
    PreferenceStore::Instance().SetInt("sound", 0);
    audio->UpdateSettings();
    audio->ChangeMusic(music.get());
    // No frame runs after the call: with the volume already at 0 there is nothing to fade, and the
    // clip changes at once.
    EXPECT_EQ(audio->_musicSource->clip, music.get());
    EXPECT_EQ(audio->_musicSource->volume(), 0.0f);
}

}  // namespace
}  // namespace vx
