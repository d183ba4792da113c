#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "acquisition/convert_block.h"
#include "acquisition/enhanced_decoder.h"
#include "acquisition/values_text.h"
#include "config/parameter_set.h"
#include "engine/decoder.h"
#include "enhanced/receiver_factory.h"
#include "fuzz/fuzz_inputs.h"
#include "fuzz/inputs/fuzz_bytes.h"
#include "picture/bmp_file.h"
#include "picture/picture_store.h"
#include "picture/view.h"
#include "platform/headless/headless_window.h"

namespace tolma::fuzz {
namespace {

using engine::kBlockSamples;

// The APT receiver folds the syncs of eight lines before it places the
// first: room for about twelve lines, and no more, since the samples take
// the fuzzer's time.
constexpr int kMaxBlocks = 8;
constexpr int kMaxKeyedLines = 12;
// The automatic fax mode confirms phasing over some seconds and places no
// phasing line: twice the room, for phasing and then a picture.
constexpr int kMaxAutomaticLines = 2 * kMaxKeyedLines;
// A chart without phasing is looked for after 45 s, and the picture's own
// clock follows a chart for lines 64 apart: a count of 128 or more asks for
// a run of 50 to 65 s, long enough for both to run.
constexpr uint8_t kLongRunCount = 128;
constexpr int kLongAutomaticLines = 100;

// Keyed lines of a run through the receiver alone.
size_t KeyedLines(uint8_t blockCount, bool automatic) {
  if (!automatic) return 1 + blockCount % kMaxKeyedLines;
  if (blockCount < kLongRunCount) return 1 + blockCount % kMaxAutomaticLines;
  return kLongAutomaticLines + blockCount % 32;
}
constexpr double kLineSamples = config::kNominalSampleRate / 2;

// The byte after the two records steers the run; the next one gives the
// number of blocks (whole path) or of keyed lines, and the split of the
// samples into calls (receiver alone).
enum Steering : uint8_t {
  kSixteenBit = 1,
  kNormalise = 2,
  // The rest of the input is the levels of a keyed tone rather than audio.
  kKeyed = 4,
  kSubcarrierWatch = 8,
  kStopToneWatch = 16,
  kAbortHalfway = 32,
  // Through the enhanced decoder and the engine's row writing in whole
  // blocks, as a run does; else the receiver alone, on just the input's
  // samples, which lets the fuzzer try many more inputs a second.
  kWholePath = 64,
  // Fax: the mode, polarity and line start from the transmission.
  kAutomatic = 128,
};

// A sine in 4096 steps, read by the top bits of a 32-bit phase: std::sin and
// std::fmod for every sample took a sixth of the fuzzer's time, and the
// steps lie below the 16-bit audio's own noise.
constexpr int kSineBits = 12;
const std::array<float, size_t{1} << kSineBits>& SineSteps() {
  static const auto steps = [] {
    std::array<float, size_t{1} << kSineBits> table{};
    for (size_t i = 0; i < table.size(); ++i) {
      table[i] = static_cast<float>(std::sin(2 * std::numbers::pi * static_cast<double>(i) /
                                             static_cast<double>(table.size())));
    }
    return table;
  }();
  return steps;
}

// One level a word at the APT word rate, cycled: an AM subcarrier of 2400 Hz
// or an FM tone from 1500 Hz (black) to 2300 Hz (white), as 16-bit audio. A
// few bytes of sync pattern then make a signal the receivers lock on to.
// With phasing, the first half of the levels is cycled over the first two
// thirds of the samples and the second half over the rest: a fax broadcast's
// phasing lines, then its picture.
std::vector<uint8_t> KeyedAudio(const uint8_t* levels, size_t count, bool fm, size_t samples,
                                bool phasing) {
  constexpr double kRate = config::kNominalSampleRate;
  constexpr double kWordsPerSecond = 4160;
  constexpr double kPhaseSteps = 4294967296.0;
  const std::array<float, size_t{1} << kSineBits>& sine = SineSteps();
  const size_t phasingCount = phasing && count > 1 ? count / 2 : count;
  const size_t phasingSamples = phasingCount < count ? samples * 2 / 3 : samples;
  std::vector<uint8_t> raw(2 * samples);
  uint32_t phase = 0;
  uint32_t step = 0;
  float amplitude = 0;
  size_t lastWord = SIZE_MAX;
  for (size_t i = 0; i < samples; ++i) {
    const auto word = static_cast<size_t>(static_cast<double>(i) * kWordsPerSecond / kRate);
    if (word != lastWord || i == phasingSamples) {
      lastWord = word;
      const double level =
          (i < phasingSamples ? levels[word % phasingCount]
                              : levels[phasingCount + word % (count - phasingCount)]) /
          255.0;
      const double hz = fm ? 1500 + 800 * level : 2400;
      step = static_cast<uint32_t>(hz / kRate * kPhaseSteps);
      amplitude = static_cast<float>(32767 * (fm ? 0.7 : 0.7 * (0.05 + 0.95 * level)));
    }
    phase += step;
    const auto v = static_cast<int16_t>(std::lrint(amplitude * sine[phase >> (32 - kSineBits)]));
    raw[2 * i] = static_cast<uint8_t>(v & 0xff);
    raw[2 * i + 1] = static_cast<uint8_t>((v >> 8) & 0xff);
  }
  return raw;
}

// One receiver of each signal serves every input alone: Reset must leave
// nothing of the input before, and the buffers it sizes are allocated once
// (fresh pages for every input would take most of the fuzzer's time).
enhanced::Receiver* ReceiverFor(const config::ParameterSet& parameters) {
  static std::unique_ptr<enhanced::Receiver> am = enhanced::MakeReceiver(config::ParameterSet{});
  static std::unique_ptr<enhanced::Receiver> fm = enhanced::MakeReceiver([] {
    config::ParameterSet p;
    p.fmMode = 1;
    return p;
  }());
  return parameters.fmMode != 0 ? fm.get() : am.get();
}

// Forward progress: each line starts later than the one before, so no more
// lines come than the samples hold. A receiver that goes back over what it
// placed, and might do so forever, fails at its first line back.
class ForwardSink final : public enhanced::LineSink {
 public:
  explicit ForwardSink(size_t samples)
      : most_(samples / static_cast<size_t>(kShortestLine) + kLongAutomaticLines + 32) {}
  void Line(const enhanced::PlacedLine& line) override {
    if (!(line.start > last_) || ++lines_ > most_) std::abort();
    last_ = line.start;
  }

