/*
 * Finds the start of a line by counting sync pulses in the demodulated signal. Acquire takes one
 * sample, updates the detector, handles overdue lines, then judges the detector against its
 * running peak. syncState links the steps: 0 is searching, positive values rise with well-placed
 * pulses and fall with misplaced or missing ones, negative values count phasing lines. Once it
 * holds syncConfirmCount or more, after phasing where configured, the line clock is set and the
 * sync announced.
 */
#include <cmath>
#include <cstdio>

#include "base/numeric.h"
#include "engine/decoder.h"
#include "engine/manual_sync_items.h"

namespace tolma::engine {
namespace {

// Manual Sync items of the File and Recording menus.
// The pulse window around the expected line start, in subcarrier periods.
constexpr double kPulseWindow = 40;

}  // namespace

// PhasingLine wraps linePosition at the line length before MissingPulse looks, so phasing lines do
// not pass for missing pulses.
void Decoder::Acquire(int64_t sample, const RunStatus& run) {
  SyncSignalAndDetector();
  if (sync_.syncState < 0 && cfg_.faxSync == config::FaxSync::Phasing) PhasingLine(sample);
  MissingPulse(sample, run);
  PulseDecision(sample, run);
  if (sync_.syncState >= sync_.syncConfirmCount) DeclareLineSync(sample, run);
}

void Decoder::SyncSignalAndDetector() {
  const double y = front_.demodOut;
  if (cfg_.fm) {
    // The FM demodulator uses levelHistory itself, so this low-pass keeps its state in
    // productHistory.
    float& pre = demod_.productHistory[0];
    pre = F(0.02 * (10 * y) + 0.98 * pre + 1e-8);
    sync_.syncSignal = F(0.02 * pre + 0.98 * sync_.syncSignal + 1e-8);
  } else {
    auto& h = demod_.levelHistory;
    sync_.syncSignal = F(0.3535 * (y + 2.0 * h[0] + h[1]));
    h[1] = h[0];
    h[0] = front_.demodOut;
  }

  if (cfg_.faxSync != config::FaxSync::Burst || cfg_.fm) {
    // A step of the smoothed level: the newer 20 values minus the older 20.
    sync_.slow = F(0.1 * sync_.syncSignal + 0.9 * sync_.slow + 1e-8);
    sync_.stepHistory.Push(sync_.slow);
    const float* s = sync_.stepHistory.Newest();
    double sum = 0;
    // A steady level gives 0, a step of 1 at most 20.
    for (int k = 0; k < 20; ++k) sum += static_cast<double>(s[k]) - s[k + 20];
    sync_.syncDetector = F(cfg_.syncPolarity * sum);
  } else {
    // The burst through two resonator stages, then its smoothed magnitude.
    const float r1 = sync_.burstStage1.Output(burstResonator_, sync_.syncSignal);
    const float r2 = sync_.burstStage2.Output(burstResonator_, r1);
    sync_.slow = r2;
    sync_.syncDetector =
        F(0.05 * std::fabs(static_cast<double>(r2)) + 0.95 * sync_.syncDetector + 1e-8);
    sync_.burstStage1.Shift(r1);
    sync_.burstStage2.Shift(r2);
  }
}

void Decoder::PhasingLine(int64_t sample) {
  if (!(front_.linePosition >= cfg_.lineLength)) return;
  sync_.syncState = static_cast<int16_t>(sync_.syncState - 1);
  front_.linePosition = F(static_cast<double>(front_.linePosition) - cfg_.lineLength);
  lineFill_ = 0;

  // The level of the first 59.4 % of the line just ended.
  double sum = 0;
  int count = 0;
  for (int j = 0; j < 100; ++j) {
    // With 1000 samples per line, j = 99 reads entry 594.
    const int32_t k = TruncInt32(j * static_cast<double>(sync_.samplesPerLine) * 0.006 + 0.2);
    if (k < 0 || k >= kLineBufferLimit) continue;
    sum += lineBuffer_[static_cast<size_t>(k)];
    ++count;
  }
  const double mean = count > 0 ? sum / count : 0;
  sync_.phasingLevel = F((mean - 0.5) * cfg_.syncPolarity);
  if (trace_) trace_->OnPhasingLine(sample, sync_.syncState, sync_.phasingLevel);
  // At polarity 1 a mean of 0.9 gives 0.4 and phasing goes on; 0.55 gives 0.05 and ends it. The
  // extra 2 keeps a misplaced pulse on this sample, which takes 1 off, from hitting
  // syncConfirmCount and restarting phasing.
  if (sync_.phasingLevel < 0.1) sync_.syncState = static_cast<int16_t>(sync_.syncConfirmCount + 2);
  // Phasing begun at -3 ends after 57 lines at the latest.
  if (sync_.syncState <= -60) sync_.syncState = static_cast<int16_t>(sync_.syncConfirmCount + 2);
}

void Decoder::MissingPulse(int64_t sample, const RunStatus& run) {
  if (!(front_.linePosition >= cfg_.lineLength + kPulseWindow)) return;
  // Keeping the overshoot leaves the next pulse expected on the old beat.
  front_.linePosition = F(static_cast<double>(front_.linePosition) - cfg_.lineLength);
  lineFill_ = 0;
  if (sync_.syncState > 0) {
    sync_.syncState = static_cast<int16_t>(sync_.syncState - 1);
    if (trace_) trace_->OnMissingPulse(sample, sync_.syncState);
    if (run.Has(RunFile)) ShowSyncStatus(run);
  }
  // A peak raised by a noise spike decays while nothing is found.
  if (sync_.syncState == 0 && sync_.syncPeak > 0.005) sync_.syncPeak = F(sync_.syncPeak * 0.75);
}

void Decoder::PulseDecision(int64_t sample, const RunStatus& run) {
  // The peak is raised first, so a new maximum can itself be a hit. At a peak of 8 a hit needs
  // more than 6, and the next waits for a fall below 2.
  if (sync_.syncDetector > sync_.syncPeak) sync_.syncPeak = sync_.syncDetector;
  if (sync_.syncDetector < 0.25 * sync_.syncPeak) sync_.syncBlocked = 0;
  if (!(sync_.syncDetector > 0.75 * sync_.syncPeak && sync_.syncBlocked == 0 &&
        sync_.syncState >= 0)) {
    return;
  }
  sync_.syncBlocked = 1;
  sync_.syncHitValue = sync_.syncDetector;
  // The first pulse has no expected place, so it is put at the window's centre.
  if (sync_.syncState == 0) front_.linePosition = cfg_.lineLength;
  const double lineLength = cfg_.lineLength;
  if (lineLength - kPulseWindow < front_.linePosition &&
      front_.linePosition < lineLength + kPulseWindow) {
    sync_.syncState = static_cast<int16_t>(sync_.syncState + 1);
    // A pulse 10 periods late leaves 8, so one jittery pulse shifts the line start by a fifth of
    // its error.
    front_.linePosition = F((front_.linePosition - lineLength) * 0.8);
    lineFill_ = 0;
  } else if (sync_.syncState > 0) {
    sync_.syncState = static_cast<int16_t>(sync_.syncState - 1);
  }
  if (sync_.syncState == sync_.syncConfirmCount && cfg_.faxSync == config::FaxSync::Phasing) {
    // Below 0 PulseDecision ignores pulses, and PhasingLine counts on downwards from here.
    sync_.syncState = static_cast<int16_t>(-sync_.syncConfirmCount);  // phasing starts
  }
  if (trace_) trace_->OnPulse(sample, sync_.syncState, sync_.syncDetector, sync_.syncPeak);
  if (run.Has(RunFile)) ShowSyncStatus(run);
}

// The line is taken to have started 20 (or 10) periods before the accepted
// pulse; the line buffer skips slightly more.
void Decoder::DeclareLineSync(int64_t sample, const RunStatus& run) {
  const double samplesPerPeriod = fsEff_ / cfg_.subcarrierHz;
  const bool fax = cfg_.faxSync != config::FaxSync::Burst;
  front_.linePosition = fax ? 20.0f : 10.0f;
  // At 12000 Hz with a 2400 Hz subcarrier a period is 5 samples, so fax skips 105 and burst 55.
  const int32_t skip = TruncInt32(samplesPerPeriod * (fax ? 21 : 11));
  lineFill_ = TruncInt32(static_cast<double>(lineFill_) + skip);
  if (sync_.firstLineSyncSample < 0) sync_.firstLineSyncSample = sample;
  if (trace_) trace_->OnLineSync(sample, front_.linePosition, lineFill_);
  AnnounceLineSync(run);
}

// PlaceLine calls this too, so the line clock is left alone here.
void Decoder::AnnounceLineSync(const RunStatus& run) {
  sync_.lineSynced = 1;
  if (run.Has(RunFile)) {
    char text[81];
    std::snprintf(text, sizeof text, "Processing %s", run.waveFileName.c_str());
    ShowTitle(text);
  }
  EnableManualSync(ctx_.output, false);
}

void Decoder::ShowSyncStatus(const RunStatus& run) {
  char text[81];
  std::snprintf(text, sizeof text, "Sync %d w%5.2f r%5.2f s%2.2f nc%d", sync_.syncState,
                static_cast<double>(sync_.syncHitValue), static_cast<double>(sync_.syncPeak),
                static_cast<double>(run.standBy.detectLevel1), run.standBy.detectCount1);
  ShowTitle(text);
}

void Decoder::ShowTitle(const char* text) {
  ctx_.output.SetTitle(text);
}

}  // namespace tolma::engine
