#pragma once

#include <cstdint>
#include <string>

namespace tolma::platform {

// One capture buffer. The device fills the queued buffers in the order they
// were queued and hands each one back, full, as a buffer-full event (960)
// through the window's event queue.
struct WaveBuffer {
  uint8_t* data = nullptr;
  uint32_t bufferBytes = 0;
  uint32_t bytesRecorded = 0;
  int index = 0;  // which of the program's buffers: 0 or 1
};

// Where a device posts its full buffers: the window's event queue. Called
// from the device's own thread.
class WaveBufferSink {
 public:
  virtual ~WaveBufferSink() = default;
  virtual void PostBufferFull(WaveBuffer& buffer) = 0;
};

// Result codes of Open, as the program reports them.
enum WaveInResult : int {
  kWaveInOk = 0,
  kWaveInBadDeviceId = 2,
  kWaveInAllocated = 4,
  kWaveInNoDriver = 6,
  kWaveInNoMemory = 7,
  kWaveInBadFormat = 32,
  kWaveInSync = 35,
};

// The sound card's input: mono PCM at 11025 samples a second. Audio that
// arrives while no buffer is queued is lost.
class WaveInput {
 public:
  virtual ~WaveInput() = default;
  virtual int DeviceCount() = 0;
  // 1 or 2 bytes a sample; full buffers go to the sink. Returns kWaveInOk or
  // one of the codes above (or another non-zero code).
  virtual int Open(uint16_t bytesPerSample, WaveBufferSink& sink) = 0;
  virtual void AddBuffer(WaveBuffer& buffer) = 0;
  virtual void Start() = 0;
  // Hands back every queued buffer as full (each with its event); 0 or an error.
  virtual int Reset() = 0;
  virtual int Close() = 0;
  // What the system said about the last failure (an open error, a device that
  // stopped delivering), for the program to show; empty when it said nothing.
  virtual std::string ErrorText() const { return {}; }
  // True once the device has stopped for good (a sound card unplugged, or one
  // gone silent): it hands back what it had queued and then nothing more, and
  // ErrorText says why.
  virtual bool StoppedDelivering() const { return false; }
  // False for a device that waits for the program (a recording replayed as
  // fast as it is taken): it cannot run ahead, so no overrun is possible.
  virtual bool CanFallBehind() const { return true; }
};

}  // namespace tolma::platform
