/*
 * Runs one input through the stand-by detectors, then through a picture run of the same decoder
 * over the same blocks. The parameter records and two control bytes come off the front of the
 * input, and what remains becomes the samples. One run status serves both passes, with its mode
 * set between them. The finished picture is encoded as a BMP and the bytes are dropped.
 */
#include <algorithm>
#include <array>

#include "acquisition/convert_block.h"
#include "config/parameter_set.h"
#include "engine/decoder.h"
#include "engine/stand_by.h"
#include "fuzz/fuzz_inputs.h"
#include "fuzz/inputs/fuzz_bytes.h"
#include "picture/bmp_file.h"
#include "picture/picture_store.h"
#include "picture/view.h"
#include "platform/headless/headless_window.h"

namespace tolma::fuzz {
namespace {

using engine::kBlockSamples;

constexpr int kMaxBlocks = 3;

// The byte after the two records steers the run, the next one gives the
// number of blocks (short inputs are cycled).
enum Steering : uint8_t {
  kArmStartTone = 1,
  kFileRun = 2,
  kSubcarrierWatch = 4,
  kStopToneWatch = 8,
  kSixteenBit = 16,
  kTuningDisplay = 32,
  kSecondStartTone = 64,
};

}  // namespace

int FuzzDecoder(const uint8_t* data, size_t size) {
  RunRecords records = TakeRunRecords(data, size);
  config::ParameterSet& parameters = records.parameters;
  const config::StartupSettings& settings = records.settings;
  const uint8_t steering = records.steering;
  const uint8_t blockCount = records.blockCount;

  picture::PictureStore picture =
      picture::CreatePictureStore(std::min(settings.bitmapKBytes, kMaxBitmapKBytes));
  picture::ViewState view;
  platform::headless::HeadlessWindow window(kCanvasWidth, kCanvasHeight);
  engine::Decoder decoder(engine::DecoderContext{parameters, settings, picture, view, window});

  engine::RunStatus run;
  run.bytesPerSample = (steering & kSixteenBit) != 0 ? 2 : 1;
  // The cap keeps the size within int32_t; data and size already point past the records here.
  run.waveDataBytes = static_cast<int32_t>(std::min<size_t>(size, 1 << 30));
  run.waveFileName = "fuzz.wav";
  // The remainder gives 1 to 3 blocks: a blockCount of 5 makes 1 + 5 % 3 = 3. With no bytes left
  // there are no blocks, and both loops are skipped.
  SampleBlocks blocks(data, size, run.bytesPerSample, 1 + blockCount % kMaxBlocks);
  std::array<float, kBlockSamples> samples{};
  std::array<float, kBlockSamples> levels{};

  decoder.ArmStandBy((steering & kArmStartTone) != 0, run);
  for (int b = 0; b < blocks.Count(); ++b) {
    acquisition::ConvertBlock(blocks.Raw(b), run.bytesPerSample, run.sampleScale, samples.data());
    decoder.SubcarrierStartDetector(samples.data(), run);
    decoder.StartToneDetector(samples.data(), run);
    if (b == 0 && (steering & kTuningDisplay) != 0) {
      decoder.FmTuningLevels(samples.data(), levels.data());
    }
  }

  run.standBy.secondStartTone = (steering & kSecondStartTone) != 0 ? 1 : 0;
  // Assigned rather than or-ed, so no mode flag from the detector pass carries over into the
  // picture run.
  run.runMode = engine::RunActive;
  if ((steering & kFileRun) != 0) run.runMode |= engine::RunFile;
  if ((steering & kSubcarrierWatch) != 0) run.runMode |= engine::RunStartSubcarrier;
  if ((steering & kStopToneWatch) != 0) run.runMode |= engine::RunStartTone;
  // An automatic picture, as stand-by runs one: it ends when a watch says so.
  if (run.Has(engine::RunStartSubcarrier | engine::RunStartTone)) {
    run.runMode |= engine::RunStandBy | engine::RunAutoPicture;
  }
  // A refused set-up ends the input here, before any block is processed or the picture finished.
  if (decoder.SetUp(run) != 0) return 0;
  for (int b = 0; b < blocks.Count(); ++b) {
    run.runCount = b;
    acquisition::ConvertBlock(blocks.Raw(b), run.bytesPerSample, run.sampleScale, samples.data());
    if (decoder.ProcessBlock(samples.data(), run) != 0) break;
    // Both flags were set together above, so stand-by without the automatic picture means that the
    // picture has ended.
    if (run.Has(engine::RunStandBy) && !run.Has(engine::RunAutoPicture)) break;
  }
  decoder.FinishPicture();
  picture::BmpFileHeader fileHeader;
  picture::EncodeBitmapFile(picture, fileHeader);
  return 0;
}

}  // namespace tolma::fuzz
