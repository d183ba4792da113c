// Recordings of any layout become the program's own WAV file: the chunks are
// walked, the asked-for channel is taken, and at 11025 Hz every sample keeps
// its value.
#include "conversion/convert_recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/wave_fixture.h"
#include "conversion/converted_file.h"
#include "sound_files.h"
#include "support/test_paths.h"

namespace tolma {
namespace {

// Every 16-bit value class: both extremes, zero, odd and even steps.
std::vector<int16_t> Pattern16(size_t n, int salt) {
  // Multiplying by 7919 * 13, an odd step, and keeping the low 16 bits repeats no value within
  // 65536 samples, the first three aside. With salt 1, sample 3 is 23758 * 13 = 308854, which
  // wraps to -18826. The fixed values below need n to be at least 3.
  std::vector<int16_t> s(n);
  for (size_t i = 0; i < n; ++i)
    s[i] = static_cast<int16_t>(static_cast<uint16_t>((i * 7919 + static_cast<size_t>(salt)) * 13));
  s[0] = -32768;
  s[1] = 32767;
  s[2] = 0;
  return s;
}

// Whole 8-bit steps, so an 8-bit file holds them exactly.
std::vector<int16_t> Pattern8(size_t n) {
  std::vector<int16_t> s = Pattern16(n, 0);
  // Clearing the low byte rounds down to a multiple of 256: 32767 becomes 32512, which is 127
  // steps, and -32768 stays.
  for (int16_t& v : s) v = static_cast<int16_t>(v & ~0xFF);
  return s;
}

std::vector<int16_t> Interleave(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  // b must be at least as long as a; whatever it has beyond that is dropped.
  std::vector<int16_t> out;
  for (size_t i = 0; i < a.size(); ++i) {
    out.push_back(a[i]);
    out.push_back(b[i]);
  }
  return out;
}

// RIFF by hand: a LIST chunk with an odd-sized (padded) entry between the
// format and the data, as recording programs write their notes.
std::vector<uint8_t> WaveWithListChunk(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> b;
  auto tag = [&b](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
  };
  auto u32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&b](uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  tag("RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk, 30 for
  // LIST with its header, 8 for the data header, then the samples.
  u32(4 + 24 + 30 + 8 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(11025);
  u32(22050);
  u16(2);
  u16(16);
  tag("LIST");
  // INFO takes 4 bytes, the entry's tag and size 8, the text 9 and its pad 1.
  u32(22);
  tag("INFO");
  tag("ICMT");
  // The size counts the text without its pad, so a walker inside the list must round 9 up to 10.
  u32(9);
  for (const char c : std::string("noaa pass")) b.push_back(static_cast<uint8_t>(c));
  b.push_back(0);  // pads the odd-sized entry
  tag("data");
  u32(dataBytes);
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  return b;
}

// channel counts from 1, so 2 picks the second of an interleaved pair. write makes the input file,
// and false from it stops the test.
struct LayoutCase {
  const char* name;
  int channel;
  std::vector<int16_t> expected;
  std::function<bool(const std::filesystem::path&)> write;
};

TEST(ConvertRecording, EveryLayoutGivesTheSamplesOfItsChannel) {
  constexpr size_t n = 20000;  // several read chunks
  constexpr int wav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  // The different salts set the channels 52 apart, modulo 65536, from the fourth sample on, so a
  // wrong or mixed channel shows.
  const auto a = Pattern16(n, 1);
  const auto b = Pattern16(n, 5);
  const auto a8 = Pattern8(n);
  const LayoutCase cases[] = {
      {"stereo-channel-2", 2, b,
       [&](auto p) { return test::WriteSound(p, wav16, 11025, 2, Interleave(a, b)); }},
      {"8-bit", 1, a8,
       [&](auto p) { return test::WriteSound(p, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 11025, 1, a8); }},
      {"list-chunk-before-data", 1, a,
       [&](auto p) {
         test::WriteBytes(p, WaveWithListChunk(a));
         return true;
       }},
      {"wave-format-extensible", 1, a,
       [&](auto p) {
         return test::WriteSound(p, SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 11025, 1, a);
       }},
      {"flac-stereo-channel-1", 1, a,
       [&](auto p) {
         return test::WriteSound(p, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 11025, 2, Interleave(a, b));
       }},
  };
  const auto dir = test::TempDir("convert-layouts");
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The name gives no hint of the format, so it has to come from the contents.
    const auto in = dir / (std::string(c.name) + ".in");
    const auto out = dir / (std::string(c.name) + ".wav");
    ASSERT_TRUE(c.write(in));
    conversion::ConversionOptions options;
    options.channel = c.channel;
    const conversion::ConversionResult r = conversion::ConvertToFile(in, out, options);
    ASSERT_EQ(r.failure, conversion::ConversionFailure::None) << r.message;
    EXPECT_FALSE(r.resampled);
    // Counted per channel: a stereo input of 40000 interleaved values still gives 20000.
    EXPECT_EQ(r.samples, static_cast<int64_t>(n));
    EXPECT_EQ(r.clippedSamples, 0);
    // CanonicalSamples16 returns nothing for an unexpected header, so this checks the header too,
    // and that 8-bit input comes out as 16-bit samples.
    EXPECT_TRUE(test::CanonicalSamples16(out) == c.expected);
  }
}

TEST(ConvertRecording, ProgramLayoutAt11025IsCopiedByteForByte) {
  const auto dir = test::TempDir("convert-copy");
  const auto samples16 = Pattern16(30000, 3);
  std::vector<uint8_t> data16;
  for (int16_t s : samples16) {
    data16.push_back(static_cast<uint8_t>(s & 0xFF));
    data16.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
  }
  std::vector<uint8_t> data8(30000);
  // 37 is odd, so each full run of 256 bytes holds every byte value once.
  for (size_t i = 0; i < data8.size(); ++i) data8[i] = static_cast<uint8_t>(i * 37);
  for (const int bits : {16, 8}) {
    SCOPED_TRACE(bits);
    const auto input = test::WaveBytes(bits == 8 ? 1 : 2, bits == 8 ? data8 : data16);
    // Both passes use the same names, so the second conversion has to replace an existing out.wav.
    test::WriteBytes(dir / "in.wav", input);
    conversion::ConversionOptions options;
    options.bitsPerSample = bits;
    const auto r = conversion::ConvertToFile(dir / "in.wav", dir / "out.wav", options);
    ASSERT_EQ(r.failure, conversion::ConversionFailure::None) << r.message;
    EXPECT_FALSE(r.resampled);
    EXPECT_TRUE(test::ReadBytes((dir / "out.wav").string()) == input);
  }
}

TEST(ConvertRecording, RefusesAChannelTheRecordingLacksAndLeavesNoFile) {
  const auto dir = test::TempDir("convert-channel");
  ASSERT_TRUE(test::WriteSound(dir / "stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2,
                               std::vector<int16_t>(2000, 0)));
  conversion::ConversionOptions options;
  options.channel = 3;
  const auto r = conversion::ConvertToFile(dir / "stereo.wav", dir / "out.wav", options);
  EXPECT_EQ(r.failure, conversion::ConversionFailure::Channel);
  EXPECT_NE(r.message.find("2 channel"), std::string::npos) << r.message;
  // The one entry is stereo.wav, so neither out.wav nor a temporary file may remain. This counts
  // on TempDir handing over an empty folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

}  // namespace
}  // namespace tolma
