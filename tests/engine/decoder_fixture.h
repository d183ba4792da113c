#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "dsp/gaussian_noise.h"
#include "engine/decoder.h"
#include "support/decode_harness.h"

namespace tolma::test {

inline constexpr double kFs = 11025;
inline constexpr int kBlock = engine::kBlockSamples;

// A fresh program whose decoder the test drives block by block with its own
// samples, as a run would after converting them.
class DecoderRun {
 public:
  explicit DecoderRun(const config::StartupSettings& settings = {}) : h_(settings) {}

  config::ParameterSet& parameters() { return h_.program->parameters; }
  engine::Decoder& decoder() { return h_.program->decoder; }
  picture::PictureStore& picture() { return h_.program->picture; }
  picture::ViewState& view() { return h_.program->view; }
  engine::RunStatus& status() { return h_.program->run.status; }
  platform::headless::HeadlessWindow& window() { return h_.window; }

  int16_t SetUp() { return decoder().SetUp(status()); }

  // Feeds whole blocks; stops after the block that fills the picture.
  // Returns the result of the last block fed.
  int16_t Feed(const std::vector<float>& samples) {
    int16_t result = 0;
    for (size_t at = 0; at + kBlock <= samples.size(); at += kBlock) {
      result = decoder().ProcessBlock(samples.data() + at, status());
      if (result != 0) break;
    }
    return result;
  }

  // Row r of the picture block as the decoder laid it out during the run.
  const uint8_t* Row(int r) { return picture().bits.data() + r * picture().rowStride; }

 private:
  Harness h_;
};

// Whole blocks of a sine tone.
inline std::vector<float> Tone(double hz, double amplitude, int blocks, double phase = 0) {
  std::vector<float> s(static_cast<size_t>(blocks) * kBlock);
  for (size_t n = 0; n < s.size(); ++n) {
    s[n] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * n / kFs + phase));
  }
  return s;
}

inline std::vector<float> Noise(uint64_t seed, double sigma, int blocks) {
  dsp::GaussianNoise g(seed);
  std::vector<float> s(static_cast<size_t>(blocks) * kBlock);
  for (float& v : s) v = static_cast<float>(sigma * g.Next());
  return s;
}

inline std::vector<float> Silence(int blocks) {
  return std::vector<float>(static_cast<size_t>(blocks) * kBlock, 0.0f);
}

inline std::vector<float> Concat(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Records what the line synchroniser did, with the clock as it stood then.
struct SyncRecorder : engine::DecoderTrace {
  struct Event {
    char kind;  // 'p' pulse, 'm' missing pulse, 'h' phasing line, 's' line sync, 'e' line end
    int64_t sample;
    int syncState;
    float linePosition;
    int32_t lineFill;
    int16_t pictureLineCount;
    float pllCoefficient;
    float afcCoefficient;
    float phaseStep;
  };
  explicit SyncRecorder(const engine::Decoder& d) : decoder(d) {}

  void Add(char kind, int64_t sample) {
    events.push_back({kind, sample, decoder.lineSync().syncState, decoder.frontEnd().linePosition,
                      decoder.lineFill(), decoder.progress().pictureLineCount,
                      decoder.frontEnd().pllCoefficient, decoder.frontEnd().afcCoefficient,
                      decoder.frontEnd().phaseStep});
  }
  void OnPulse(int64_t sample, int, float, float) override { Add('p', sample); }
  void OnMissingPulse(int64_t sample, int) override { Add('m', sample); }
  void OnPhasingLine(int64_t sample, int, float) override { Add('h', sample); }
  void OnLineSync(int64_t sample, float, int32_t) override { Add('s', sample); }
  void OnLineEnd(int64_t sample, float, float, float) override { Add('e', sample); }

  std::vector<Event> Of(char kind) const {
    std::vector<Event> out;
    for (const Event& e : events) {
      if (e.kind == kind) out.push_back(e);
    }
    return out;
  }

  const engine::Decoder& decoder;
  std::vector<Event> events;
};

}  // namespace tolma::test
