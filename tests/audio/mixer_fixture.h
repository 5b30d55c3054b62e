#pragma once
// The mixer opened on a pull device under a fake clock, so that a test mixes
// block by block and decides when time passes. Samples kept in `samples_` are
// freed after the mixer closes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/mixer.h"

class MixerFixture : public ::testing::Test {
 public:
  static constexpr int kBlock = 1024;  // int16 values per pull, as the SDL output pulls

 protected:

  void SetUp() override {
    SetClockOverride({[this] { return now_; }, {}});
    auto device = std::make_unique<softmix::pulldevice>(kBlock);
    device_ = device.get();
    ASSERT_EQ(MixerInit(std::move(device)), 0);
  }
  void TearDown() override {
    MixerClose();
    for (MixerSample* s : samples_) MixerFreeSample(s);
    SetClockOverride({});
  }

  uint32_t now_ = 1000;
  softmix::pulldevice* device_ = nullptr;
  std::vector<MixerSample*> samples_;
};
