#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "dsp/quadrature_discriminator.h"
#include "enhanced/fax/level_sums.h"
#include "enhanced/fax/line_clock.h"
#include "enhanced/fax/line_mark.h"
#include "enhanced/fax/phasing_search.h"
#include "enhanced/fax/picture_clock.h"
#include "enhanced/fax/tone_alternation.h"
#include "enhanced/receiver.h"

namespace tolma::enhanced::fax {

// Weather fax through a band-limited quadrature discriminator. The line
// start comes from the phasing lines, or from the marks that open the lines
// where there is no phasing; from then on every line's mark is measured and
// one straight fit over all of them gives the line starts, so the clock
// error of the recording is measured and taken out and a fade only costs the
// marks it hides. The tuning offset is read from the black and white of the
// marks and taken off the levels; where the signal fades the picture is
// carried down from the line above; the stop tone ends the picture.
// In the automatic mode the phasing search finds the rate and polarity
// first, the clock found over the phasing then holds the lines through a
// picture that carries no marks, and a new phasing begins a new chart.
class FaxReceiver final : public Receiver {
 public:
  void Reset(const config::ParameterSet& parameters, const ReceiverOptions& options) override;
  void Process(const float* samples, int32_t count, LineSink& sink) override;
  void Flush(LineSink& sink) override;
  ReceiverStatus Status() const override;

 private:
  // Finished: the stop tone ended the picture.
  enum class Stage { Idle, Searching, Following, Locked, Finished };
  // Marks in a row at the nominal line period, before the lock.
  struct Run {
    int64_t line = 0;          // lines followed since the run began
    int phasing = 0;           // phasing lines in the run
    int marked = 0;            // marked picture lines in the run
    int missed = 0;            // lines in a row without a mark
    double next = 0;           // where the next mark is expected
    double power = 0;          // mean discriminator power of the run's marks
    double phasingRest = 0;    // mean rest level of its phasing lines, sync sense
    double phasingNoise = 0;   // mean rest variance x discriminator power of those
    int64_t pictureFrom = -1;  // the first line since the last phasing line
    int pictureLines = 0;      // lines since then that look like picture
    int weakLines = 0;         // and that are too weak to tell
    double excess = 0;         // summed variance excess since then
  };
  struct RunMark {
    int64_t line = 0;
    MarkReading mark;
  };

  void Advance(LineSink& sink, bool end);
  bool Search();
  bool SearchPhasing();
  void SetMode(const PhasingFound& found);
  // A finding the search's last one confirms.
  bool Confirmed(const std::optional<PhasingFound>& found);
  void CountStartTone();
  // A new phasing in the picture: where it began ends the chart.
  void WatchPhasing();
  void CountMarkedLine(bool marked);
  // The picture line a new phasing began at, and how many phasing lines in
  // a row lead up to the pulse the search found.
  struct PhasingLines {
    int64_t first = 0;
    int count = 0;
  };
  PhasingLines FirstPhasingLine(const PhasingFound& found) const;
  // Lines measured ahead of the line placed.
  int Lookahead() const;
  bool Follow();
  void FollowMarks(int64_t line, const MarkReading& mark, bool marked);
  void FollowPhasing(int64_t line, const MarkReading& mark, bool weak);
  void AddPhasingLine(const MarkReading& mark);
  // Variance of the rest against what noise alone gives a phasing line.
  double NoiseRatio(const MarkReading& mark) const;
  // The best mark in [from, to], a phasing line only where phasing is expected.
  MarkReading ReadMark(int64_t from, int64_t to) const;
  // A level as bright as the gap of a mark is 1, as dark as its pulse 0.
  double SyncSense(double level) const;
  bool MeasureLocked(bool end);
  bool EmitLine(LineSink& sink, bool end);
  void StartRun(const MarkReading& mark);
  // The first line from firstLine on that is clearly no phasing line.
  int64_t FirstPictureLine(int64_t firstLine) const;
  // Line firstLine of the run becomes the first picture line.
  void Lock(int64_t firstLine);
  void Learn(const MarkReading& mark, double weight);
  // Returns how far the refitted slope may be off, positions a line: the
  // marks' scatter about it, widened where the scatter of one mark carries
  // into the next (a slow fade moves them together).
  double RefitWithoutStrays(double origin, int64_t firstLine, int64_t lastLine);
  // The picture's own vertical structure turns the clock, as far as the
  // phasing's spread allows and weighed against it.
  void StartPictureClock(double phasingSpread);
  void FollowPicture(int64_t line, double start);
  // The input sample that a history position describes.
  double InputTime(double position) const;

  bool active_ = false;
  bool automatic_ = false;
  PhasingSearch phasingSearch_;
  std::optional<ToneAlternation> tones_;
  int start576_ = 0, start288_ = 0;  // start-tone readings of each IOC
  int64_t findEvery_ = 1;            // levels between phasing searches
  int64_t nextFind_ = 0;
  std::optional<PhasingFound> found_;      // waiting for the line after its pulse
  std::optional<PhasingFound> rephasing_;  // the next chart's, once this one is placed
  std::optional<PhasingFound> lastFound_;  // the search's last finding
  // From a mark's start to its line's: the pulse, where phasing is a white
  // pulse on black that ends where the line begins.
  double lineStartShift_ = 0;
  double placedEnd_ = 0;  // history position where the last line placed ends
  // Whether the picture lines carry marks, told by the first of them.
  enum class Marks { Unknown, Tracked, None };
  Marks marks_ = Marks::Unknown;
  int markedLines_ = 0, measuredLines_ = 0;
  double lpm_ = 0;
  int pixelsIoc_ = 0;  // the IOC of the picture's width
  Stage stage_ = Stage::Idle;
  std::optional<dsp::QuadratureDiscriminator> discriminator_;
  FaxLevels history_;
  LineClock clock_;
  PictureClock pictureClock_;
  double phasingPeriod_ = 0, phasingSpread_ = 0;
  std::vector<float> profile_;  // a measured line's levels for it
  MarkShape shape_;
  bool phasingExpected_ = true;
  double blackHz_ = 0;
  double shiftHz_ = 0;
  int decimation_ = 1;
  double nominalPeriod_ = 0;  // history positions a line
  double searchFrom_ = 0;
  double window_ = 0;   // how far a mark may be from where it is expected
  int64_t needed_ = 0;  // history count at which Advance has work again
  Run run_;
  std::vector<RunMark> runMarks_;
  std::vector<double> strays_;  // the run's marks' distances from the fit
  int64_t nextMeasure_ = 0;     // picture lines counted from the first
  int64_t nextEmit_ = 0;
  // The stop tone: the first line of the run that shows it, and the first
  // line not placed.
  int64_t stopFrom_ = -1;
  int64_t endLine_ = 0;
  double stopHalfPeriod_ = 1;
  double referencePower_ = 0;
  // Running means of the marks' readings, older lines fading.
  double offsetSum_ = 0, noiseSum_ = 0, readingWeight_ = 0;
  double contrastSum_ = 0;  // white minus black, in the automatic mode
  std::vector<float> levels_;
  ReceiverStatus status_;
};

}  // namespace tolma::enhanced::fax
