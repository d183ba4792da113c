// The Values box after a file run.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "acquisition/values_text.h"
#include "support/decode_harness.h"
#include "support/test_paths.h"
#include "wave_fixture.h"

namespace tolma {
namespace {

// Without the lock the clock keeps its nominal step: the box shows the
// configured subcarrier and correction. Without line sync the input line count
// keeps its start value, yCompression, which the box rounds.
TEST(ValuesText, NominalClockShowsTheConfiguredValues) {
  struct Case {
    float fsCorrection;
    float subcarrierHz;
    float yCompression;
    const char* text;
  };
  // The expected line counts are yCompression rounded to the nearest whole number: 1.0 gives 1,
  // 2.6 gives 3 and 0.4 gives 0. Silent input keeps both peak values at 0.000.
  const Case cases[] = {
      {1.0f, 2400, 1.0f,
       "3 Read Operations\n1 Input Lines\n0 Picture Lines\nSubcarrier 2400.00\n"
       "fs-Correction 1.00000\nPeak Values 0.000..0.000"},
      {1.1f, 2400, 2.6f,
       "3 Read Operations\n3 Input Lines\n0 Picture Lines\nSubcarrier 2400.00\n"
       "fs-Correction 1.10000\nPeak Values 0.000..0.000"},
      {0.9f, 1800, 0.4f,
       "3 Read Operations\n0 Input Lines\n0 Picture Lines\nSubcarrier 1800.00\n"
       "fs-Correction 0.90000\nPeak Values 0.000..0.000"},
  };
  const std::string path = (test::TempDir("acq-values") / "silence.wav").string();
  // The data is three blocks of 8192 bytes plus 100 more. Every case expects 3 read operations, so
  // the short remainder must not count as a fourth.
  test::WriteBytes(path, test::WaveBytes(1, test::Silence(3 * 8192 + 100, 1)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fsCorrection);
    // The correction comes from the start-up settings, so it must be set before the harness is
    // built from them.
    config::StartupSettings settings;
    settings.fsCorrection = c.fsCorrection;
    test::Harness h(settings);
    h.program->parameters.subcarrierHz = c.subcarrierHz;
    h.program->parameters.yCompression = c.yCompression;
    test::DecodeFile(*h.program, path);
    EXPECT_EQ(acquisition::CalibrationValuesText(*h.program), c.text);
  }
}

TEST(ValuesText, ReceiverStatusInTheBoxsWords) {
  enhanced::ReceiverStatus apt;
  enhanced::ReceiverStatus aptFound;
  aptFound.synced = true;
  // The rate in the text follows from this error: 11025 * (1 - 212.4 / 1000000) = 11022.66, shown
  // as 11022.7 Hz.
  aptFound.clockErrorPpm = -212.4;
  aptFound.channelIds = {2, 4};
  enhanced::ReceiverStatus fax;
  fax.signal = enhanced::ReceivedSignal::Fax;
  enhanced::ReceiverStatus faxFound = fax;
  faxFound.synced = true;
  faxFound.tuningOffsetHz = -23.46;
  // Measured against half a second at 11025 Hz, 5512.5 samples, this period is about 57.5 ppm
  // long, yet the text expects 148.2. The box prints the stored clock error and does not derive
  // one from the period.
  faxFound.lineSamples = 5512.817;
  faxFound.clockErrorPpm = 148.2;
  const std::pair<enhanced::ReceiverStatus, const char*> cases[] = {
      {apt, "Channel A: not read\nChannel B: not read\nSample-rate error not measured"},
      {aptFound,
       "Channel A: AVHRR 2, near infrared 0.86 um\nChannel B: AVHRR 4, thermal infrared 10.8 um\n"
       "Sample-rate error -212 ppm (11022.7 Hz)"},
      {fax, "Fax No Line Start Found"},
      {faxFound, "Fax Tuning Offset -23.5 Hz\nFax Line Period 5512.817 (+148.2 ppm)"},
  };
  for (const auto& [status, text] : cases) EXPECT_EQ(acquisition::ReceiverValuesText(status), text);
}

}  // namespace
}  // namespace tolma
