#include "acquisition/picture_block.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/picture_geometry.h"
#include "picture/picture_store.h"

namespace tolma::acquisition {
namespace {

constexpr int64_t kMaxKBytes = std::numeric_limits<int16_t>::max();

// The subcarrier lock holds the clock within 10 % of nominal, so lines come
// at most that much faster; the rest covers the rows of line-sync jumps.
constexpr double kFastestLineRate = 1.1;
constexpr int64_t kSpareRows = 16;

}  // namespace

std::optional<int16_t> KBytesForRows(int64_t rows, int32_t rowStride) {
  if (rows > picture::kMaxPictureRows || rowStride <= 0) return std::nullopt;
  const int64_t kBytes = (std::max<int64_t>(rows, 1) * rowStride + 1023) / 1024;
  if (kBytes > kMaxKBytes) return std::nullopt;
  return static_cast<int16_t>(kBytes);
}

int16_t BlockForRecording(const config::ParameterSet& p, const config::StartupSettings& settings,
                          int64_t samples) {
  const engine::PictureGeometry g = engine::PictureGeometryOf(p, false);
  const int64_t given = static_cast<int64_t>(settings.bitmapKBytes) * 1024;
  const double samplesPerLine = static_cast<double>(settings.fsCorrection) / p.subcarrierHz *
                                config::kNominalSampleRate * p.lineLength;
  // Parameters that make no line length of their own leave the block alone.
  if (!(samplesPerLine >= 1) || !(p.yCompression > 0) || !std::isfinite(samplesPerLine))
    return settings.bitmapKBytes;
  const double lines = static_cast<double>(samples) * kFastestLineRate / samplesPerLine;
  const double rows =
      std::min<double>(lines / p.yCompression + kSpareRows, picture::kMaxPictureRows);
  const int64_t wanted = static_cast<int64_t>(std::ceil(rows));
  if (picture::RowCapacity(given, g.rowStride) >= wanted) return settings.bitmapKBytes;
  return KBytesForRows(wanted, g.rowStride).value_or(static_cast<int16_t>(kMaxKBytes));
}

int64_t RowsForWholeRecording(int lines, int64_t samplesRead, int64_t samplesTotal) {
  if (samplesRead <= 0) return lines + kSpareRows;
  const double rate = static_cast<double>(lines) / static_cast<double>(samplesRead);
  return static_cast<int64_t>(std::ceil(rate * static_cast<double>(samplesTotal))) + kSpareRows;
}

}  // namespace tolma::acquisition
