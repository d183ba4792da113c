/*
 * Writes the Values text from the decoder state the last run left behind. FsCorrectionFound
 * supplies the correction that CalibrationValuesText prints, and both only read the program.
 */
#include "acquisition/values_text.h"

#include <cstdio>

namespace tolma::acquisition {

std::string CalibrationValuesText(const Program& program) {
  const engine::Decoder& d = program.decoder;
  const double phaseStep = d.frontEnd().phaseStep;
  const double nominalRate = config::kNominalSampleRate;
  // Turns the phase step back into hertz with the correction now in the settings. When that
  // setting equals the correction found, the result is parameters.subcarrierHz, apart from
  // rounding.
  const double subcarrier = phaseStep * program.settings.fsCorrection * nominalRate * 0.5;
  const double correction = FsCorrectionFound(program);
  char text[256];
  std::snprintf(text, sizeof text,
                "%ld Read Operations\n%.0f Input Lines\n%d Picture Lines\nSubcarrier %.2f\n"
                "fs-Correction %1.5f\nPeak Values %.3f..%.3f",
                static_cast<long>(program.run.status.runCount),
                static_cast<double>(d.lineSync().inputLineCount), d.progress().pictureLineCount,
                subcarrier, correction, static_cast<double>(d.calibration().peakMin),
                static_cast<double>(d.calibration().peakMax));
  std::string all = text;
  const enhanced::Receiver* receiver = program.enhancedDecoder.receiver();
  // A receiver alone is not enough: its lines are added only while the enhanced decoder is the one
  // selected.
  if (program.decoding == &program.enhancedDecoder && receiver != nullptr) {
    std::string own = receiver->ValuesText();
    while (!own.empty() && own.back() == '\n') own.pop_back();
    if (!own.empty()) all += "\n" + own;
  }
  return all;
}

double FsCorrectionFound(const Program& program) {
  const double phaseStep = program.decoder.frontEnd().phaseStep;
  // The subcarrier formula above solved for the correction, with the configured frequency as the
  // known value.
  return program.parameters.subcarrierHz / (phaseStep * config::kNominalSampleRate) * 2;
}

}  // namespace tolma::acquisition
