// Save as, Load and the auto-save of stand-by pictures.
#include "acquisition/bitmap_commands.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstring>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "picture/bmp_file.h"
#include "support/decode_harness.h"
#include "support/test_paths.h"

namespace tolma {
namespace {

using platform::Cursor;
using platform::MessageIcon;
using platform::headless::HeadlessWindow;

// A finished picture as a run leaves it, different in every byte.
void FillPicture(picture::PictureStore& s, int bits, int width, int rows) {
  s.bitsPerPixel = static_cast<int16_t>(bits);
  s.pictureWidth = static_cast<int16_t>(width);
  // Rows are rounded up to whole bytes and then to a multiple of 4. At 4 bits and 333 pixels, 1332
  // bits take 167 bytes and the stride is 168; at 1 bit and 1001 pixels, 126 bytes become 128.
  s.rowStride = ((bits * width + 7) / 8 + 3) & ~3;
  // Needs the stride set just above, so the two lines cannot change places.
  s.maxLines = picture::RowCapacity(static_cast<int64_t>(s.bits.size()), s.rowStride);
  s.header.biWidth = width;
  s.header.biHeight = rows;
  s.header.biBitCount = static_cast<uint16_t>(bits);
  // An 8-bit picture declares 224 colours, the other depths their full range: 16 at 4 bits and 2
  // at 1 bit.
  s.header.biClrUsed = s.header.biClrImportant = bits == 8 ? 224 : 1u << bits;
  s.header.biSizeImage = static_cast<uint32_t>(rows * s.rowStride);
  for (int i = 0; i < 256; ++i) {
    // The whole table is filled even where fewer colours are declared. The second component wraps
    // at 256, so entry 100 gets 300 - 256 = 44.
    s.colourTable[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(3 * i), 9, 0};
  }
  // 13 is odd, so the bytes run through all 256 values before they repeat, and a shifted or
  // swapped row shows up. Padding bytes are filled too. The store must already hold rows *
  // rowStride bytes, because nothing here checks it.
  for (int i = 0; i < rows * s.rowStride; ++i) s.bits[i] = static_cast<uint8_t>(i * 13 + 1);
  s.linesInPicture = static_cast<int16_t>(rows);
  s.firstRow = 0;
  // The last row is inclusive: one row gives 0, and the -1 that SaveWithoutRowsWritesNothing sets
  // stands for no rows.
  s.lastRow = static_cast<int16_t>(rows - 1);
  s.bitsOffset = 0;
  s.pictureValid = 1;
}

std::vector<uint8_t> BitmapOf(const acquisition::Program& p) {
  // The encoder gets a copy, so whatever it does to the header leaves the program's own one as it
  // was.
  picture::BmpFileHeader header = p.bmpFileHeader;
  return picture::EncodeBitmapFile(p.picture, header);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // The stream is a temporary that closes at the end of the statement, so the bytes can be read
  // back as soon as this returns.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

class BitmapCommands : public ::testing::Test {
 protected:
  // The folder is named after the running test, which keeps the files of different tests apart and
  // lets a test count what is left in its folder.
  BitmapCommands()
      : dir(test::TempDir(std::string("bmp-") +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // Counts the calls, so a test can ask for exactly one menu update per load.
    p.updateMenuState = [this] { ++menuUpdates; };
  }

  std::string File(const std::string& name) const { return (dir / name).string(); }

  const std::filesystem::path dir;
  // The two references below point into the harness. Members are built in the order they are
  // declared, so the harness has to stay above them.
  test::Harness h;
  acquisition::Program& p = *h.program;
  HeadlessWindow& window = h.window;
  int menuUpdates = 0;
};

TEST_F(BitmapCommands, SaveProposesTheBaseNameOfTheBitmapOrElseOfTheRecording) {
  std::string standByRecording = "wav/05231430.wav";
  // The string keeps its 16 characters but starts with a NUL: empty() is false although it reads
  // as empty C text. The last case expects it to give no proposal, just like a missing name.
  standByRecording[0] = '\0';
  struct Case {
    std::string bitmap, recording, proposal;
  };
  // The folder is dropped for both kinds of separator, and the name is cut at its first dot, so
  // pass1.noaa.wav gives pass1.bmp. A base name of 49 characters still gets its extension, while
  // one of 50 is proposed without any.
  const Case cases[] = {
      {R"(C:\WX\BMP\PASS2.BMP)", "", "PASS2.bmp"},
      {"/home/wx/bmp/PASS2.bmp", "wav/other.wav", "PASS2.bmp"},
      {"", R"(C:\WAV\PASS1.WAV)", "PASS1.bmp"},
      {"", "wav/pass1.noaa.wav", "pass1.bmp"},
      {"", std::string(49, 'a') + ".wav", std::string(49, 'a') + ".bmp"},
      {"", std::string(50, 'a') + ".wav", std::string(50, 'a')},
      {"", "", ""},
      {"", standByRecording, ""},
  };
  // The picture needs rows here, since a save without rows is refused before the file dialog
  // opens.
  FillPicture(p.picture, 8, 20, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proposal);
    p.picture.bitmapFileName = c.bitmap;
    p.run.status.waveFileName = c.recording;
    acquisition::SaveBitmapFile(p);  // no file chosen: cancelled
    // Stops the test here if no dialog was opened, because back() on an empty list is undefined.
    ASSERT_FALSE(window.fileRequests.empty());
    EXPECT_EQ(window.fileRequests.back().proposedName, c.proposal);
    EXPECT_EQ(p.picture.bitmapFileName, c.proposal) << "a cancelled save keeps the proposal";
  }
  // The request of the last case stands for the rest: the checks below concern the parts that do
  // not depend on the proposed name.
  const platform::FileDialogRequest& r = window.fileRequests.back();
  EXPECT_EQ(r.kind, platform::FileDialogRequest::Kind::Save);
  EXPECT_EQ(r.title, "Save Bitmap");
  EXPECT_EQ(r.filters,
            (std::vector<std::pair<std::string, std::string>>{{"*.bmp", "*.bmp"}, {"all", "*.*"}}));
  EXPECT_EQ(r.initialFolder, "bmp");
  EXPECT_EQ(r.defaultExtension, "bmp");
  EXPECT_TRUE(r.overwritePrompt);
  EXPECT_TRUE(r.pathMustExist);
  EXPECT_TRUE(window.messages.empty());
}

TEST_F(BitmapCommands, SaveWithoutRowsWritesNothing) {
  FillPicture(p.picture, 8, 20, 1);
  // Only the row range is changed. linesInPicture and pictureValid are still 1 from FillPicture,
  // so the refusal cannot come from them.
  p.picture.lastRow = -1;  // one row, removed by Correct x
  // An answer is waiting for the dialog, so a save that went ahead by mistake would leave a file
  // for the last check to find.
  window.fileChoices.push_back(File("none.bmp"));
  acquisition::SaveBitmapFile(p);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].text, "case 6: No bitmap data");
  EXPECT_FALSE(window.messages[0].caption);
  EXPECT_EQ(window.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_TRUE(window.fileRequests.empty());
  EXPECT_FALSE(std::filesystem::exists(File("none.bmp")));
}

TEST_F(BitmapCommands, SavedPictureLoadsBackAsTheSamePictureAndBytes) {
  struct Case {
    int bits, width, rows;
  };
  // One case for each depth. The 8-bit rows of 1000 bytes need no padding, while the 4-bit and
  // 1-bit rows do, so padding has to survive the round trip as well.
  for (const Case c : {Case{8, 1000, 7}, Case{4, 333, 9}, Case{1, 1001, 5}}) {
    SCOPED_TRACE(c.bits);
    test::Harness saver;
    acquisition::Program& s = *saver.program;
    FillPicture(s.picture, c.bits, c.width, c.rows);
    s.bmpFileHeader.bfReserved1 = 0x4321;
    s.run.status.waveFileName = "rec/PASS1.wav";
    // A value other than 0, to show below that the save leaves the cursor state as it found it.
    s.view.cursorState = 2;
    Cursor cursorAtResult = Cursor::Arrow;
    const std::string path = File("p" + std::to_string(c.bits) + ".bmp");
    std::vector<uint8_t> fileAtResult;
    // Runs while the result box is up. The cursor and the file are sampled at that moment, because
    // after the command returns the cursor is an arrow again and the order of writing and
    // reporting can no longer be seen.
    saver.window.onMessage = [&](const HeadlessWindow::Message&) {
      cursorAtResult = saver.window.cursor;
      fileAtResult = test::ReadBytes(path);
    };
    saver.window.fileChoices.push_back(path);
    acquisition::SaveBitmapFile(s);

    const std::vector<uint8_t> file = test::ReadBytes(path);
    // The expected bytes are encoded from the same store after the save, so this also fails if the
    // file differs from the picture now in memory.
    EXPECT_EQ(file, BitmapOf(s));
    ASSERT_EQ(saver.window.messages.size(), 1u);
    const HeadlessWindow::Message& result = saver.window.messages[0];
    EXPECT_EQ(result.text, "Saved " + path + " (" + std::to_string(c.rows) + " lines)");
    EXPECT_EQ(saver.window.statusText, result.text);
    EXPECT_EQ(fileAtResult, file) << "the file is in place when the box says so";
    EXPECT_EQ(result.caption, "rec/PASS1.wav");
    EXPECT_EQ(result.icon, MessageIcon::None);
    EXPECT_EQ(cursorAtResult, Cursor::Wait);
    EXPECT_EQ(saver.window.cursor, Cursor::Arrow);
    EXPECT_EQ(s.view.cursorState, 2);
    // A completed save clears the name, unlike a cancelled one, which keeps the proposal.
    EXPECT_TRUE(s.picture.bitmapFileName.empty());

    // Loading happens in a second program, so nothing the saver still holds in memory can make the
    // comparison succeed.
    test::Harness loader;
    acquisition::Program& l = *loader.program;
    int loaderMenuUpdates = 0;
    l.updateMenuState = [&] { ++loaderMenuUpdates; };
    // Both flags start at 1, so the zeros expected below can only come from the load.
    l.picture.calibValid = 1;
    l.view.probeMode = 1;
    loader.window.fileChoices.push_back(path);
    acquisition::LoadBitmapFile(l);
    EXPECT_TRUE(loader.window.messages.empty());
    EXPECT_EQ(loader.window.title, path);
    EXPECT_EQ(l.picture.bitmapFileName, path);
    EXPECT_EQ(l.picture.pictureValid, 1);
    EXPECT_EQ(l.picture.calibValid, 0);
    EXPECT_EQ(l.view.probeMode, 0);
    EXPECT_EQ(l.view.cursorState, 0);
    EXPECT_EQ(loader.window.cursor, Cursor::Arrow);
    EXPECT_EQ(loaderMenuUpdates, 1);
    EXPECT_EQ(l.picture.pictureWidth, c.width);
    EXPECT_EQ(l.picture.lastRow, c.rows - 1);

    // Saving the loaded picture again gives the file it came from.
    loader.window.fileChoices.push_back(File("again.bmp"));
    acquisition::SaveBitmapFile(l);
    // The proposal now comes from the path of the loaded file, so the 8-bit round proposes p8.bmp.
    EXPECT_EQ(loader.window.fileRequests.back().proposedName,
              "p" + std::to_string(c.bits) + ".bmp");
    EXPECT_EQ(test::ReadBytes(File("again.bmp")), file);
  }
  // The three rounds leave p8.bmp, p4.bmp and p1.bmp, and again.bmp is overwritten each time,
  // which makes four.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 4)
      << "no temporary file stays";
}

TEST_F(BitmapCommands, RefusedLoadShowsWhyAndLeavesAnEmptyPicture) {
  // A valid 8-bit file of 16 x 4 pixels, spoilt in one field.
  picture::PictureStore model = picture::CreatePictureStore(64);
  FillPicture(model, 8, 16, 4);
  picture::BmpFileHeader modelHeader;
  const std::vector<uint8_t> good = picture::EncodeBitmapFile(model, modelHeader);
  // Writes a 32-bit header field with the low byte first, as BMP files store it: 4001 becomes A1
  // 0F 00 00.
  const auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  const std::string notCompatible =
      "Load Bitmap: Bitmap not compatible (line length, 8 bits, compression)";
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> spoil;
    std::string text;
    std::optional<std::string> caption;
    MessageIcon icon;
  };
  // The offsets are those of the BMP headers: 10 for the start of the pixels, 18 width, 22 height,
  // 28 bits per pixel, 30 compression and 46 colours used. A full header block is 14 + 40 + 256 *
  // 4 bytes, so 14 + 1065 lies one byte past its end, and 300 colours would need 1200 bytes of
  // table where 1024 fit. A negative height marks a file whose rows run from the top down.
  const Case cases[] = {
      {"24 bits", [](auto& b) { b[28] = 24; }, notCompatible, std::nullopt,
       MessageIcon::Exclamation},
      {"run-length encoded", [&](auto& b) { put32(b, 30, 1); }, notCompatible, std::nullopt,
       MessageIcon::Exclamation},
      {"4001 wide", [&](auto& b) { put32(b, 18, 4001); }, notCompatible, std::nullopt,
       MessageIcon::Exclamation},
      {"cut short", [](auto& b) { b.resize(b.size() - 10); }, notCompatible, std::nullopt,
       MessageIcon::Exclamation},
      {"top-down", [&](auto& b) { put32(b, 22, static_cast<uint32_t>(-4)); }, "Bitmap too large",
       "Load Bitmap", MessageIcon::Stop},
      {"offset beyond the header block", [&](auto& b) { put32(b, 10, 14 + 1065); },
       "Load Bitmap: Bitmap not compatible (offset)", std::nullopt, MessageIcon::Exclamation},
      {"300 colours", [&](auto& b) { put32(b, 46, 300); },
       "Load Bitmap: Bitmap not compatible (offset)", std::nullopt, MessageIcon::Exclamation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.messages.clear();
    window.titles.clear();
    menuUpdates = 0;
    // Each round starts from a valid picture and view settings that differ from the values
    // expected afterwards, so what one refusal has reset cannot hide a missing reset in the next.
    FillPicture(p.picture, 4, 50, 6);
    p.picture.calibValid = 1;
    p.view.zoomX = p.view.zoomY = 2.0f;
    p.view.bottomAlignLines = 5;
    p.view.probeMode = 1;
    p.view.cursorState = 2;
    // Spoils a fresh copy, so each case has just its own defect.
    std::vector<uint8_t> file = good;
    c.spoil(file);
    const std::string path = File("refused.bmp");
    WriteFile(path, file);
    window.fileChoices.push_back(path);
    acquisition::LoadBitmapFile(p);

    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].text, c.text);
    EXPECT_EQ(window.messages[0].caption, c.caption);
    EXPECT_EQ(window.messages[0].icon, c.icon);
    EXPECT_TRUE(window.titles.empty());
    // The size is neither the old picture's 50 pixels nor the file's 16: a refused load leaves an
    // empty 8-bit picture of 1024 pixels a line.
    EXPECT_EQ(p.picture.pictureWidth, 1024);
    EXPECT_EQ(p.picture.rowStride, 1024);
    EXPECT_EQ(p.picture.bitsPerPixel, 8);
    EXPECT_EQ(p.picture.header.biWidth, 1024);
    EXPECT_EQ(p.picture.header.biHeight, 0);
    EXPECT_EQ(p.picture.linesInPicture, 0);
    EXPECT_FALSE(p.picture.HasRows());
    EXPECT_EQ(p.picture.pictureValid, 0);
    EXPECT_EQ(p.picture.calibValid, 0);
    EXPECT_EQ(p.view.zoomX, 1.0f);
    EXPECT_EQ(p.view.bottomAlignLines, 0);
    EXPECT_EQ(p.view.probeMode, 0);
    EXPECT_EQ(p.view.cursorState, 2) << "never left waiting";
    EXPECT_EQ(window.cursor, Cursor::Arrow);
    EXPECT_EQ(menuUpdates, 1);
  }
}

