/*
 * Gets the path of a schedule file, reads the file and shows the day's list in a message box. The
 * path stays in the caller's choice, so after a good read the next call skips the dialog. A
 * cancelled dialog ends the call without a message and leaves the path empty.
 */
#include "ui/station_schedule_list.h"

#include "acquisition/station/chart_slots.h"
#include "acquisition/station/fax_schedule.h"
#include "acquisition/station/schedule_list.h"

namespace tolma::ui {
namespace {

constexpr const char* kCaption = "Station Schedule";

bool ChooseSchedule(platform::Window& window, StationScheduleChoice& choice) {
  if (!choice.path.empty()) return true;
  platform::FileDialogRequest r;
  r.kind = platform::FileDialogRequest::Kind::Open;
  r.title = "Open Station Schedule";
  r.filters = {{"*.xml", "*.xml"}, {"all", "*.*"}};
  r.defaultExtension = "xml";
  r.pathMustExist = true;
  r.fileMustExist = true;
  const std::optional<std::string> name = window.ChooseFile(r);
  if (!name) return false;
  choice.path = *name;
  return true;
}

}  // namespace

void ShowStationSchedule(platform::Window& window, StationScheduleChoice& choice, std::time_t now) {
  if (!ChooseSchedule(window, choice)) return;
  acquisition::FaxSchedule schedule;
  // A returned error means the read failed; the schedule is used only when none comes back.
  if (auto error = acquisition::ReadFaxSchedule(choice.path, choice.station, {}, schedule)) {
    // The next time asks for another file.
    choice.path.clear();
    window.ShowMessage(error->text, kCaption, platform::MessageIcon::Exclamation,
                       platform::MessageButtons::Ok);
    return;
  }
  // The heading takes its station from the schedule, since choice.station may be empty.
  const std::string text =
      schedule.station + ", today (UTC):\n\n" +
      acquisition::ScheduleListText(schedule, acquisition::ReportDay(schedule, now, {}));
  window.ShowMessage(text, kCaption, platform::MessageIcon::None, platform::MessageButtons::Ok);
}

}  // namespace tolma::ui
