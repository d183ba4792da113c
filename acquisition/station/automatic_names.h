#pragma once

#include <ctime>
#include <string>

namespace tolma::acquisition {

// Month (0..11), day, hour and minute of the last automatic output name, and
// which picture of that minute it was (1 for the first).
struct NameStamp {
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int sequence = 1;
};

// The stamp start-up takes: the minute one less, so a first picture in the
// same minute still gets that minute alone.
NameStamp StartupNameStamp(const std::tm& now);

// Two pictures in the same minute get different names: the second and later
// ones of a minute count on in the sequence, so every name stays a valid
// MMDDHHMM stamp.
void AdvanceNameStamp(NameStamp& stamp, const std::tm& now);

// "MMDDHHMM", with "-N" for the Nth picture of a minute from the second on.
std::string StampText(const NameStamp& stamp);

// "wav/MMDDHHMM.wav" and "bmp/MMDDHHMM.bmp" (or "wav/MMDDHHMM-2.wav" ...),
// relative to the current folder.
std::string AutomaticName(const char* folderAndExtension, const NameStamp& stamp);

}  // namespace tolma::acquisition
