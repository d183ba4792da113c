#include "synth/wefax_signal.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "dsp/portable_math.h"
#include "synth/wefax_line.h"

namespace tolma::synth {
namespace {

// The grey value the transmission sends at each moment of its own time.
class WefaxSchedule {
 public:
  WefaxSchedule(const WefaxOptions& o, const GreyPicture& picture)
      : o_(o),
        picture_(picture),
        phasing_(WefaxPhasingLine(picture.width, o.phasing)),
        linePeriod_(60.0 / o.lpm),
        phasingStart_(o.startSeconds),
        pictureStart_(phasingStart_ + o.phasingLines * linePeriod_),
        stopStart_(pictureStart_ + o.lines * linePeriod_),
        tailStart_(stopStart_ + o.stopSeconds) {}

  double LinePeriod() const { return linePeriod_; }
  double PictureStart() const { return pictureStart_; }
  double End() const { return tailStart_ + o_.tailSeconds; }

  uint8_t ValueAt(double t) const {
    if (t < phasingStart_) return Alternation(t, WefaxStartToneHz(o_.ioc));
    if (t < pictureStart_) {
      const double lines = (t - phasingStart_) / linePeriod_;
      return o_.phasing == WefaxPhasing::Bw && InPulse(lines) ? 0 : LineValue(phasing_, 0, lines);
    }
    if (t < stopStart_) {
      const double lines = (t - pictureStart_) / linePeriod_;
      if (o_.lineMark == WefaxLineMark::Bw && InPulse(lines)) return 0;
      return LineValue(picture_, std::min(TruncInt32(lines), picture_.height - 1), lines);
    }
    if (t < tailStart_) return Alternation(t - stopStart_, kWefaxStopToneHz);
    return 0;
  }

 private:
  // White first, then black, each for half a period of the alternation.
  static uint8_t Alternation(double t, double hz) {
    // Counts half periods, even ones white: at 300 Hz, t = 0.002 s gives floor(1.2) = 1, which is
    // black.
    return TruncTo<int64_t>(std::floor(2 * hz * t)) % 2 == 0 ? 255 : 0;
  }

  // A station times the black pulse opening a line to a twentieth of the
  // line, which falls within a pixel: the pixels round it down.
  static bool InPulse(double linePosition) {
    return linePosition - std::floor(linePosition) < 1.0 / 20;
  }

  static uint8_t LineValue(const GreyPicture& lines, int row, double linePosition) {
    // Only the fraction selects the column: position 2.25 on a 1810-wide line gives column 452.
    const double fraction = linePosition - std::floor(linePosition);
    const int column = std::min(TruncInt32(fraction * lines.width), lines.width - 1);
    return lines.At(column, row);
  }

  // Both are references, so the options and the picture must outlive the schedule.
  const WefaxOptions& o_;
  const GreyPicture& picture_;
  const GreyPicture phasing_;
  const double linePeriod_;
  const double phasingStart_;
  const double pictureStart_;
  const double stopStart_;
  const double tailStart_;
};

double ToneHz(const WefaxOptions& o, uint8_t value) {
  return (kWefaxCentreHz - o.deviationHz) + 2 * o.deviationHz * value / 255.0;
}

}  // namespace

double WefaxStartToneHz(int ioc) {
  return ioc == 288 ? 675 : 300;
}

Recording SynthesiseWefax(const WefaxOptions& o) {
  const int width = WefaxLineWidth(o.ioc);
  Recording r;
  r.truth = BuildWefaxFrame(PictureContent(o, width - WefaxMarkColumns(width, o.lineMark)), width,
                            o.lineMark);
  const WefaxSchedule schedule(o, r.truth);

  const double rate = CardRate(o);
  const int64_t lead = RecordingSamples(o.leadSeconds);
  const int64_t body = TransmissionSamples(o, schedule.End());
  r.samples.assign(static_cast<size_t>(lead + body), 0.0f);
  r.pictureStart = static_cast<double>(lead) + schedule.PictureStart() * rate;
  r.samplesPerLine = schedule.LinePeriod() * rate;

  // The phase in cycles is kept in double: a float accumulator would add
  // phase jitter of its own to a reference signal.
  // The step from sample n to n + 1 takes the tone of the moment between
  // them, so a change of tone lands where the schedule puts it, not half a
  // sample late.
  double phase = 0;
  for (int64_t n = 0; n < body; ++n) {
    r.samples[static_cast<size_t>(lead + n)] = F(o.amplitude * dsp::SinTurns(phase));
    phase += ToneHz(o, schedule.ValueAt((static_cast<double>(n) + 0.5) / rate)) / rate;
    phase -= std::floor(phase);
  }
  ApplyRequestedReception(o, r.samples, lead, lead + body);
  return r;
}

}  // namespace tolma::synth
