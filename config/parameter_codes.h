#pragma once

#include <cstdint>

#include "config/parameter_set.h"

namespace tolma::config {

// The parameter record keeps the codes as the configuration file and the
// dialog write them; the decoders read them once through these, so every
// code, also one the dialog never writes, means the same everywhere.

// lockMode: 0 off, 2 with line-length correction, any other locks.
enum class LockMode { Off, Locked, LineLengthCorrected };
inline LockMode LockModeOf(int16_t lockMode) {
  if (lockMode == 0) return LockMode::Off;
  return lockMode == 2 ? LockMode::LineLengthCorrected : LockMode::Locked;
}

// syncDemod: 0 the envelope, 2 and above the magnitude, below 2 in-phase.
enum class SyncDemodulation { Envelope, InPhase, Magnitude };
inline SyncDemodulation SyncDemodulationOf(int16_t syncDemod) {
  if (syncDemod == 0) return SyncDemodulation::Envelope;
  return syncDemod < 2 ? SyncDemodulation::InPhase : SyncDemodulation::Magnitude;
}

// faxSyncMode: 0 the line sync burst, 1 fax pulses after phasing lines, any
// other fax pulses without phasing.
enum class FaxSync { Burst, Phasing, PulsesOnly };
inline FaxSync FaxSyncOf(int16_t faxSyncMode) {
  if (faxSyncMode == 0) return FaxSync::Burst;
  return faxSyncMode == 1 ? FaxSync::Phasing : FaxSync::PulsesOnly;
}

inline LockMode LockModeOf(const ParameterSet& p) {
  return LockModeOf(p.lockMode);
}
inline SyncDemodulation SyncDemodulationOf(const ParameterSet& p) {
  return SyncDemodulationOf(p.syncDemod);
}
inline FaxSync FaxSyncOf(const ParameterSet& p) {
  return FaxSyncOf(p.faxSyncMode);
}

}  // namespace tolma::config
