#include "engine/decoder.h"

#include <algorithm>
#include <cstdio>

#include "base/cpu_clones.h"
#include "base/numeric.h"
#include "engine/front_end.h"

namespace tolma::engine {
namespace {

std::array<double, 2> Widen(const std::array<float, 2>& h) {
  return {h[0], h[1]};
}
std::array<float, 2> Narrow(const std::array<double, 2>& h) {
  return {F(h[0]), F(h[1])};
}

// Field by field rather than as one assignment, so that the compiler keeps
// the sample loop's copy in registers instead of in memory.
void CopyFrontEnd(const FrontEnd& from, FrontEnd& to) {
  to.acSample = from.acSample;
  to.previousInput = from.previousInput;
  to.carrierPhase = from.carrierPhase;
  to.nominalPhaseStep = from.nominalPhaseStep;
  to.phaseStep = from.phaseStep;
  to.linePosition = from.linePosition;
  to.pllCoefficient = from.pllCoefficient;
  to.afcCoefficient = from.afcCoefficient;
  to.carrierOut = from.carrierOut;
  to.subcarrier.y1 = from.subcarrier.y1;
  to.subcarrier.y2 = from.subcarrier.y2;
  to.demodOut = from.demodOut;
}

void CopyHistory(const std::array<float, 2>& from, std::array<float, 2>& to) {
  to[0] = from[0];
  to[1] = from[1];
}

}  // namespace

Decoder::Decoder(const DecoderContext& context) : ctx_(context) {}

int16_t Decoder::ProcessBlock(const float* hfData, RunStatus& run) {
  if (sync_.lineSynced == 1 && run.Has(RunFile)) ShowProgress(run);

  // One sample loop for each demodulator and lock, so that no sample tests them.
  int16_t result;
  if (cfg_.fm) {
    result = DecodeBlock<Demodulation::Fm>(hfData, run);
  } else if (cfg_.syncDemod == config::SyncDemodulation::Envelope) {
    result = DecodeBlock<Demodulation::Envelope>(hfData, run);
  } else if (cfg_.syncDemod == config::SyncDemodulation::InPhase) {
    result = DecodeBlock<Demodulation::InPhase>(hfData, run);
  } else {
    result = DecodeBlock<Demodulation::Magnitude>(hfData, run);
  }
  samplesBefore_ += kBlockSamples;
  return result;
}

// Once the line is synced and nothing but the picture needs the samples (no
// stand-by watch, no calibration), a block is the lines it ends.
template <Decoder::Demodulation kDemod>
int16_t Decoder::DecodeBlock(const float* hfData, RunStatus& run) {
  const bool lock = cfg_.lock != config::LockMode::Off;
  const bool plain = sync_.lineSynced == 1 && !cfg_.calib && !run.Has(RunStartSubcarrier) &&
                     !run.Has(RunStartTone);
  if (plain) {
    if (!lock) return LineLoop<kDemod, false, false>(hfData);
    return FusedMultiplyAdd() ? LineLoop<kDemod, true, true>(hfData)
                              : LineLoop<kDemod, true, false>(hfData);
  }
  return lock ? SampleLoop<kDemod, true>(hfData, run) : SampleLoop<kDemod, false>(hfData, run);
}

template <Decoder::Demodulation kDemod, bool kLock, bool kFused>
int16_t Decoder::LineLoop(const float* hfData) {
  ahead_.ac[AheadSamples::kHistory - 1] = front_.acSample;
  ahead_.carrier[AheadSamples::kHistory - 2] = front_.subcarrier.y2;
  ahead_.carrier[AheadSamples::kHistory - 1] = front_.subcarrier.y1;
  for (int i = RunToLineEnd<kDemod, kLock, kFused>(hfData, 0); i < kBlockSamples;
       i = RunToLineEnd<kDemod, kLock, kFused>(hfData, i + 1)) {
    if (!EndOfLine(samplesBefore_ + i)) return -1;
  }
  return 0;
}

// From sample `from` on, up to the sample that ends the line (its index is
// returned) or to the end of the block (kBlockSamples).
//
// The DC blocker and the subcarrier resonator read nothing of the clock, and
// the resonator's chain of dependent steps is what a sample waits for. They
// run kLead samples ahead of the rest: the clock's branches, which the zero
// crossings steer and no predictor always gets right, then find their inputs
// long computed, and a wrong guess no longer stalls that chain.
//
// Nothing in the loop reads a member, so the whole state stays in registers
// until it returns. The values that several steps read are held as doubles,
// each exactly the float the records hold: converted once when made, not at
// every use.
template <Decoder::Demodulation kDemod, bool kLock, bool kFused>
TOLMA_CPU_CLONES int Decoder::RunToLineEnd(const float* hfData, int from) {
  AheadSamples& ahead = ahead_;
  // The filters have taken the block up to `next`: nothing yet at its start,
  // kLead samples past the clock after an earlier call. Their state is that
  // of the last sample taken, the records' at the block's start.
  int next = from == 0 ? 0 : std::min(from + AheadSamples::kLead, kBlockSamples);
  const size_t taken = static_cast<size_t>(next) + AheadSamples::kHistory - 1;
  double previousInput = next == 0 ? front_.previousInput : hfData[next - 1];
  double acSample = ahead.ac[taken];
  ResonatorHistory<double> subcarrier;
  subcarrier.y1 = ahead.carrier[taken];
  subcarrier.y2 = ahead.carrier[taken - 1];
  FrontEnd f = front_;
  std::array<double, 2> products = Widen(demod_.productHistory);
  std::array<double, 2> quadratures = Widen(demod_.quadratureHistory);
  FmValues fm(demod_);
  int32_t fill = lineFill_;
  float* const line = lineBuffer_.data();
  const float lineLength = cfg_.lineLength;
  const ResonatorTaps<double> resonatorTaps(subcarrierResonator_);
  const EnvelopeFilterTaps envelopeTaps = envelopeFilter_;
  const FmScale fmScale{fsEff_, cfg_.blackHz, cfg_.shiftHz};
  const float* const sineTable = SineTable().data();

  // Sample `next` through the filters ahead. Always inlined: as a call it
  // would keep the loop's state out of registers.
  auto filterNext = [&]() __attribute__((always_inline)) {
    const size_t k = static_cast<size_t>(next) + AheadSamples::kHistory;
    ahead.ac[k] = BlockDc<kFrontEndDcBlocker>(hfData[next], previousInput, acSample);
    if constexpr (kLock) ahead.carrier[k] = subcarrier.Step<kFused>(resonatorTaps, acSample, 1e-4);
    ++next;
  };
  while (next < std::min(from + AheadSamples::kLead, kBlockSamples)) filterNext();

  int i = from;
  for (; i < kBlockSamples; ++i) {
    if (next < kBlockSamples) filterNext();
    const size_t k = static_cast<size_t>(i) + AheadSamples::kHistory;
    const double ac = ahead.ac[k];
    AdvanceClock(f);
    if constexpr (kLock) {
      const float y = ahead.carrier[k];
      const float y1 = ahead.carrier[k - 1];
      if (y1 < 0 && y >= 0) PhaseLock(f, y, y1, true);
    }

    if constexpr (kDemod == Demodulation::Fm) {
      f.demodOut = fm.Step(F(ac), fmScale);
    } else if constexpr (kDemod == Demodulation::Envelope) {
      f.demodOut = EnvelopeDemodulator(ac, envelopeTaps, products);
    } else {
      f.demodOut = SynchronousDemodulator<kDemod == Demodulation::Magnitude>(
          sineTable, f.carrierPhase, ac, envelopeTaps, products, quadratures);
    }

    if (fill >= 0 && fill < kLineBufferLimit) {
      line[fill] = f.demodOut;
      ++fill;
    }
    if (f.linePosition >= lineLength) break;
  }
  // The records take the filters' state after the last sample the clock took.
  const size_t k = static_cast<size_t>(std::min(i, kBlockSamples - 1)) + AheadSamples::kHistory;
  f.previousInput = hfData[k - AheadSamples::kHistory];
  f.acSample = ahead.ac[k];
  if constexpr (kLock) {
    f.carrierOut = ahead.carrier[k];
    f.subcarrier.y1 = ahead.carrier[k];
    f.subcarrier.y2 = ahead.carrier[k - 1];
  }
  front_ = f;
  demod_.productHistory = Narrow(products);
  demod_.quadratureHistory = Narrow(quadratures);
  if constexpr (kDemod == Demodulation::Fm) fm.StoreIn(demod_);
  lineFill_ = fill;
  return i;
}

// The front end, the demodulator and the line buffer work on local copies of
// their records, written back before every step that reads the members
// (line sync, the end of a line, a trace).
template <Decoder::Demodulation kDemod, bool kLock>
TOLMA_CPU_CLONES int16_t Decoder::SampleLoop(const float* hfData, RunStatus& run) {
  // Nothing within a block starts or ends these watches.
  const bool subcarrierWatch = run.Has(RunStartSubcarrier);
  const bool stopToneWatch = run.Has(RunStartTone);
  const bool resonator = kLock || subcarrierWatch;
  const float lineLength = cfg_.lineLength;
  const FmScale fmScale{fsEff_, cfg_.blackHz, cfg_.shiftHz};
  const float* const sineTable = SineTable().data();

  const Resonator resonatorTaps = subcarrierResonator_;
  const EnvelopeFilterTaps envelopeTaps = envelopeFilter_;
  FrontEnd f;
  std::array<float, 2> products;
  std::array<float, 2> quadrature;
  int32_t fill;
  auto writeBack = [&] {
    CopyFrontEnd(f, front_);
    CopyHistory(products, demod_.productHistory);
    CopyHistory(quadrature, demod_.quadratureHistory);
    lineFill_ = fill;
  };
  auto reload = [&] {
    CopyFrontEnd(front_, f);
    CopyHistory(demod_.productHistory, products);
    CopyHistory(demod_.quadratureHistory, quadrature);
    fill = lineFill_;
  };
  reload();

  bool synced = sync_.lineSynced == 1;
  for (int i = 0; i < kBlockSamples; ++i) {
    BlockDc<kFrontEndDcBlocker>(hfData[i], f.previousInput, f.acSample);
    AdvanceClock(f);

    if (resonator) {
      const float y1 = f.subcarrier.y1;
      const float y = f.subcarrier.Output(resonatorTaps, f.acSample);
      f.carrierOut = y;
      if (kLock && y1 < 0 && y >= 0) PhaseLock(f, y, y1, synced || sync_.syncState < 0);
      if (subcarrierWatch) SubcarrierWatch(i, f.carrierOut, f.acSample, run);
      f.subcarrier.Shift(y);
    }

    if constexpr (kDemod == Demodulation::Fm) {
      f.demodOut = FmFrontEnd(demod_, f.acSample, fmScale);
    } else if constexpr (kDemod == Demodulation::Envelope) {
      f.demodOut = EnvelopeDemodulator(f.acSample, envelopeTaps, products);
    } else {
      f.demodOut =
          synced ? SynchronousDemodulator<kDemod == Demodulation::Magnitude>(
                       sineTable, f.carrierPhase, f.acSample, envelopeTaps, products, quadrature)
                 : EnvelopeDemodulator(f.acSample, envelopeTaps, products);
    }
    if (stopToneWatch) StopToneWatch(i, f.demodOut, run);

    if (fill >= 0 && fill < kLineBufferLimit) {
      lineBuffer_[static_cast<size_t>(fill)] = f.demodOut;
      ++fill;
    }

    const int64_t sample = samplesBefore_ + i;
    if (!synced) {
      writeBack();
      Acquire(sample, run);
      reload();
      synced = sync_.lineSynced == 1;
      continue;
    }
    if (cfg_.calib) CalibrationPeaks(f.acSample, run);
    if (f.linePosition >= lineLength) {
      writeBack();
      const bool room = EndOfLine(sample);
      reload();
      if (!room) return -1;
    }
  }
  writeBack();
  return 0;
}

void Decoder::ShowProgress(const RunStatus& run) {
  const int16_t percent = TruncInt16(static_cast<double>(run.runCount) / run.BlocksInFile() * 100);
  if (percent >= lastPercentShown_ + 2) {
    lastPercentShown_ = percent;
    char text[81];
    std::snprintf(text, sizeof text, "Processing %s, %d%%", run.waveFileName.c_str(), percent);
    ShowTitle(text);
  }
}

void Decoder::CalibrationPeaks(float acSample, const RunStatus& run) {
  const float t = F(static_cast<double>(acSample) * run.sampleScale * 0.0078125);
  if (t > calibration_.peakMax) calibration_.peakMax = t;
  if (t < calibration_.peakMin) calibration_.peakMin = t;
}

}  // namespace tolma::engine