TEST_F(BitmapCommands, LoadShowsTheLowerLeftPartAtZoomOne) {
  picture::PictureStore model = picture::CreatePictureStore(1024);
  // Larger than the 800 x 600 window in both directions, so the view can show only a part and has
  // to choose which.
  FillPicture(model, 8, 1024, 900);
  picture::BmpFileHeader header;
  WriteFile(File("big.bmp"), picture::EncodeBitmapFile(model, header));
  p.view.clientWidth = 800;
  p.view.clientHeight = 600;
  // Starts away from 1, so the zoom checked below must have been set by the load.
  p.view.zoomX = p.view.zoomY = 0.5f;
  window.fileChoices.push_back(File("big.bmp"));
  acquisition::LoadBitmapFile(p);

  ASSERT_TRUE(window.messages.empty());
  EXPECT_EQ(p.view.zoomX, 1.0f);
  EXPECT_EQ(p.view.zoomY, 1.0f);
  EXPECT_EQ(p.view.destWidth, 800);
  EXPECT_EQ(p.view.destHeight, 600);
  // BMP rows are stored from the bottom up, so source position 0, 0 is the lower left corner of
  // the picture.
  EXPECT_EQ(p.view.srcX, 0);
  EXPECT_EQ(p.view.srcY, 0);
  // The centre is half of the visible part: 800 / 2 and 600 / 2.
  EXPECT_EQ(p.view.centreX, 400);
  EXPECT_EQ(p.view.centreY, 300);
  EXPECT_GE(window.invalidations, 1);
}

