#include "engine/decoder.h"

#include <cmath>
#include <cstdio>

#include "base/numeric.h"
#include "engine/sine_table.h"

namespace tolma::engine {

Decoder::Decoder(const DecoderContext& context) : ctx_(context) {}

int16_t Decoder::ProcessBlock(const float* hfData, RunStatus& run) {
  if (sync_.lineSynced == 1 && run.Has(RunFile)) ShowProgress(run);

  // Nothing within a block starts or ends these watches.
  const bool subcarrierWatch = run.Has(RunStartSubcarrier);
  const bool stopToneWatch = run.Has(RunStartTone);
  for (int i = 0; i < kBlockSamples; ++i) {
    const int64_t sample = samplesBefore_ + i;
    DcBlocker(hfData[i]);
    AdvanceClock();

    if (cfg_.lockMode != 0 || subcarrierWatch) {
      const float y1 = front_.subcarrier.y1;
      const float y = front_.subcarrier.Output(subcarrierResonator_, front_.acSample);
      front_.carrierOut = y;
      const bool upwardCrossing = y1 < 0 && y >= 0;
      if (cfg_.lockMode != 0 && upwardCrossing) PhaseLock(y, y1);
      if (subcarrierWatch) SubcarrierWatch(i, run);
      front_.subcarrier.Shift(y);
    }

    if (cfg_.fm) {
      DemodulateFm();
    } else if (cfg_.syncDemod != 0 && sync_.lineSynced == 1) {
      DemodulateSynchronous();
    } else {
      DemodulateEnvelope();
    }
    if (stopToneWatch) StopToneWatch(i, run);

    StoreInLineBuffer();

    if (sync_.lineSynced == 0) {
      Acquire(sample, run);
      continue;
    }
    CalibrationPeaks(run);
    if (front_.linePosition >= cfg_.lineLength && !EndOfLine(sample)) {
      samplesBefore_ += kBlockSamples;
      return -1;
    }
  }
  samplesBefore_ += kBlockSamples;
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

void Decoder::DcBlocker(float x) {
  BlockDc(x, front_.previousInput, front_.acSample, 0.95, 0.9, 1e-6);
}

void Decoder::AdvanceClock() {
  front_.carrierPhase = F(static_cast<double>(front_.carrierPhase) + front_.phaseStep);
  if (front_.carrierPhase >= 1.0f) {
    front_.carrierPhase = F(front_.carrierPhase - 2.0);
    front_.linePosition = F(front_.linePosition + 1.0);
  }
}

// The lock aims at phase 0 on every upward zero crossing of the resonator;
// called only at one, between y1 and y.
void Decoder::PhaseLock(float y, float y1) {
  const double crossing = y / (static_cast<double>(y) - y1) * front_.phaseStep;
  const double error = front_.carrierPhase - crossing;
  if (sync_.lineSynced == 1 || sync_.syncState < 0) {
    front_.phaseStep = F(front_.phaseStep - error * front_.afcCoefficient);
    const double low = 0.9 * front_.nominalPhaseStep;
    const double high = 1.1 * front_.nominalPhaseStep;
    // Written so that a NaN correction lands inside the band too.
    if (!(front_.phaseStep >= low)) front_.phaseStep = F(low);
    if (front_.phaseStep > high) front_.phaseStep = F(high);
  }
  front_.carrierPhase = F(crossing + error * front_.pllCoefficient);
}

// Measures the time between zero crossings of the tone.
float Decoder::FmFrontEnd(float input, const FmScale& scale) {
  demod_.fmDelay.Push(input);
  const float* d = demod_.fmDelay.Newest();
  if ((d[4] < 0) != (d[3] < 0)) {
    const double m =
        0.6174 * (static_cast<double>(d[4]) + d[3]) - 0.1592 * (static_cast<double>(d[5]) + d[2]) +
        0.0526 * (static_cast<double>(d[6]) + d[1]) - 0.0106 * (static_cast<double>(d[7]) + d[0]);
    double t;
    if ((m < 0) != (d[3] < 0)) {
      t = 1 - m / (d[3] - m);
    } else {
      t = -d[4] / (m - d[4]);
    }
    const double fraction = t * 0.5;
    demod_.halfPeriod = F(demod_.halfPeriod + fraction);
    if (demod_.halfPeriod > 1.0f) {
      demod_.fmLevel =
          F((scale.sampleRate / demod_.halfPeriod * 0.5 - scale.blackHz) / scale.shiftHz);
    }
    demod_.halfPeriod = F(1 - fraction);
  } else {
    demod_.halfPeriod = F(demod_.halfPeriod + 1.0);
  }

  auto& l = demod_.levelHistory;
  const float smoothed = F((demod_.fmLevel + 2.0 * l[0] + l[1]) * 0.25);
  l[1] = l[0];
  l[0] = demod_.fmLevel;
  return smoothed;
}

void Decoder::DemodulateFm() {
  front_.demodOut = FmFrontEnd(front_.acSample, FmScale{fsEff_, cfg_.blackHz, cfg_.shiftHz});
}

void Decoder::DemodulateEnvelope() {
  const double p = static_cast<double>(front_.acSample) * front_.acSample;
  float power = F(envelopeFilter_.Apply(p, demod_.productHistory));
  if (power < 1e-6) power = 0;
  front_.demodOut = F(std::sqrt(static_cast<double>(power)));
}

// Multiplies the signal by the clock's sine and cosine, taken from the table.
void Decoder::DemodulateSynchronous() {
  const std::array<float, 512>& table = SineTable();
  // 64-bit so that a runaway clock (absurd parameters) cannot overflow k + 256.
  auto clockSine = [&table](int64_t k) {
    const int64_t index = ((k % 512) + 512) % 512;
    const int64_t half = (k - index) / 512;
    const double s = table[static_cast<size_t>(index)];
    return (half & 1) != 0 ? s : -s;
  };
  const int64_t k = TruncInt32((static_cast<double>(front_.carrierPhase) + 1) * 512);
  const double ac = front_.acSample;

  const double inPhase = envelopeFilter_.Apply(clockSine(k) * ac, demod_.productHistory);
  if (cfg_.syncDemod < 2) {
    front_.demodOut = F(inPhase);
    return;
  }
  const double quadrature =
      envelopeFilter_.Apply(clockSine(k + 256) * ac, demod_.quadratureHistory);
  front_.demodOut = F(std::sqrt(inPhase * inPhase + quadrature * quadrature + 1e-10));
}

void Decoder::StoreInLineBuffer() {
  if (lineFill_ >= 0 && lineFill_ < kLineBufferLimit) {
    lineBuffer_[static_cast<size_t>(lineFill_)] = front_.demodOut;
    ++lineFill_;
  }
}

void Decoder::CalibrationPeaks(const RunStatus& run) {
  if (!cfg_.calib) return;
  const float t = F(static_cast<double>(front_.acSample) * run.sampleScale * 0.0078125);
  if (t > calibration_.peakMax) calibration_.peakMax = t;
  if (t < calibration_.peakMin) calibration_.peakMin = t;
}

}  // namespace tolma::engine
