// Where the enhanced fax receiver puts the line starts on clean passes of
// both conventions: to a fraction of a sample of the true ones, whatever the
// picture beside the marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "enhanced/fax/fax_receiver.h"
#include "support/receiver_run.h"
#include "synth/wefax_signal.h"

namespace tolma::enhanced::fax {
namespace {

struct StartCase {
  const char* picture;
  synth::Pattern pattern;
  bool grey;  // one grey instead of the pattern
  bool wmo;   // phasing only, no line marks, found automatically
  int lpm;
};

synth::WefaxOptions Pass(const StartCase& c) {
  synth::WefaxOptions o;
  o.lpm = c.lpm;
  o.lines = 40;
  o.phasingLines = c.lpm / 4;
  o.startSeconds = 3;
  o.stopSeconds = 4;
  o.leadSeconds = 1;
  o.tailSeconds = 0.5;
  o.pattern = c.pattern;
  if (c.grey) o.picture = synth::GreyPicture::Filled(100, o.lines, 128);
  o.phasing = c.wmo ? synth::WefaxPhasing::Wmo : synth::WefaxPhasing::Bw;
  o.lineMark = c.wmo ? synth::WefaxLineMark::None : synth::WefaxLineMark::Bw;
  o.hf.snrBandDb = 30;
  o.seed = 3;
  return o;
}

test::Decoded Decode(const StartCase& c, const synth::Recording& r) {
  config::ParameterSet p;
  p.fmMode = 1;
  p.faxSyncMode = 1;
  p.pixelsPerLine = 1810;
  ReceiverOptions options;
  if (c.wmo)
    options.automatic = true;
  else
    p.lineLength = static_cast<float>(p.subcarrierHz * 60 / c.lpm);
  FaxReceiver receiver;
  return test::RunReceiver(receiver, p, options, r.samples, 8192);
}

TEST(FaxLineStarts, LieOnTheTrueOnesOnCleanPasses) {
  std::vector<StartCase> cases;
  for (const bool wmo : {false, true})
    for (const int lpm : {120, 60}) {
      cases.push_back({"checker", synth::Pattern::Checker, false, wmo, lpm});
      cases.push_back({"grey", synth::Pattern::Bars, true, wmo, lpm});
      cases.push_back({"bars", synth::Pattern::Bars, false, wmo, lpm});
      cases.push_back({"ramp", synth::Pattern::Ramp, false, wmo, lpm});
    }
  for (const StartCase& c : cases) {
    const std::string what =
        std::string(c.picture) + (c.wmo ? ", wmo" : ", bw") + ", " + std::to_string(c.lpm) + " LPM";
    SCOPED_TRACE(what);
    const synth::Recording r = synth::SynthesiseWefax(Pass(c));
    const test::Decoded d = Decode(c, r);
    ASSERT_EQ(d.lines.times.size(), static_cast<size_t>(r.truth.height));
    double sum = 0, worst = 0;
    for (size_t k = 0; k < d.lines.times.size(); ++k) {
      const double e =
          d.lines.times[k] - (r.pictureStart + static_cast<double>(k) * r.samplesPerLine);
      sum += e;
      if (std::fabs(e) > std::fabs(worst)) worst = e;
    }
    const double mean = sum / static_cast<double>(d.lines.times.size());
    // The synthesised tone changes only at whole samples, so each edge of
    // the truth is itself up to half a sample off; at 60 LPM every line has
    // the same sub-sample phase and this does not average out.
    EXPECT_NEAR(mean, 0, 0.3);
    EXPECT_NEAR(worst, 0, 0.5);
  }
}

}  // namespace
}  // namespace tolma::enhanced::fax
