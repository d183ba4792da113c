#pragma once

// What the fax receiver's stages share: its own file, the following of a
// run (run_following.cpp) and the automatic mode's (automatic_acquisition.cpp).
namespace tolma::enhanced::fax {

// Input samples per discriminator output: a third of the input rate holds
// the channel with room to spare and gives a level for about every pixel of
// a 120 LPM line.
inline constexpr int kDecimation = 3;
// How often the automatic mode's phasing search looks.
inline constexpr double kFindEverySeconds = 2;
// Phasing comes within seconds of a start tone and is seen a few lines
// later: only after this long without it is the picture itself asked for
// its rate.
inline constexpr double kPictureAfterSeconds = 45;
// Acquisition: a mark must stand out this clearly, and without phasing this
// many marked lines in a row lock.
inline constexpr double kAcquireScore = 0.4;
inline constexpr int kMarkedLinesToLock = 8;
// A line whose discriminator power falls below this share of the usual is
// faded: its mark, whatever it shows, is not measured.
inline constexpr double kFadedPower = 0.2;
// The weight left to a mark after one more line: about a hundred lines count.
inline constexpr double kKeep = 0.99;
// How far a mark may lie from where it is expected, as a share of the line,
// and at least this many positions.
inline constexpr double kWindowShare = 0.01;
inline constexpr double kNarrowestWindow = 3;
// However the lines alternate, a run ends after as many lines as the
// longest phasing.
inline constexpr int kMaxPhasingLines = 150;
// A pixel whose discriminator power is at least this share of the marks'
// is taken as it is; a weaker one is mixed with the line above. A phasing
// line as weak as that is too noisy to tell where the phasing ends.
inline constexpr double kTrustedPower = 0.5;
// Lines too weak to tell that end the phasing all the same: more than the
// history can wait for.
inline constexpr int kUndecidedLines = 8;

// A new chart's phasing in the picture: this many lines in a row, each of
// one level with its pulse where the line before had it. Stations send half
// a minute of it; a chart's margins, frames or uniform rows that fold into
// something like a pulse for a few lines are no new chart.
inline constexpr int kLeastRephasingLines = 12;

}  // namespace tolma::enhanced::fax
