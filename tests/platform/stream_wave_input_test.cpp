/*
 * Checks a capture device that takes its samples from a file or from standard input and fills the
 * buffers queued to it. A test opens the device with a window, queues a buffer and starts it; the
 * device then fills buffers while the test thread sleeps or waits, and announces them through the
 * window's buffer-full events. With the capture harness a recorder copies each delivery and queues
 * the buffer again, which keeps the cycle going; the other tests take events by hand to control
 * when a buffer returns. Timing follows a rate of 11025 samples a second.
 */
#include "platform/stream/stream_wave_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "acquisition/wave_header.h"
#include "platform/capture_fixture.h"
#include "platform/stream/sample_clock.h"

namespace tolma::test {
namespace {

using namespace std::chrono_literals;
using platform::kWaveInBadDeviceId;
using platform::kWaveInBadFormat;
using platform::kWaveInOk;
using platform::stream::StreamSettings;
using platform::stream::StreamWaveInput;
using Pacing = StreamSettings::Pacing;
using Format = StreamSettings::Format;

// Puts the program's own wave header before the samples. The header is given the size in bytes,
// not in samples.
std::vector<uint8_t> WithWaveHeader(uint16_t bytesPerSample, const std::vector<uint8_t>& data) {
  const acquisition::WaveHeader header =
      acquisition::BuildWaveHeader(bytesPerSample, static_cast<int32_t>(data.size()));
  std::vector<uint8_t> bytes(header.begin(), header.end());
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

// Standard input taken from a pipe for the length of a test.
class StdinFromPipe {
 public:
  // Keeps a duplicate of the real standard input, then lays the pipe's read end over descriptor 0.
  // The first copy of the read end is closed, so descriptor 0 alone holds it. An object of this
  // class must outlive the device that reads from it.
  StdinFromPipe() {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    saved_ = dup(STDIN_FILENO);
    dup2(ends[0], STDIN_FILENO);
    close(ends[0]);
    writeEnd_ = ends[1];
  }
  ~StdinFromPipe() {
    CloseWriteEnd();
    // Putting the saved descriptor back also closes the pipe's read end, because dup2 closes what
    // its target held.
    dup2(saved_, STDIN_FILENO);
    close(saved_);
  }
  void Write(const std::vector<uint8_t>& bytes) {
    // The tests write before a reader exists, so the bytes must fit the pipe's own buffer or this
    // call would block. The largest use is 44 + 4096 = 4140 bytes.
    EXPECT_EQ(write(writeEnd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void CloseWriteEnd() {
    // The reader meets the end of input once the write end is closed. The -1 lets the destructor
    // call this again after a test has done so, without closing a descriptor number that may have
    // been reused.
    if (writeEnd_ >= 0) close(writeEnd_);
    writeEnd_ = -1;
  }

 private:
  int saved_ = -1;
  int writeEnd_ = -1;
};

struct ReplayCase {
  uint16_t bytesPerSample;
  Pacing pacing;
  Format format;
};

class StreamReplay : public ::testing::TestWithParam<ReplayCase> {};

// The program's cycle: queue one, start, queue the other, queue each again
// as it comes back. Three and a half buffers of input give four buffers, the
// last padded with silence, and then nothing.
TEST_P(StreamReplay, DeliversTheInputExactAndInOrder) {
  const ReplayCase c = GetParam();
  constexpr uint32_t kSamples = 2048;
  const uint32_t seed = 11025u + c.bytesPerSample;
  SCOPED_TRACE("seed " + std::to_string(seed));
  // Multiplies before dividing, so the half buffer survives integer arithmetic: 2048 * 7 / 2 =
  // 7168 samples, three buffers and 1024 samples over.
  const std::vector<uint8_t> data = NoiseBytes(kSamples * c.bytesPerSample * 7 / 2, seed);
  const TestFolder folder;
  const auto path = folder / "input";
  WriteFileBytes(path, c.format == Format::Wav ? WithWaveHeader(c.bytesPerSample, data) : data);

  StreamWaveInput device({path.string(), c.format, c.pacing, StreamSettings::AtEnd::Stop});
  CaptureHarness harness(device);
  CaptureBuffers buffers(kSamples, c.bytesPerSample);
  ASSERT_EQ(device.Open(c.bytesPerSample, harness.window), kWaveInOk) << device.ErrorText();
  device.AddBuffer(buffers.buffers[0]);
  // Taken before Start, so the device's own clock cannot have begun earlier and the due times
  // below are true lower bounds.
  const auto start = std::chrono::steady_clock::now();
  device.Start();
  device.AddBuffer(buffers.buffers[1]);
  ASSERT_TRUE(harness.Collect(4));
  // The recorder has queued both buffers again, so the device has room for a fifth; it must stay
  // quiet because the input is over.
  EXPECT_FALSE(harness.window.WaitAndDispatchBufferFull(300ms));
  EXPECT_TRUE(device.InputEnded());
  EXPECT_EQ(device.LostSamples(), 0u);

  std::vector<uint8_t> expected = data;
  // Silence is 128 in unsigned 8-bit samples and 0 in signed 16-bit ones.
  expected.resize(size_t{4} * kSamples * c.bytesPerSample, c.bytesPerSample == 1 ? 128 : 0);
  EXPECT_EQ(harness.recorder.Joined(), expected);
  const auto& got = harness.recorder.deliveries;
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].index, static_cast<int>(k % 2));
    const uint32_t full = kSamples * c.bytesPerSample;
    // The last buffer is padded to its full length, but bytesRecorded counts the real input alone:
    // 2048 of 4096 bytes at two bytes a sample.
    EXPECT_EQ(got[k].bytesRecorded, k < 3 ? full : full / 2) << "buffer " << k;
    if (c.pacing == Pacing::RealTime) {
      // Buffer 0 is due after 2048 / 11025 s, about 186 ms. The half-filled last one is also held
      // to the time of a whole buffer, about 743 ms.
      const auto due = start + platform::stream::TimeOfSamples((k + 1) * kSamples);
      EXPECT_GE(got[k].when, due) << "buffer " << k << " came before its audio";
    }
  }
  device.Reset();
  EXPECT_EQ(device.Close(), 0);
}

// Four of the eight combinations are enough for each pair of width, pacing and format values to
// meet once.
INSTANTIATE_TEST_SUITE_P(WidthsPacingsAndFormats, StreamReplay,
                         ::testing::Values(ReplayCase{1, Pacing::RealTime, Format::Wav},
                                           ReplayCase{2, Pacing::RealTime, Format::Raw},
                                           ReplayCase{1, Pacing::AsFastAsTaken, Format::Raw},
                                           ReplayCase{2, Pacing::AsFastAsTaken, Format::Wav}));

// A program slower than the audio: while it holds both buffers the device has
// nowhere to put the samples. Each delivered buffer is still a contiguous run
// of the input, the gaps between runs are what the count says was lost, and
// a held buffer is never written.
TEST(StreamRealTime, ASlowProgramLosesAudioAndTheCountSaysHowMuch) {
  constexpr uint32_t kSamples = 512;
  constexpr uint32_t kInputSamples = 11025;
  std::vector<uint8_t> ramp(size_t{kInputSamples} * 2);
  // Each sample's value is its own position, low byte first. 11025 positions fit in 16 bits
  // without wrapping, so the first sample of a buffer tells where in the input it came from.
  for (uint32_t i = 0; i < kInputSamples; ++i) {
    ramp[2 * i] = static_cast<uint8_t>(i);
    ramp[2 * i + 1] = static_cast<uint8_t>(i >> 8);
  }
  const TestFolder folder;
  const auto path = folder / "ramp.raw";
  WriteFileBytes(path, ramp);

  StreamWaveInput device({path.string(), Format::Raw, Pacing::RealTime});
  CaptureHarness harness(device);
  harness.recorder.whileHeld = [&](const WaveBuffer& buffer, size_t count) {
    // Stalls on the second delivery alone. A buffer of 512 samples lasts about 46 ms, so a 300 ms
    // stall outlasts the other buffer several times over.
    if (count != 2) return;
    std::this_thread::sleep_for(300ms);
    // The recorder made its copy before calling this hook, so comparing after the sleep shows any
    // write during the stall.
    EXPECT_EQ(std::vector<uint8_t>(buffer.data, buffer.data + buffer.bufferBytes),
              harness.recorder.deliveries.back().bytes)
        << "the device wrote into a buffer the program held";
  };
  CaptureBuffers buffers(kSamples, 2);
  ASSERT_EQ(device.Open(2, harness.window), kWaveInOk);
  device.AddBuffer(buffers.buffers[0]);
  device.Start();
  device.AddBuffer(buffers.buffers[1]);
  const auto giveUp = std::chrono::steady_clock::now() + 20s;
  // Ends after a quiet half second with the input used up. Either sign alone is not enough: a
  // pause may come in mid-input, and the last events may still wait when the input ends.
  while (harness.window.WaitAndDispatchBufferFull(500ms) || !device.InputEnded()) {
    ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the input never ended";
  }

  uint64_t delivered = 0;
  uint64_t gaps = 0;
  uint64_t next = 0;
  for (const auto& d : harness.recorder.deliveries) {
    const uint32_t first = d.bytes[0] | (d.bytes[1] << 8);
    for (uint32_t i = 0; i < d.bytesRecorded / 2; ++i) {
      ASSERT_EQ(d.bytes[2 * i] | (d.bytes[2 * i + 1] << 8), (first + i) & 0xFFFF)
          << "a buffer is not one run of the input";
    }
    // Must hold before the subtraction, which is unsigned and would wrap if a run began before the
    // end of the previous one. After a run ending at 511, one starting at 1000 adds a gap of 488.
    ASSERT_GE(first, next);
    gaps += first - next;
    next = first + d.bytesRecorded / 2;
    delivered += d.bytesRecorded / 2;
  }
  EXPECT_GT(device.LostSamples(), 0u);
  // The samples after the last delivered run are lost too, but no later run exists to reveal them
  // as a gap, so they are added here.
  EXPECT_EQ(device.LostSamples(), gaps + (kInputSamples - next));
  EXPECT_EQ(delivered + device.LostSamples(), kInputSamples);
}

// As fast as taken: a buffer that is not queued is never touched, and the
// next one is filled only after the last full one came back, so at most one
// buffer-full event ever waits.
TEST(StreamAsFastAsTaken, FillsOnlyQueuedBuffersOneEventAtATime) {
  constexpr uint32_t kSamples = 1024;
  const std::vector<uint8_t> data = NoiseBytes(kSamples * 4, 7);
  const TestFolder folder;
  const auto path = folder / "input.raw";
  WriteFileBytes(path, data);
  StreamWaveInput device({path.string(), Format::Raw, Pacing::AsFastAsTaken});
  platform::headless::HeadlessWindow window;
  CaptureBuffers buffers(kSamples, 1);
  // A fixed pattern makes any write to the second buffer visible.
  std::fill(buffers.storage[1].begin(), buffers.storage[1].end(), 0x55);
  const std::vector<uint8_t> untouched = buffers.storage[1];
  ASSERT_EQ(device.Open(1, window), kWaveInOk);

  device.AddBuffer(buffers.buffers[0]);
  device.Start();
  // There is no event to wait for when nothing should happen, so the test gives the device time to
  // do wrong and then looks.
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(window.TakeWaitingBufferFull(), &buffers.buffers[0]);
  EXPECT_EQ(window.TakeWaitingBufferFull(), nullptr);
  EXPECT_EQ(buffers.storage[1], untouched);

  device.AddBuffer(buffers.buffers[1]);
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(window.TakeWaitingBufferFull(), nullptr) << "filled before the full one came back";
  EXPECT_EQ(buffers.storage[1], untouched);

  // The return of buffer 0 is what allows buffer 1, queued earlier, to be filled.
  device.AddBuffer(buffers.buffers[0]);
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(window.TakeWaitingBufferFull(), &buffers.buffers[1]);
  EXPECT_EQ(window.TakeWaitingBufferFull(), nullptr);
  // The second 1024 bytes of input: holding the device back must not skip any audio.
  EXPECT_EQ(buffers.storage[1],
            std::vector<uint8_t>(data.begin() + kSamples, data.begin() + 2 * kSamples));
  device.Close();
}

// Audio from an SDR program through a pipe: the samples come exact, and the
// end of the pipe is the end of the input.
TEST(StreamStandardInput, DeliversWhatThePipeCarries) {
  constexpr uint32_t kSamples = 1024;
  // Exactly two buffers of 16-bit samples, 4096 bytes, so no padding enters the comparison and a
  // third buffer would be an error.
  const std::vector<uint8_t> data = NoiseBytes(kSamples * 2 * 2, 16);
  StdinFromPipe input;
  input.Write(WithWaveHeader(2, data));
  input.CloseWriteEnd();
  StreamWaveInput device({"-", Format::Wav, Pacing::AsFastAsTaken});
  CaptureHarness harness(device);
  CaptureBuffers buffers(kSamples, 2);
  ASSERT_EQ(device.Open(2, harness.window), kWaveInOk) << device.ErrorText();
  device.AddBuffer(buffers.buffers[0]);
  device.Start();
  device.AddBuffer(buffers.buffers[1]);
  ASSERT_TRUE(harness.Collect(2));
  EXPECT_FALSE(harness.window.WaitAndDispatchBufferFull(200ms));
  EXPECT_TRUE(device.InputEnded());
  EXPECT_EQ(harness.recorder.Joined(), data);
}

// Reset hands back every queued buffer in queue order, also while the device
// waits for the audio of a buffer or for a pipe that sends nothing.
TEST(StreamReset, HandsBackEveryQueuedBuffer) {
  // A buffer of 8192 samples is due after about 743 ms, so the Reset 50 ms after Start finds the
  // paced device still waiting.
  constexpr uint32_t kSamples = 8192;
  const TestFolder folder;
  const auto path = folder / "input.raw";
  WriteFileBytes(path, NoiseBytes(kSamples * 4, 3));
  // The write end stays open and unused, so a read from the pipe waits instead of meeting the end
  // of input.
  StdinFromPipe silentPipe;
  for (const StreamSettings& settings :
       {StreamSettings{path.string(), Format::Raw, Pacing::RealTime},
        StreamSettings{"-", Format::Raw, Pacing::AsFastAsTaken}}) {
    SCOPED_TRACE(settings.path);
    StreamWaveInput device(settings);
    platform::headless::HeadlessWindow window;
    CaptureBuffers buffers(kSamples, 1);
    ASSERT_EQ(device.Open(1, window), kWaveInOk);
    device.AddBuffer(buffers.buffers[0]);
    device.Start();
    device.AddBuffer(buffers.buffers[1]);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(device.Reset(), 0);
    EXPECT_EQ(window.TakeWaitingBufferFull(), &buffers.buffers[0]);
    EXPECT_EQ(window.TakeWaitingBufferFull(), &buffers.buffers[1]);
    EXPECT_EQ(buffers.buffers[0].bytesRecorded, 0u);
    EXPECT_EQ(buffers.buffers[1].bytesRecorded, 0u);
    // A fill that was under way at Reset must not deliver its buffer afterwards.
    EXPECT_FALSE(window.WaitAndDispatchBufferFull(200ms));
    EXPECT_EQ(device.Close(), 0);
  }
}

// With silence at the end the run goes on past the input, so that a stand-by
// run sees the signal go as it would on the air.
TEST(StreamAtEnd, SilenceFollowsTheInputWhenAsked) {
  constexpr uint32_t kSamples = 1024;
  const std::vector<uint8_t> data = NoiseBytes(kSamples * 3 / 2, 5);
  const TestFolder folder;
  const auto path = folder / "input.raw";
  WriteFileBytes(path, data);
  StreamWaveInput device(
      {path.string(), Format::Raw, Pacing::AsFastAsTaken, StreamSettings::AtEnd::Silence});
  CaptureHarness harness(device);
  CaptureBuffers buffers(kSamples, 1);
  ASSERT_EQ(device.Open(1, harness.window), kWaveInOk);
  device.AddBuffer(buffers.buffers[0]);
  device.Start();
  device.AddBuffer(buffers.buffers[1]);
  ASSERT_TRUE(harness.Collect(5));
  EXPECT_TRUE(device.InputEnded());
  std::vector<uint8_t> expected = data;
  // The 1536 input bytes end halfway through the second buffer; the remaining 3584 of the 5120
  // must be 8-bit silence.
  expected.resize(size_t{5} * kSamples, 128);
  EXPECT_EQ(harness.recorder.Joined(), expected);
  device.Close();
}

struct OpenErrorCase {
  const char* name;
  std::vector<uint8_t> file;  // empty: no file at all
  // The width asked of Open in bytes a sample, which may differ from the one in the file's header.
  uint16_t openWidth;
  int result;
  const char* reasonPart;
};

TEST(StreamOpen, RefusesWhatTheCaptureCannotTake) {
  std::vector<uint8_t> at22050 = WithWaveHeader(1, NoiseBytes(100, 1));
  // The rate is a little-endian 32-bit field at byte 24. Its upper two bytes are already zero for
  // 11025, so two bytes are enough to change it.
  at22050[24] = 0x22;  // 22050 = 0x5622
  at22050[25] = 0x56;
  const OpenErrorCase cases[] = {
      {"missing", {}, 1, kWaveInBadDeviceId, "No such file"},
      {"rate", at22050, 1, kWaveInBadFormat, "22050 Hz"},
      {"width", WithWaveHeader(2, NoiseBytes(100, 2)), 1, kWaveInBadFormat, "2 bytes a sample"},
      {"short", std::vector<uint8_t>(20, 0), 1, kWaveInBadFormat, "44-byte"},
  };
  const TestFolder dir;
  for (const OpenErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir / (std::string(c.name) + ".wav");
    if (!c.file.empty()) WriteFileBytes(path, c.file);
    StreamWaveInput device({path.string(), Format::Wav, Pacing::AsFastAsTaken});
    platform::headless::HeadlessWindow window;
    EXPECT_EQ(device.Open(c.openWidth, window), c.result);
    // The message must name the input as well as the reason.
    EXPECT_NE(device.ErrorText().find(path.string()), std::string::npos) << device.ErrorText();
    EXPECT_NE(device.ErrorText().find(c.reasonPart), std::string::npos) << device.ErrorText();
  }
}

TEST(SampleClock, NamesTheFirstMomentEachSampleHasArrived) {
  // Thirty days are 28,576,800,000 samples, beyond 32 bits. Multiplied by a billion nanoseconds
  // they would overflow 64 bits too, so the conversion cannot be one plain product.
  constexpr uint64_t kThirtyDays = uint64_t{11025} * 86400 * 30;
  for (const uint64_t n : {uint64_t{1}, uint64_t{11024}, uint64_t{11025}, kThirtyDays + 7}) {
    SCOPED_TRACE(n);
    const auto at = platform::stream::TimeOfSamples(n);
    EXPECT_EQ(platform::stream::SamplesArrivedBy(at), n);
    // One nanosecond earlier the sample is not there yet, so the time must be rounded up: sample 1
    // takes 90702.9 ns and counts as arrived at 90703.
    EXPECT_EQ(platform::stream::SamplesArrivedBy(at - 1ns), n - 1);
  }
  EXPECT_EQ(platform::stream::TimeOfSamples(11025 * 3), 3s);
}

}  // namespace
}  // namespace tolma::test
