/*
 * Formats the Values box: the decoder's own figures first, then the lines of the enhanced receiver
 * if that decoder was used. ReceiverValuesText picks the fax or APT form by the received signal,
 * and each form leaves out or replaces figures that were not measured.
 */
#include "acquisition/values_text.h"

#include <cstdio>

#include "enhanced/apt/telemetry_reader.h"

namespace tolma::acquisition {

std::string CalibrationValuesText(const Program& program) {
  const engine::Decoder& d = program.decoder;
  const double phaseStep = d.frontEnd().phaseStep;
  const double nominalRate = config::kNominalSampleRate;
  // A phaseStep of 1 stands for half the sampling rate, hence the factor 0.5. This line applies
  // the correction now set, while the next one computes the correction found; when the two agree,
  // the subcarrier shown equals the parameters' subcarrierHz.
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
  // A receiver may exist while another decoder is in use, so both conditions are needed before its
  // lines are added.
  if (program.decoding == &program.enhancedDecoder && receiver != nullptr) {
    all += "\n" + ReceiverValuesText(receiver->Status());
  }
  return all;
}

namespace {

std::string AptValuesText(const enhanced::ReceiverStatus& s) {
  char line[96];
  std::string text;
  for (size_t c = 0; c < s.channelIds.size(); ++c) {
    const int id = s.channelIds[c];
    // Index 0 becomes channel A, index 1 channel B.
    const char name = static_cast<char>('A' + c);
    // An id of 0 means the channel was not identified, so no name or band is looked up.
    if (id == 0) {
      std::snprintf(line, sizeof line, "Channel %c: not read\n", name);
    } else {
      std::snprintf(line, sizeof line, "Channel %c: AVHRR %s, %s\n", name,
                    enhanced::apt::AvhrrChannelName(id), enhanced::apt::AvhrrBandName(id));
    }
    text += line;
  }
  if (s.synced) {
    // The rate in brackets is the nominal one scaled by the error: +50 ppm multiplies it by
    // 1.00005.
    std::snprintf(line, sizeof line, "Sample-rate error %+.0f ppm (%.1f Hz)", s.clockErrorPpm,
                  config::kNominalSampleRate * (1 + s.clockErrorPpm * 1e-6));
  } else {
    std::snprintf(line, sizeof line, "Sample-rate error not measured");
  }
  return text + line;
}

std::string FaxValuesText(const enhanced::ReceiverStatus& s) {
  // Without a line start, the offset, period and mode are all left out.
  if (!s.synced) return "Fax No Line Start Found";
  char text[160];
  std::snprintf(text, sizeof text, "Fax Tuning Offset %+.1f Hz\nFax Line Period %.3f (%+.1f ppm)",
                s.tuningOffsetHz, s.lineSamples, s.clockErrorPpm);
  // The tuning offset and line period are known before the mode is, so they are shown alone until
  // it is found.
  if (!s.modeFound) return text;
  char mode[160];
  // Without phasing there is no polarity to tell, only where the mode came from.
  std::snprintf(mode, sizeof mode, "\nFax Mode %.1f LPM, IOC %d, %s%s\nFax Deviation %.1f Hz",
                s.lpm, s.ioc, s.modeFromPicture ? "Found From The Picture" : "Phasing ",
                s.modeFromPicture ? "" : (s.polarity > 0 ? "bk-wh" : "wh-bk"), s.deviationHz);
  return text + std::string(mode);
}

}  // namespace

std::string ReceiverValuesText(const enhanced::ReceiverStatus& status) {
  return status.signal == enhanced::ReceivedSignal::Fax ? FaxValuesText(status)
                                                        : AptValuesText(status);
}

// Solves the subcarrier formula of CalibrationValuesText for the correction, so phaseStep must not
// be zero. If phaseStep times half the nominal rate is 2398 Hz and the parameters say 2400 Hz, the
// result is about 1.00083.
double FsCorrectionFound(const Program& program) {
  const double phaseStep = program.decoder.frontEnd().phaseStep;
  return program.parameters.subcarrierHz / (phaseStep * config::kNominalSampleRate) * 2;
}

}  // namespace tolma::acquisition
