/*
 * Carries out the Save Bitmap and Load Bitmap commands, from the file dialog to the message or
 * redrawn view at the end. Saving proposes a name, writes the picture through a replacing file and
 * reports the result. Loading reads a bounded number of bytes into memory, closes the file and
 * lets the loader judge them, then shows either the picture or an empty view. Both work on the
 * program's picture store and its bitmapFileName, and both set a wait cursor together with
 * view.cursorState while they are busy.
 */
#include "acquisition/bitmap_commands.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "acquisition/file_error.h"
#include "picture/bitmap_name.h"
#include "picture/bmp_load.h"
#include "platform/replacing_file.h"
#include "resources/string_table.h"

namespace tolma::acquisition {
namespace {

using platform::Cursor;
using platform::FileDialogRequest;
using platform::MessageButtons;
using platform::MessageIcon;

void Warn(Program& program, std::string_view text, std::optional<std::string_view> caption) {
  program.window.ShowMessage(text, caption, MessageIcon::Exclamation, MessageButtons::Ok);
}

// A stand-by run keeps its automatic name behind a leading NUL: as a caption
// or a proposal it is empty.
std::string_view RecordingName(const Program& program) {
  // Going through c_str() ends the view at the first NUL; a view of the string itself would keep
  // the hidden name. The view points into waveFileName, so it must not outlive a change to that
  // string.
  return program.run.status.waveFileName.c_str();
}

FileDialogRequest BitmapDialog(FileDialogRequest::Kind kind, const char* title,
                               const std::string& proposedName) {
  FileDialogRequest request;
  request.kind = kind;
  request.title = title;
  request.filters = {{"*.bmp", "*.bmp"}, {"all", "*.*"}};
  request.initialFolder = "bmp";
  request.defaultExtension = "bmp";
  request.proposedName = proposedName;
  request.pathMustExist = true;
  return request;
}

// Changes bitmapFileName in place. A name already there wins over the recording's name; with
// neither, it stays empty and the dialog opens without a proposal.
void ProposeName(Program& program) {
  std::string& name = program.picture.bitmapFileName;
  const std::string_view recording = RecordingName(program);
  if (!name.empty()) {
    name = picture::ProposedBitmapName(name);
  } else if (!recording.empty()) {
    name = picture::ProposedBitmapName(std::string(recording));
  }
}

int WritePicture(Program& program, platform::ReplacingFile& file) {
  // The head must come before the rows in the file. A failed head write returns its error at once,
  // so the rows are not tried.
  const picture::BitmapFileParts parts =
      picture::BitmapFileOf(program.picture, program.bmpFileHeader);
  if (const int error = file.Write(parts.head); error != 0) return error;
  return file.Write(parts.rows);
}

// Reads no more than a file's header block and a full pixel block can use,
// whatever the file's size.
std::vector<uint8_t> ReadBitmapBytes(platform::File& file, size_t blockBytes) {
  std::vector<uint8_t> bytes(picture::kFileHeaderBytes + picture::kHeaderBlockBytes + blockBytes);
  const int64_t got = file.Read(bytes.data(), bytes.size());
  // A failed read gives a negative count, which becomes 0 here: the loader then gets an empty
  // block instead of a huge size.
  bytes.resize(static_cast<size_t>(std::max<int64_t>(got, 0)));
  return bytes;
}

// Shows a box for the outcomes named here; with any other outcome it returns silently.
void ShowRefusal(Program& program, picture::LoadOutcome outcome) {
  using picture::LoadOutcome;
  if (outcome == LoadOutcome::OffsetRefused) Warn(program, resources::LoadString(35), std::nullopt);
  if (outcome == LoadOutcome::Incompatible || outcome == LoadOutcome::Truncated) {
    Warn(program, resources::LoadString(36), std::nullopt);
  }
  if (outcome == LoadOutcome::TooLarge) {
    program.window.ShowMessage("Bitmap too large", "Load Bitmap", MessageIcon::Stop,
                               MessageButtons::Ok);
  }
}

void ShowEmptyPicture(Program& program) {
  picture::ViewState& v = program.view;
  v.bottomAlignLines = 0;
  v.zoomX = v.zoomY = 1.0f;
  picture::UpdateView(v, program.picture, program.settings.zoomMode);
  program.window.Invalidate(nullptr);
  v.probeMode = 0;
  program.updateMenuState();
}

// The lower left part of the picture at zoom 1, as much as the window holds.
void ShowLoadedPicture(Program& program) {
  picture::ViewState& v = program.view;
  const picture::PictureStore& pic = program.picture;
  // The smaller of window and picture in each direction. A window 800 wide and a picture 1810 wide
  // give destWidth 800 and centreX 400; a picture 500 wide gives 500 and 250.
  v.destWidth = std::min(v.clientWidth, pic.pictureWidth);
  v.destHeight = std::min(v.clientHeight, pic.linesInPicture);
  v.centreX = static_cast<int16_t>(v.destWidth / 2);
  v.centreY = static_cast<int16_t>(v.destHeight / 2);
  v.bottomAlignLines = 0;
  v.zoomX = v.zoomY = 1.0f;
  picture::UpdateView(v, pic, program.settings.zoomMode);
  program.window.Invalidate(nullptr);
}

}  // namespace

void SaveBitmapFile(Program& program) {
  picture::PictureStore& pic = program.picture;
  platform::Window& window = program.window;
  if (!pic.HasRows()) {
    Warn(program, resources::LoadString(3), std::nullopt);
    return;
  }
  ProposeName(program);
  FileDialogRequest request =
      BitmapDialog(FileDialogRequest::Kind::Save, "Save Bitmap", pic.bitmapFileName);
  request.overwritePrompt = true;
  const std::optional<std::string> chosen = window.ChooseFile(request);
  // Cancel writes no file, but the name ProposeName stored stays and is the starting point of the
  // next proposal.
  if (!chosen) return;
  pic.bitmapFileName = *chosen;

  platform::ReplacingFile file(pic.bitmapFileName);
  // Returns before the cursor and cursorState are changed, so there is nothing to restore on this
  // path.
  if (const int code = file.Create(); code != 0) {
    ShowFileFailure(program, "Save Bitmap", pic.bitmapFileName, code);
    return;
  }
  window.SetCursor(Cursor::Wait);
  const int16_t cursorState = program.view.cursorState;
  program.view.cursorState = 1;

  // The file stands under its name before the box says it is saved.
  const int written = WritePicture(program, file);
  // Close runs even after a failed write, and its own error counts as well: the picture is
  // reported as saved only when both codes are 0. If both failed, the write error is shown, being
  // the earlier one.
  const int closed = file.Close();
  if (written != 0 || closed != 0) {
    ShowFileFailure(program, "Save Bitmap", pic.bitmapFileName, written != 0 ? written : closed);
  } else {
    char text[256];
    std::snprintf(text, sizeof text, "Saved %s (%ld %s)", pic.bitmapFileName.c_str(),
                  static_cast<long>(pic.header.biHeight),
                  pic.header.biHeight == 1 ? "line" : "lines");
    window.SetStatusText(text);
    window.ShowMessage(text, RecordingName(program), MessageIcon::None, MessageButtons::Ok);
  }

  // Cleared after success and failure alike, so that the next save takes its proposal from the
  // recording's name unless a load sets a new one.
  pic.bitmapFileName.clear();
  window.SetCursor(Cursor::Arrow);
  program.view.cursorState = cursorState;
}

void LoadBitmapFile(Program& program) {
  picture::PictureStore& pic = program.picture;
  platform::Window& window = program.window;
  FileDialogRequest request =
      BitmapDialog(FileDialogRequest::Kind::Open, "Load Bitmap", pic.bitmapFileName);
  request.fileMustExist = true;
  request.readOnlyChecked = true;
  const std::optional<std::string> chosen = window.ChooseFile(request);
  if (!chosen) return;
  pic.bitmapFileName = *chosen;

  platform::File file;
  // A file that does not open leaves the picture's rows as they were; the loader has not been
  // called yet.
  if (const int code = file.Open(pic.bitmapFileName, platform::File::Mode::Read); code != 0) {
    ShowFileFailure(program, "Load Bitmap", pic.bitmapFileName, code);
    return;
  }
  window.SetCursor(Cursor::Wait);
  const int16_t cursorState = program.view.cursorState;
  program.view.cursorState = 1;
  // The size of pic.bits sets the limit for the pixel bytes, so a longer file is cut off here
  // rather than read whole.
  const std::vector<uint8_t> bytes = ReadBitmapBytes(file, pic.bits.size());
  file.Close();

  const picture::LoadOutcome outcome = picture::LoadBitmapBytes(bytes, pic, program.bmpFileHeader);
  // A refused file still reaches the display: the user gets the reason first, then the view is
  // reset by ShowEmptyPicture, which also updates the menu.
  if (outcome != picture::LoadOutcome::Loaded) {
    ShowRefusal(program, outcome);
    window.SetCursor(Cursor::Arrow);
    program.view.cursorState = cursorState;
    ShowEmptyPicture(program);
    return;
  }
  window.SetTitle(pic.bitmapFileName);
  ShowLoadedPicture(program);
  program.view.probeMode = 0;
  window.SetCursor(Cursor::Arrow);
  program.view.cursorState = 0;
  program.updateMenuState();
}

}  // namespace tolma::acquisition
