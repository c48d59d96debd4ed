/*
 * Checks the audio source, the silent device and the synthesiser without real sound. The fixture
 * builds a scene with one speaker and a half-second clip, and the tests move time on by running
 * engine frames of 1/60 s, then ask the source or the device what is still playing. One-shots go
 * through static calls on the device instead of the fixture's source. The synthesiser test needs
 * no engine and compares finished clips.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Time.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"

namespace vx {
namespace {

// The silent backend is what every test and the headless game run on: it must keep a clip
// "playing" for exactly its length of real time, whatever the time scale.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.scenes().Register("S", [this](Scene& s) {
            GameObject* go = s.CreateObject("Speaker", nullptr);
            source = go->AddComponent<AudioSource>();
        });
        engine.scenes().LoadScene("S");
        engine.RunFrame(DT);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(DT);
    }
    // PlayingOneShots lists each playing one-shot separately, so the same clip on several channels
    // counts several times.
    size_t OneShotsPlaying() {
        std::vector<const AudioClip*> clips;
        AudioDevice::PlayingOneShots(clips);
        return clips.size();
    }

    static constexpr double DT = 1.0 / 60;
    // Clips outlive the scene's sources.
    std::unique_ptr<AudioClip> half = Synth(0.5f).ToClip("half");
    Session session;
    // Members are initialised in the order they are declared, so session has to stay above this
    // reference.
    Engine& engine = session.engine();
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, SilentBackendPlaysAClipForItsLengthInRealTime) {
    ASSERT_EQ(AudioDevice::backend(), AudioDevice::Backend::Silent);
    EXPECT_FALSE(source->isPlaying()) << "nothing to play yet";
    source->Play();
    EXPECT_FALSE(source->isPlaying()) << "no clip: Play does nothing";

    source->clip = half.get();
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->playingClip(), half.get());
    Time::timeScale() = 0;  // a paused game does not pause the sound
    // 29 frames are 29/60, about 0.483 s, and two more make 31/60, about 0.517 s. Frame 30 would
    // fall right on the clip's end, where rounding could decide the result.
    Frames(29);
    EXPECT_TRUE(source->isPlaying());
    Frames(2);
    EXPECT_FALSE(source->isPlaying()) << "half a second has passed";
    EXPECT_EQ(source->playingClip(), nullptr);
    Time::timeScale() = 1;

    source->loop = true;
    source->Play();
    Frames(120);
    EXPECT_TRUE(source->isPlaying()) << "a loop plays until stopped";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // The Play without a clip is not counted, and neither are the loop's repeats: 120 frames are 2
    // s, four lengths of the clip, yet they add one.
    EXPECT_EQ(half->playCount, 2);
}

TEST_F(AudioTest, DisablingStopsAndPlayOnAwakeStartsAgain) {
    source->clip = half.get();
    source->loop = true;
    source->playOnAwake = true;
    // The flag was set after the source came to life, so the object goes off and on again to make
    // the source act on it.
    source->gameObject->SetActive(false);
    source->gameObject->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    source->gameObject->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, VolumeIsClampedAndOneShotsAreDroppedWhenEveryChannelIsBusy) {
    source->SetVolume(1.5f);
    EXPECT_EQ(source->volume(), 1.0f);
    source->SetVolume(-0.5f);
    EXPECT_EQ(source->volume(), 0.0f);

    // The device is reached through static calls, so one-shots from elsewhere may already hold
    // channels; the play count below allows for them.
    const size_t before = OneShotsPlaying();
    for (int i = 0; i < AudioDevice::ONE_SHOT_CHANNELS + 3; ++i) AudioSource::PlayClipAtPoint(*half, {});
    EXPECT_EQ(OneShotsPlaying(), static_cast<size_t>(AudioDevice::ONE_SHOT_CHANNELS));
    // A dropped one-shot does not count as played: with no channel taken before, the three surplus
    // calls leave no trace here.
    EXPECT_EQ(half->playCount, static_cast<int>(AudioDevice::ONE_SHOT_CHANNELS - before));
    Frames(31);
    EXPECT_EQ(OneShotsPlaying(), 0u);
}

TEST(SynthTest, ClipsHaveTheirLengthAndPeakAndRepeat) {
    Synth a(0.25f), b(0.25f);
    // Both synths get identical calls, noise included, so their samples can be compared for exact
    // equality.
    for (Synth* s : {&a, &b}) {
        s->Note(0, 0.2f, 440, 0.5f);
        s->Noise(0.1f, 0.1f, 0.3f, 0.5f, true, 7);
    }
    auto ca = a.ToClip("a", 0.5f), cb = b.ToClip("b", 0.5f);
    EXPECT_NEAR(ca->length(), 0.25f, 1e-3f);
    EXPECT_NEAR(ca->Peak(), 0.5f, 1e-3f);
    EXPECT_EQ(ca->samples(), cb->samples()) << "synthesis is deterministic";
    // With no notes there is nothing to scale up to a peak, and the clip stays at zero.
    EXPECT_EQ(Synth(0.1f).ToClip("silence")->Peak(), 0.0f);
}

}  // namespace
}  // namespace vx
