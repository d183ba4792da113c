// decode --auto on what a user may hand it: a broadcast as stations send it
// at another rate and in stereo, and recordings that hold no fax at all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "acquisition/wave_fixture.h"
#include "acquisition/wave_header.h"
#include "cli_run.h"
#include "synth/wefax_signal.h"

namespace tolma {
namespace {

// Float samples at 11025 Hz are turned into complete WAV files in memory, written to a working
// folder and given to decode --auto, whose JSON, messages and files are then checked. WaveAt
// builds header and data through the little-endian writer, so one signal can be sent at another
// rate and channel count. Broadcast supplies the common fax settings, which the tests use as they
// stand, cut to one second, or change to leave out the phasing. The expectations cover a fax with
// phasing, inputs that must be refused, and a chart recognised from its picture alone.
void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// 16-bit PCM at any rate and channel count, the samples repeated on every
// channel, taken from `samples` at 11025 Hz by linear interpolation.
std::vector<uint8_t> WaveAt(const std::vector<float>& samples, uint32_t rate, uint16_t channels) {
  // The duration is kept while the frame count scales: at 48000 Hz, 11025 samples become 48000
  // frames.
  const size_t frames = static_cast<size_t>(samples.size() * (rate / 11025.0));
  std::vector<uint8_t> out;
  const uint32_t data = static_cast<uint32_t>(frames * channels * 2);
  for (const char* tag : {"RIFF"}) out.insert(out.end(), tag, tag + 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data chunk's head make 36, plus the data.
  PutLittleEndian(out, 36 + data, 4);
  for (const char* tag : {"WAVEfmt "}) out.insert(out.end(), tag, tag + 8);
  PutLittleEndian(out, 16, 4);
  PutLittleEndian(out, 1, 2);
  PutLittleEndian(out, channels, 2);
  PutLittleEndian(out, rate, 4);
  // Bytes per second, then bytes per frame: 48000 Hz stereo gives 192000 and 4.
  PutLittleEndian(out, rate * channels * 2, 4);
  PutLittleEndian(out, channels * 2u, 2);
  PutLittleEndian(out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLittleEndian(out, data, 4);
  for (size_t n = 0; n < frames; ++n) {
    const double at = n * (11025.0 / rate);
    // Stopping at the last but one sample keeps i + 1 in range; the input must hold at least two
    // samples or the subtraction wraps. Frames past the last sample extend the line through the
    // final two, and the clamp below bounds the result.
    const size_t i = std::min(static_cast<size_t>(at), samples.size() - 2);
    const double v = samples[i] + (at - i) * (samples[i + 1] - samples[i]);
    const auto word = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    // Going through uint16_t keeps the two's complement bits, so -1 is written as FF FF on every
    // channel.
    for (uint16_t c = 0; c < channels; ++c) PutLittleEndian(out, static_cast<uint16_t>(word), 2);
  }
  return out;
}

synth::WefaxOptions Broadcast() {
  synth::WefaxOptions o;
  o.lines = 30;
  o.phasingLines = 30;
  o.pattern = synth::Pattern::Checker;
  o.hf.snrBandDb = 20;
  return o;
}

TEST(CliDecodeAuto, ABroadcastAt48kHzStereoTellsItsMode) {
  const test::CliFolder f("cli-decode-auto");
  const synth::Recording r = synth::SynthesiseWefax(Broadcast());
  test::WriteBytes(f.dir / "fax48.wav", WaveAt(r.samples, 48000, 2));
  const test::CliResult d = f.Run("decode fax48.wav --auto --json --quiet");
  ASSERT_EQ(d.exitCode, 0) << d.err;
  EXPECT_FALSE(d.SanitizerSpoke()) << d.err;
  EXPECT_EQ(test::JsonNumber(d.out, "lpm"), 120) << d.out;
  EXPECT_EQ(test::JsonNumber(d.out, "ioc"), 576) << d.out;
  EXPECT_NE(d.out.find(R"("polarity":"wh-bk")"), std::string::npos) << d.out;
  EXPECT_NEAR(test::JsonNumber(d.out, "offsetHz"), 0, 5) << d.out;
  EXPECT_NEAR(test::JsonNumber(d.out, "lines"), 30, 1) << d.out;
  // No -o is given, so the picture is looked for under the recording's name with .bmp.
  const test::Bmp bmp{test::ReadBytes((f.dir / "fax48.bmp").string())};
  EXPECT_EQ(bmp.Width(), 1810);
}

TEST(CliDecodeAuto, InputWithoutFaxGetsOneLineAndNoPicture) {
  const test::CliFolder f("cli-decode-auto-none");
  // Twenty seconds at 11025 Hz.
  std::vector<float> noise(20 * 11025);
  uint32_t state = 1;
  for (float& v : noise) {
    // Unsigned arithmetic wraps modulo 2^32, and the fixed start makes the noise the same on every
    // run. Read as signed and divided by 2^32, it lies from -0.5 up to 0.5.
    state = state * 1664525u + 1013904223u;
    v = static_cast<float>(static_cast<int32_t>(state) / 4294967296.0);
  }
  test::WriteBytes(f.dir / "noise.wav", WaveAt(noise, 11025, 1));
  // Long enough for the picture's own repetition to be asked.
  test::WriteBytes(f.dir / "apt.wav", test::AptRecording(200));
  std::vector<float> second = synth::SynthesiseWefax(Broadcast()).samples;
  // Keeps only the first second, the length of two lines at 120 lines a minute.
  second.resize(11025);
  test::WriteBytes(f.dir / "second.wav", WaveAt(second, 11025, 1));
  for (const std::string input : {"noise.wav", "apt.wav", "second.wav"}) {
    const test::CliResult d = f.Run("decode " + input + " --auto");
    EXPECT_EQ(d.exitCode, 1) << input << ": " << d.err;
    EXPECT_EQ(d.ErrLines(), 1) << input << ": " << d.err;
    EXPECT_NE(d.err.find("no fax phasing found"), std::string::npos) << input << ": " << d.err;
    // Dropping the four characters of ".wav" gives the default picture name: noise.wav would have
    // made noise.bmp.
    EXPECT_FALSE(std::filesystem::exists(f.dir / (input.substr(0, input.size() - 4) + ".bmp")));
  }
}

TEST(CliDecodeAuto, AChartWithoutPhasingTellsItWasFoundFromThePicture) {
  const test::CliFolder f("cli-decode-auto-picture");
  synth::WefaxOptions o = Broadcast();
  o.lines = 120;
  o.phasingLines = 0;
  o.pattern = synth::Pattern::Bars;
  const synth::Recording r = synth::SynthesiseWefax(o);
  test::WriteBytes(f.dir / "chart.wav", WaveAt(r.samples, 11025, 1));
  const test::CliResult d = f.Run("decode chart.wav --auto --json --values --quiet");
  ASSERT_EQ(d.exitCode, 0) << d.err;
  EXPECT_EQ(test::JsonNumber(d.out, "lpm"), 120) << d.out;
  EXPECT_NE(d.out.find(R"("found":"picture")"), std::string::npos) << d.out;
  // Polarity is expected only where phasing was received, so here the field must be absent, not
  // merely different.
  EXPECT_EQ(d.out.find(R"("polarity")"), std::string::npos) << d.out;
  EXPECT_NE(d.out.find("Found From The Picture"), std::string::npos) << d.out;
  EXPECT_NEAR(test::JsonNumber(d.out, "lines"), 120, 2) << d.out;
}

}  // namespace
}  // namespace tolma
