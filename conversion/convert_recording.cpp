/*
 * Pulls one channel of a recording through an optional resampler and a quantiser into a WAV
 * writer, one chunk at a time, so memory use does not grow with the recording's length. The reader
 * must be open before its rate and channel count can be checked, and the real header is written
 * only after the source has ended without a failure. The first error ends the run and is returned
 * in the result, beside what was learned until then.
 */
#include "conversion/convert_recording.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "conversion/recording_reader.h"
#include "conversion/resampler.h"
#include "conversion/sample_quantiser.h"
#include "conversion/wave_image_writer.h"

namespace tolma::conversion {
namespace {

constexpr size_t kChunkSamples = 4096;

ConversionResult Failed(ConversionResult r, ConversionFailure failure, std::string message) {
  r.failure = failure;
  r.message = std::move(message);
  return r;
}

std::string WriteFailure(int error) {
  if (error == EFBIG) return "the converted recording is longer than a WAV file can hold";
  return std::string("cannot write: ") + std::strerror(error);
}

}  // namespace

ConversionResult ConvertRecording(const std::string& inputPath, int outputFd,
                                  const ConversionOptions& options) {
  ConversionResult r;
  RecordingReader reader;
  if (std::string error = reader.Open(inputPath); !error.empty())
    return Failed(r, ConversionFailure::Input, "cannot read this recording: " + error);
  r.inputRate = reader.SampleRate();
  r.inputChannels = reader.Channels();
  if (options.channel < 1 || options.channel > r.inputChannels) {
    return Failed(r, ConversionFailure::Channel,
                  "has " + std::to_string(r.inputChannels) + " channel(s), so no channel " +
                      std::to_string(options.channel));
  }
  reader.SelectChannel(options.channel - 1);

  std::unique_ptr<Resampler> resampler;
  r.resampled = r.inputRate != kProgramRate;
  if (r.resampled) resampler = std::make_unique<Resampler>(reader, r.inputRate);
  // The loop below sees only a SampleSource, so both routes share it. The resampler keeps a
  // reference to the reader, which is declared earlier and therefore destroyed later.
  SampleSource& source = resampler ? static_cast<SampleSource&>(*resampler) : reader;

  SampleQuantiser quantiser(options.bitsPerSample);
  WaveImageWriter writer(outputFd, static_cast<uint16_t>(quantiser.BytesPerSample()));
  if (const int error = writer.Begin())
    return Failed(r, ConversionFailure::Output, WriteFailure(error));
  std::array<float, kChunkSamples> samples;
  // Sized for the wider format: a full chunk of 4096 samples takes 8192 bytes at 16 bits and half
  // of that at 8.
  std::array<uint8_t, 2 * kChunkSamples> bytes;
  while (const size_t n = source.Pull(samples)) {
    quantiser.Quantise(std::span(samples).first(n), bytes.data());
    const auto size = n * static_cast<size_t>(quantiser.BytesPerSample());
    if (const int error = writer.Append(std::span(bytes).first(size)))
      return Failed(r, ConversionFailure::Output, WriteFailure(error));
    r.samples += static_cast<int64_t>(n);
  }
  r.clippedSamples = quantiser.ClippedSamples();
  // Pull returns 0 both at the end and after a failure, so only this check tells a complete
  // recording from a broken one. It also catches a resampler that could not be set up.
  if (std::string error = source.Failure(); !error.empty())
    return Failed(r, ConversionFailure::Input, "cannot read this recording: " + error);
  if (const int error = writer.Finish())
    return Failed(r, ConversionFailure::Output, WriteFailure(error));
  return r;
}

}  // namespace tolma::conversion
