/*
 * Names automatic outputs by the local minute and a count within it: the caller keeps one stamp,
 * advances it for each picture and then turns it into text.
 */
#include "acquisition/station/automatic_names.h"

#include <cstdio>

namespace tolma::acquisition {

NameStamp StartupNameStamp(const std::tm& now) {
  // At 14:30 this gives minute 29, and at 14:00 it gives -1, which no clock reading equals.
  return NameStamp{now.tm_mon, now.tm_mday, now.tm_hour, now.tm_min - 1};
}

void AdvanceNameStamp(NameStamp& stamp, const std::tm& now) {
  if (stamp.month == now.tm_mon && stamp.day == now.tm_mday && stamp.hour == now.tm_hour &&
      stamp.minute == now.tm_min) {
    ++stamp.sequence;
    return;
  }
  stamp = NameStamp{now.tm_mon, now.tm_mday, now.tm_hour, now.tm_min};
}

std::string StampText(const NameStamp& stamp) {
  char text[32];
  std::snprintf(text, sizeof text, "%2.2d%2.2d%2.2d%2.2d", stamp.month + 1, stamp.day, stamp.hour,
                stamp.minute);
  // The first picture on 4 January at 06:00 gives "01040600", the second "01040600-2".
  if (stamp.sequence <= 1) return text;
  return text + ("-" + std::to_string(stamp.sequence));
}

std::string AutomaticName(const char* folderAndExtension, const NameStamp& stamp) {
  // folderAndExtension is "wav" or "bmp": the folder and the extension share it.
  const std::string part = folderAndExtension;
  return part + "/" + StampText(stamp) + "." + part;
}

}  // namespace tolma::acquisition