TEST_F(BitmapCommands, FailureNamesTheFileAndItsReason) {
  // A regular file used as a folder in one of the paths below, which makes the system answer
  // ENOTDIR rather than ENOENT.
  std::ofstream(File("plain")) << "x";
  enum class Command { Save, Load };
  struct Case {
    Command command;
    std::string path;
    std::string what;
    int code;
  };
  const Case cases[] = {
      {Command::Save, File("missing/p.bmp"), "Save Bitmap", ENOENT},
      {Command::Save, File("plain/p.bmp"), "Save Bitmap", ENOTDIR},
      // Written in place, and the write fails.
      {Command::Save, "/dev/full", "Save Bitmap", ENOSPC},
      {Command::Load, File("missing.bmp"), "Load Bitmap", ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    window.messages.clear();
    FillPicture(p.picture, 8, 30, 4);
    // A stand-by run is marked as active, to show that a failed file command does not end it.
    p.run.status.runMode = engine::RunStandBy | engine::RunActive;
    window.fileChoices.push_back(c.path);
    c.command == Command::Save ? acquisition::SaveBitmapFile(p) : acquisition::LoadBitmapFile(p);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].text,
              c.what + " " + c.path + ": " + std::string(std::strerror(c.code)));
    EXPECT_FALSE(window.messages[0].caption);
    EXPECT_EQ(window.messages[0].icon, MessageIcon::Exclamation);
    // A file that cannot be opened leaves the picture alone, unlike one that opens and proves
    // incompatible, which empties it.
    EXPECT_EQ(p.picture.pictureValid, 1) << "the picture stays";
    EXPECT_TRUE(p.run.status.Has(engine::RunActive));
  }
  // Only the file named plain is left, so the failed saves have put nothing in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

TEST_F(BitmapCommands, SaveIntoReadOnlyFolderShowsTheErrno) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write into read-only folders";
  // Mode 0555 still lets the path be looked up but allows no new entry, so creating the file fails
  // with EACCES.
  std::filesystem::create_directory(dir / "locked");
  ::chmod((dir / "locked").c_str(), 0555);
  FillPicture(p.picture, 8, 30, 4);
  const std::string path = File("locked/p.bmp");
  window.fileChoices.push_back(path);
  acquisition::SaveBitmapFile(p);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].text,
            "Save Bitmap " + path + ": " + std::string(std::strerror(EACCES)));
  ::chmod((dir / "locked").c_str(), 0755);
}

}  // namespace
}  // namespace tolma
