// Zero, negative, huge and non-finite parameters (a preset the file never
// filled, a typing slip in the dialog) must give a bounded run: no crash, no
// hang, no write outside the picture block. AddressSanitizer and UBSan runs
// of this test see what a plain build cannot.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "decoder_fixture.h"
#include "picture/bmp_file.h"

namespace tolma::engine {
namespace {

// Infinity passes a plain x > 0 test, as does the finite 1e30 used in some cases. Neither fits an
// integer, and converting such a float to one is undefined behaviour.
constexpr float kInf = std::numeric_limits<float>::infinity();
// NaN compares false with every number, so a guard written as x <= 0 catches zero and -inf but
// lets NaN through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One bad configuration. The text names it in failure output, and the settings function defaults
// to doing nothing, so entries that only change parameters leave it out.
struct Case {
  const char* what;
  std::function<void(config::ParameterSet&)> parameters;
  std::function<void(config::StartupSettings&)> settings = [](config::StartupSettings&) {};
};

using P = config::ParameterSet;
using S = config::StartupSettings;

// The functions change a fresh program's values, so whatever an entry does not set keeps its
// default. Modes set beside a bad value select the processing that the value is tried with.
const Case kCases[] = {
    {"subcarrierHz 0", [](P& p) { p.subcarrierHz = 0; }},
    {"subcarrierHz negative", [](P& p) { p.subcarrierHz = -2400; }},
    {"subcarrierHz 1e9, lock",
     [](P& p) {
       p.subcarrierHz = 1e9f;
       p.lockMode = 2;
     }},
    {"subcarrierHz NaN",
     [](P& p) {
       p.subcarrierHz = kNaN;
       p.lockMode = 1;
     }},
    {"subcarrierHz -inf, in-phase demodulator",
     [](P& p) {
       p.subcarrierHz = -kInf;
       p.syncDemod = 1;
     }},
    {"burstHz 0", [](P& p) { p.burstHz = 0; }},
    {"burstHz NaN", [](P& p) { p.burstHz = kNaN; }},
    {"lineLength 0", [](P& p) { p.lineLength = 0; }},
    {"lineLength negative", [](P& p) { p.lineLength = -1200; }},
    {"lineLength NaN", [](P& p) { p.lineLength = kNaN; }},
    {"lineLength 1e30", [](P& p) { p.lineLength = 1e30f; }},
    {"yCompression 0", [](P& p) { p.yCompression = 0; }},
    {"yCompression negative", [](P& p) { p.yCompression = -1; }},
    {"yCompression tiny", [](P& p) { p.yCompression = 1e-30f; }},
    {"yCompression NaN", [](P& p) { p.yCompression = kNaN; }},
    {"yCompression inf", [](P& p) { p.yCompression = kInf; }},
    {"start1 1e30", [](P& p) { p.start1 = 1e30f; }},
    {"start1 -1e30", [](P& p) { p.start1 = -1e30f; }},
    {"start2 NaN, two channels",
     [](P& p) {
       p.start2 = kNaN;
       p.channelCount = 2;
       p.amplitude2 = 1;
     }},
    {"length1 1e30", [](P& p) { p.length1 = 1e30f; }},
    {"length1 -inf", [](P& p) { p.length1 = -kInf; }},
    {"amplitude1 inf", [](P& p) { p.amplitude1 = kInf; }},
    {"offset1 NaN", [](P& p) { p.offset1 = kNaN; }},
    {"characteristic NaN, colour",
     [](P& p) {
       p.characteristic = kNaN;
       p.pictureMode = 1;
     }},
    {"colour value inf, mode 2",
     [](P& p) {
       p.pictureMode = 2;
       p.amplitude2 = kInf;
     }},
    {"pllGain NaN",
     [](P& p) {
       p.pllGain = kNaN;
       p.lockMode = 1;
     }},
    {"pllGain inf",
     [](P& p) {
       p.pllGain = kInf;
       p.lockMode = 2;
     }},
    {"afcGain -1e30, line-length correction",
     [](P& p) {
       p.afcGain = -1e30f;
       p.lockMode = 2;
     }},
    {"basicAmplitude 0, calibration",
     [](P& p) {
       p.basicAmplitude = 0;
       p.genCalibValues = 1;
     }},
    {"FM shiftHz 0",
     [](P& p) {
       p.fmMode = 1;
       p.shiftHz = 0;
       p.genCalibValues = 1;
     }},
    {"FM blackHz NaN",
     [](P& p) {
       p.fmMode = 1;
       p.blackHz = kNaN;
     }},
    {"fax phasing, polarity NaN",
     [](P& p) {
       p.faxSyncMode = 1;
       p.syncPolarity = kNaN;
     }},
    {"pixelsPerLine -5, 1 bit S-N",
     [](P& p) {
       p.pixelsPerLine = -5;
       p.pictureMode = 4;
       p.northToSouth = 0;
     }},
    {"pixelsPerLine 32767, 4 bits S-N",
     [](P& p) {
       // At 4 bits a pixel, a row this wide would need 131068 bits, or 16384 bytes once rounded up
       // to whole bytes.
       p.pixelsPerLine = 32767;
       p.pictureMode = 8;
       p.northToSouth = 0;
     }},
    {"pictureMode 7", [](P& p) { p.pictureMode = 7; }},
    {"pictureMode -1", [](P& p) { p.pictureMode = -1; }},
    {"pictureMode 12", [](P& p) { p.pictureMode = 12; }},
    {"fsCorrection 0", [](P&) {}, [](S& s) { s.fsCorrection = 0; }},
    {"fsCorrection NaN", [](P&) {}, [](S& s) { s.fsCorrection = kNaN; }},
    {"bitmapKBytes 1, scrolling", [](P& p) { p.yCompression = 0.01f; },
     [](S& s) {
       s.bitmapKBytes = 1;
       s.scrollMask = 1;
     }},
};

// With the clock running away (phaseStep above 2, so carrierPhase grows
// without bound) the magnitude demodulator's index k saturates; the quadrature
// index k + 256 must still not overflow (UBSan watches this in CI).
const Case kRunawayClockCases[] = {
    {"subcarrierHz 1e9, magnitude demodulator",
     [](P& p) {
       // With the step taken as 2 x subcarrierHz / sample rate, 2400 Hz at 11025 gives about
       // 0.435, while 1e9 Hz gives about 181406, far above 2.
       p.subcarrierHz = 1e9f;
       p.syncDemod = 2;
     }},
    {"subcarrierHz inf, magnitude demodulator",
     [](P& p) {
       p.subcarrierHz = kInf;
       p.syncDemod = 2;
     }},
    {"fsCorrection tiny, magnitude demodulator", [](P& p) { p.syncDemod = 2; },
     [](S& s) { s.fsCorrection = 1e-6f; }},
};

// Runs one case through set-up, five blocks of signal, the end of the picture and the encoding of
// the file, checking the line count and the sizes on the way. Its checks do not abort, so one
// failing case does not keep the later ones from running.
void ExpectBoundedRun(const Case& c) {
  SCOPED_TRACE(c.what);
  config::StartupSettings settings;
  // Settings must be changed before the run is constructed from them; parameters belong to the
  // constructed program and must be changed before SetUp reads them.
  c.settings(settings);
  test::DecoderRun run(settings);
  c.parameters(run.parameters());
  if (run.SetUp() != 0) return;  // refused with a message: also fine

  // One block of a 2400 Hz tone, then four of noise from a fixed seed, so a failure repeats with
  // the same samples.
  const std::vector<float> x = test::Concat(test::Tone(2400, 0.5, 1), test::Noise(17, 0.5, 4));
  int16_t result = run.decoder().ProcessBlock(x.data(), run.status());
  EXPECT_EQ(result, 0);
  run.decoder().ManualSync();
  // Starts at the second block, the first having been fed before ManualSync. Any result other than
  // 0 ends the loop, so nothing is fed after the picture is full.
  for (size_t at = test::kBlock; at < x.size() && result == 0; at += test::kBlock) {
    result = run.decoder().ProcessBlock(x.data() + at, run.status());
    EXPECT_TRUE(result == 0 || result == -1) << result;
  }
  const picture::PictureStore& pic = run.picture();
  EXPECT_LE(run.decoder().progress().pictureLineCount, pic.maxLines);
  // Checks both directions: -1 must mean that the picture is full, and a full picture must have
  // been reported as -1.
  EXPECT_EQ(result == -1, run.decoder().progress().pictureLineCount == pic.maxLines);

  run.decoder().FinishPicture();
  EXPECT_GE(pic.linesInPicture, 0);
  // The product is formed in 64 bits so that an oversized picture fails the comparison instead of
  // wrapping round to a small number that passes.
  EXPECT_LE(pic.bitsOffset + int64_t{pic.linesInPicture} * pic.rowStride,
            static_cast<int64_t>(pic.bits.size()));
  picture::BmpFileHeader fileHeader;
  const std::vector<uint8_t> file = picture::EncodeBitmapFile(pic, fileHeader);
  // Every held row is in the file, not just the header and colours.
  const size_t rows = pic.HasRows() ? static_cast<size_t>(pic.lastRow - pic.firstRow + 1) : 0;
  // 54 bytes are the 14-byte file header and the 40-byte info header, followed by 4 bytes for each
  // colour. At 1 bit a pixel the rows start at 54 + 4 x 2 = 62, at 4 bits at 54 + 4 x 16 = 118.
  EXPECT_EQ(file.size(), 54 + 4 * (size_t{1} << pic.bitsPerPixel) + rows * pic.rowStride);
  EXPECT_EQ(file.size(), fileHeader.bfSize);
}

TEST(AbsurdParameters, BoundedRunWithoutCrash) {
  for (const Case& c : kCases) ExpectBoundedRun(c);
}

TEST(AbsurdParameters, RunawayClockWithMagnitudeDemodulator) {
  for (const Case& c : kRunawayClockCases) ExpectBoundedRun(c);
}

}  // namespace
}  // namespace tolma::engine
