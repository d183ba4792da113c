// The Values box after a file run.
#include <gtest/gtest.h>

#include <string>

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
  test::WriteBytes(path, test::WaveBytes(1, test::Silence(3 * 8192 + 100, 1)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fsCorrection);
    config::StartupSettings settings;
    settings.fsCorrection = c.fsCorrection;
    test::Harness h(settings);
    h.program->parameters.subcarrierHz = c.subcarrierHz;
    h.program->parameters.yCompression = c.yCompression;
    test::DecodeFile(*h.program, path);
    EXPECT_EQ(acquisition::CalibrationValuesText(*h.program), c.text);
  }
}

}  // namespace
}  // namespace tolma