 private:
  // Shorter than any line either receiver places.
  static constexpr double kShortestLine = config::kNominalSampleRate / 40;
  size_t most_;
  size_t lines_ = 0;
  double last_ = -std::numeric_limits<double>::infinity();
};

// The receiver alone: the samples as they come, in calls of a size the input
// chooses, then the end of the recording.
void ReceiverAlone(const config::ParameterSet& parameters, const enhanced::ReceiverOptions& options,
                   const uint8_t* raw, size_t bytes, uint16_t bytesPerSample, size_t split) {
  enhanced::Receiver* receiver = ReceiverFor(parameters);
  if (receiver == nullptr) return;
  receiver->Reset(parameters, options);
  std::vector<float> samples(bytes / bytesPerSample);
  ForwardSink sink(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = bytesPerSample == 1
                     ? (raw[i] - 128) / 128.0f
                     : static_cast<int16_t>(raw[2 * i] | raw[2 * i + 1] << 8) / 32768.0f;
  }
  for (size_t done = 0; done < samples.size(); done += split) {
    const size_t n = std::min(split, samples.size() - done);
    receiver->Process(samples.data() + done, static_cast<int32_t>(n), sink);
  }
  receiver->Flush(sink);
  acquisition::ReceiverValuesText(receiver->Status());
}

}  // namespace

int FuzzEnhancedDecoder(const uint8_t* data, size_t size) {
  RunRecords records = TakeRunRecords(data, size);
  config::ParameterSet& parameters = records.parameters;
  const config::StartupSettings& settings = records.settings;
  const uint8_t steering = records.steering;
  const uint8_t blockCount = records.blockCount;

  enhanced::ReceiverOptions options;
  options.normalise = (steering & kNormalise) != 0;
  options.automatic = (steering & kAutomatic) != 0;
  const bool keyed = (steering & kKeyed) != 0 && size > 0;
  if ((steering & kWholePath) == 0) {
    const size_t lines = KeyedLines(blockCount, options.automatic);
    const std::vector<uint8_t> audio =
        keyed ? KeyedAudio(data, size, parameters.fmMode != 0,
                           static_cast<size_t>(static_cast<double>(lines) * kLineSamples),
                           options.automatic)
              : std::vector<uint8_t>(data, data + size);
    const uint16_t bytesPerSample = keyed || (steering & kSixteenBit) != 0 ? 2 : 1;
    ReceiverAlone(parameters, options, audio.data(), audio.size(), bytesPerSample,
                  1 + static_cast<size_t>(blockCount) * 37);
    return 0;
  }

  picture::PictureStore picture =
      picture::CreatePictureStore(std::min(settings.bitmapKBytes, kMaxBitmapKBytes));
  picture::ViewState view;
  platform::headless::HeadlessWindow window(kCanvasWidth, kCanvasHeight);
  engine::Decoder decoder(engine::DecoderContext{parameters, settings, picture, view, window});
  acquisition::EnhancedDecoder enhanced(decoder, parameters, window);
  enhanced.options = options;

  const int blocks = 1 + blockCount % (options.automatic ? 2 * kMaxBlocks : kMaxBlocks);
  std::vector<uint8_t> keyedAudio;
  if (keyed) {
    keyedAudio = KeyedAudio(data, size, parameters.fmMode != 0,
                            static_cast<size_t>(blocks) * kBlockSamples, options.automatic);
  }

  engine::RunStatus run;
  run.bytesPerSample = keyed || (steering & kSixteenBit) != 0 ? 2 : 1;
  run.waveDataBytes = static_cast<int32_t>(std::min<size_t>(size, 1 << 30));
  run.waveFileName = "fuzz.wav";
  const SampleBlocks samples = keyed ? SampleBlocks(keyedAudio.data(), keyedAudio.size(), 2, blocks)
                                     : SampleBlocks(data, size, run.bytesPerSample, blocks);
  run.runMode = engine::RunActive | engine::RunFile;
  if ((steering & kSubcarrierWatch) != 0) run.runMode |= engine::RunStartSubcarrier;
  if ((steering & kStopToneWatch) != 0) run.runMode |= engine::RunStartTone;
  if (run.Has(engine::RunStartSubcarrier | engine::RunStartTone)) {
    run.runMode |= engine::RunStandBy | engine::RunAutoPicture;
  }
  if (enhanced.SetUp(run, {}) != 0) return 0;

  std::array<float, kBlockSamples> hfData{};
  const int lastBlock = (steering & kAbortHalfway) != 0 ? samples.Count() / 2 : samples.Count();
  for (int b = 0; b < lastBlock; ++b) {
    run.runCount = b;
    acquisition::ConvertBlock(samples.Raw(b), run.bytesPerSample, run.sampleScale, hfData.data());
    if (enhanced.ProcessBlock(hfData.data(), run) != 0) break;
    if (run.Has(engine::RunStandBy) && !run.Has(engine::RunAutoPicture)) break;
  }
  if ((steering & kAbortHalfway) != 0) {
    enhanced.Discard();
  } else {
    enhanced.FinishPicture(run);
  }
  if (const enhanced::Receiver* receiver = enhanced.receiver()) {
    acquisition::ReceiverValuesText(receiver->Status());
  }
  picture::BmpFileHeader fileHeader;
  picture::EncodeBitmapFile(picture, fileHeader);
  return 0;
}

}  // namespace tolma::fuzz
