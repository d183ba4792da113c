// A synced block with nothing watching the samples runs in a loop of its own
// that keeps the whole state in registers; a block with the calibration on
// takes the loop that serves every case. Gathering the calibration changes
// nothing else, so both must leave the same picture and the same state.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

#include "decoder_fixture.h"
#include "synth/apt_signal.h"
#include "synth/wefax_signal.h"

namespace tolma::engine {
namespace {

struct LoopCase {
  const char* name;
  bool fm;
  int16_t lockMode, syncDemod, pictureMode, channelCount;
};

const LoopCase kCases[] = {
    {"envelope", false, 0, 0, 0, 1},       {"envelope-lock", false, 1, 0, 0, 1},
    {"envelope-lock2", false, 2, 0, 0, 2}, {"in-phase", false, 0, 1, 0, 1},
    {"in-phase-lock", false, 1, 1, 0, 1},  {"magnitude-lock2", false, 2, 2, 3, 1},
    {"magnitude", false, 0, 2, 0, 1},      {"fm", true, 0, 0, 0, 1},
    {"fm-lock", true, 1, 0, 0, 1},
};

std::vector<float> Signal(bool fm) {
  synth::SignalOptions base;
  base.lines = 12;
  base.snrDb = 20;
  base.seed = 7;
  base.ppm = 120;
  base.leadSeconds = 1;
  if (fm) {
    synth::WefaxOptions o;
    static_cast<synth::SignalOptions&>(o) = base;
    o.phasing = synth::WefaxPhasing::Bw;
    o.lineMark = synth::WefaxLineMark::Bw;
    return synth::SynthesiseWefax(o).samples;
  }
  synth::AptOptions o;
  static_cast<synth::SignalOptions&>(o) = base;
  return synth::SynthesiseApt(o).samples;
}

struct Outcome {
  std::vector<uint8_t> bits;
  FrontEnd front;
  LineSync sync;
  PictureProgress progress;
  std::vector<float> lineBuffer;
  int32_t lineFill;
};

Outcome Decode(const LoopCase& c, const std::vector<float>& samples, bool calib,
               int16_t bitmapKBytes = 1024) {
  config::StartupSettings settings;
  settings.bitmapKBytes = bitmapKBytes;
  test::DecoderRun run(settings);
  config::ParameterSet& p = run.parameters();
  p.fmMode = c.fm ? 1 : 0;
  p.faxSyncMode = c.fm ? 1 : 0;
  p.lockMode = c.lockMode;
  p.syncDemod = c.syncDemod;
  p.pictureMode = c.pictureMode;
  p.channelCount = c.channelCount;
  p.genCalibValues = calib ? 1 : 0;
  EXPECT_EQ(run.SetUp(), 0);
  run.Feed(samples);
  const Decoder& d = run.decoder();
  return {run.picture().bits,
          d.frontEnd(),
          d.lineSync(),
          d.progress(),
          {d.lineBuffer().begin(), d.lineBuffer().end()},
          d.lineFill()};
}

// FrontEnd holds only floats: no padding, so its bytes are its values.
bool SameBits(const FrontEnd& a, const FrontEnd& b) {
  return std::memcmp(&a, &b, sizeof(FrontEnd)) == 0;
}

void ExpectSameOutcome(const Outcome& plain, const Outcome& watched) {
  EXPECT_TRUE(plain.bits == watched.bits);
  EXPECT_TRUE(SameBits(plain.front, watched.front));
  EXPECT_EQ(plain.progress.pictureLineCount, watched.progress.pictureLineCount);
  EXPECT_EQ(std::bit_cast<uint32_t>(plain.progress.consumedLines),
            std::bit_cast<uint32_t>(watched.progress.consumedLines));
  EXPECT_EQ(plain.progress.rowPointer, watched.progress.rowPointer);
  EXPECT_EQ(std::bit_cast<uint32_t>(plain.sync.inputLineCount),
            std::bit_cast<uint32_t>(watched.sync.inputLineCount));
  EXPECT_TRUE(plain.lineBuffer == watched.lineBuffer);
  EXPECT_EQ(plain.lineFill, watched.lineFill);
}

// With room for every line, and with room for 8 (6 once synced): a picture
// that fills in the middle of a block must still leave the filters, which
// the line loop runs ahead of the clock, where the clock stopped.
TEST(BlockLoops, LineLoopLeavesWhatTheSampleLoopLeaves) {
  const std::vector<float> apt = Signal(false);
  const std::vector<float> fax = Signal(true);
  for (const int16_t bitmapKBytes : {1024, 8}) {
    for (const LoopCase& c : kCases) {
      SCOPED_TRACE(testing::Message() << c.name << ", " << bitmapKBytes << " KB");
      const std::vector<float>& samples = c.fm ? fax : apt;
      const Outcome plain = Decode(c, samples, false, bitmapKBytes);
      EXPECT_GT(plain.progress.pictureLineCount, 5);
      if (bitmapKBytes == 8) {
        EXPECT_LT(plain.progress.pictureLineCount, 12);
      }
      ExpectSameOutcome(plain, Decode(c, samples, true, bitmapKBytes));
    }
  }
}

}  // namespace
}  // namespace tolma::engine
