/*
 * Turns a clock reading into output names, moving the stamp on so that pictures taken close
 * together stay apart.
 */
#include "acquisition/automatic_names.h"

#include <cstdio>

namespace tolma::acquisition {

NameStamp StartupNameStamp(const std::tm& now) {
  return NameStamp{now.tm_mon, now.tm_mday, now.tm_hour, now.tm_min - 1};
}

void AdvanceNameStamp(NameStamp& stamp, const std::tm& now) {
  // The stored minute may run ahead: two pictures at 10:15 leave 16, so one at 10:16 gets 17.
  if (stamp.month == now.tm_mon && stamp.day == now.tm_mday && stamp.hour == now.tm_hour &&
      stamp.minute >= now.tm_min) {
    ++stamp.minute;
    return;
  }
  stamp = NameStamp{now.tm_mon, now.tm_mday, now.tm_hour, now.tm_min};
}

std::string AutomaticName(const char* folderAndExtension, const NameStamp& stamp) {
  // folderAndExtension is "wav" or "bmp": the folder and the extension share it.
  char name[64];
  // tm_mon counts from 0, hence the + 1.
  std::snprintf(name, sizeof name, "%s/%2.2d%2.2d%2.2d%2.2d.%s", folderAndExtension,
                stamp.month + 1, stamp.day, stamp.hour, stamp.minute, folderAndExtension);
  return name;
}

}  // namespace tolma::acquisition
