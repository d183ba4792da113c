#pragma once

#include <ctime>
#include <string>

namespace tolma::acquisition {

// Month (0..11), day, hour and minute of the last automatic output name.
struct NameStamp {
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
};

// The stamp start-up takes: the minute one less, so a first picture in the
// same minute still gets that minute.
NameStamp StartupNameStamp(const std::tm& now);

// Two pictures in the same minute get different names: the stored minute goes
// up by one (and may pass 59) instead of repeating.
void AdvanceNameStamp(NameStamp& stamp, const std::tm& now);

// "wav/MMDDHHMM.wav" and "bmp/MMDDHHMM.bmp", relative to the current folder.
std::string AutomaticName(const char* folderAndExtension, const NameStamp& stamp);

}  // namespace tolma::acquisition
