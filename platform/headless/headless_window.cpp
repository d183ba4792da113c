/*
 * Records what the program shows and replays scripted replies, so a run needs no display or
 * person. Replies leave their queues from the front, and an empty queue gives a No or a cancel.
 * Buffer-full events come in through PostBufferFull and reach the handler from
 * DispatchPendingEvent or WaitAndDispatchBufferFull, on the thread that calls these.
 */
#include "platform/headless/headless_window.h"

namespace tolma::platform::headless {

void HeadlessWindow::SetTitle(std::string_view text) {
  title.assign(text);
  if (keepTitles) titles.push_back(title);
  if (onTitle) onTitle(title);
}

// A text shown again and again (the level while waiting) is one entry.
void HeadlessWindow::SetStatusText(std::string_view text) {
  if (text == statusText) return;
  statusText.assign(text);
  if (keepTitles) statusTexts.push_back(statusText);
}

MessageAnswer HeadlessWindow::ShowMessage(std::string_view text,
                                          std::optional<std::string_view> caption, MessageIcon icon,
                                          MessageButtons buttons) {
  Message m{std::string(text), std::nullopt, icon, buttons};
  if (caption) m.caption = std::string(*caption);
  messages.push_back(m);
  if (onMessage) onMessage(m);
  // Boxes with only OK use up no scripted answer: with one Yes queued, an OK box and two yes/no
  // boxes give Ok, Yes, No.
  if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
  if (answers.empty()) return MessageAnswer::No;
  const MessageAnswer a = answers.front();
  answers.pop_front();
  return a;
}

void HeadlessWindow::SetMenuItemEnabled(int id, bool enabled) {
  menuEnabled[id] = enabled;
}

void HeadlessWindow::Invalidate(const Rect*) {
  ++invalidations;
}

void HeadlessWindow::SetCursor(Cursor c) {
  cursor = c;
}

bool HeadlessWindow::DispatchPendingEvent() {
  if (onDispatch) onDispatch();
  // Queued events go ahead of buffers, one per call; onDispatch has already run, so an event it
  // queues can be taken in this same call.
  if (!events.empty()) {
    auto event = std::move(events.front());
    // Removed before it runs, so an event that dispatches again gets the next one, not itself.
    events.pop_front();
    event();
    return true;
  }
  // Checked before taking, so without a handler the buffer stays queued.
  if (handler_ == nullptr) return false;
  WaveBuffer* buffer = TakeWaitingBufferFull();
  if (buffer == nullptr) return false;
  handler_->OnBufferFull(*buffer);
  return true;
}

void HeadlessWindow::PostBufferFull(WaveBuffer& buffer) {
  bufferFull_.Push(buffer);
}

WaveBuffer* HeadlessWindow::TakeWaitingBufferFull() {
  return bufferFull_.Take();
}

bool HeadlessWindow::WaitAndDispatchBufferFull(std::chrono::milliseconds timeout) {
  WaveBuffer* buffer = bufferFull_.WaitAndTake(timeout);
  if (buffer == nullptr) return false;
  if (handler_ != nullptr) handler_->OnBufferFull(*buffer);
  return true;
}

std::optional<std::string> HeadlessWindow::ChooseFile(const FileDialogRequest& request) {
  fileRequests.push_back(request);
  if (fileChoices.empty()) return std::nullopt;
  // The entry itself may be empty, which cancels this dialog and keeps later names for later ones.
  auto choice = fileChoices.front();
  fileChoices.pop_front();
  return choice;
}

std::optional<std::string> HeadlessWindow::AskText(std::string_view, std::string_view,
                                                   std::string_view) {
  if (textAnswers.empty()) return std::nullopt;
  auto answer = textAnswers.front();
  textAnswers.pop_front();
  return answer;
}

void HeadlessWindow::DrawNow(const Rect& area, const std::function<void(Canvas&)>& draw) {
  canvas.SetClip(area);
  draw(canvas);
  canvas.SetClip(Rect{});
}

int HeadlessWindow::RunModalDialog(const resources::DialogTemplate& dialog,
                                   DialogProcedure& procedure) {
  HeadlessDialog open(dialog, procedure);
  procedure.OnInitDialog(open);
  if (dialogScript) dialogScript(open);
  // Also reached when a script returns with the dialog still open.
  if (!open.ended) open.Press(2);
  return open.result;
}

}  // namespace tolma::platform::headless
