/*
 * Prepares the decoder for a run and, at its end, crops the picture to the rows received. SetUp
 * derives picture size, filters and level scales from the parameters and resets the counters;
 * FinishPicture later relies on the row direction and buffer height it left and on the lines
 * counted since. The helpers read shared state rather than arguments, so the order counts: the
 * picture kind must be set before SetMappingConstants, and the geometry, direction and bits per
 * pixel before SetOrientation.
 */
#include <algorithm>

#include "base/numeric.h"
#include "engine/decoder.h"
#include "engine/manual_sync_items.h"
#include "engine/picture_geometry.h"
#include "picture/palette.h"
#include "resources/string_table.h"

namespace tolma::engine {

// Returns 0 when the run can start and -1 when no row fits or openOutputFiles returns non-zero. An
// empty openOutputFiles is skipped. Only the first failure also sets runMode to idle here.
int16_t Decoder::SetUp(RunStatus& run, const std::function<int16_t()>& openOutputFiles) {
  using picture::PictureKind;
  const config::ParameterSet& p = ctx_.parameters;
  const config::StartupSettings& s = ctx_.settings;
  picture::PictureStore& pic = ctx_.picture;
  picture::ViewState& view = ctx_.view;

  cfg_.kind = picture::KindOfMode(p.pictureMode);
  // The half width needs both an automatic start by the second tone and the setting; a file run,
  // with secondStartTone 0, keeps the full width.
  const PictureGeometry geometry =
      PictureGeometryOf(p, run.standBy.secondStartTone != 0 && s.halfWidthOnTone2 != 0);
  pic.pictureWidth = geometry.width;
  pic.bitsPerPixel = geometry.bitsPerPixel;
  pic.rowStride = geometry.rowStride;
  // The rows are fitted to the buffer as it is; nothing here resizes it.
  pic.maxLines = picture::RowCapacity(static_cast<int64_t>(pic.bits.size()), pic.rowStride);
  pic.linesInPicture = pic.maxLines;

  picture::BitmapInfoHeader& h = pic.header;
  h = picture::BitmapInfoHeader{};
  h.biWidth = pic.pictureWidth;
  h.biHeight = pic.maxLines;
  h.biBitCount = static_cast<uint16_t>(pic.bitsPerPixel);
  h.biClrUsed = h.biClrImportant = picture::ColoursUsed(cfg_.kind);

  // Last row = first row - 1 means an empty picture, so the early return below leaves no rows
  // marked as filled.
  pic.firstRow = 0;
  pic.lastRow = -1;
  progress_.pictureLineCount = 0;
  pic.pictureValid = 0;
  pic.calibValid = 0;
  view.probeMode = 0;
  ctx_.output.Invalidate(nullptr);

  // A block that cannot hold one row leaves the decoder nowhere to write.
  if (pic.maxLines < 1) {
    ctx_.output.ShowMessage(resources::LoadString(34), "SetUp: hBitmap smaller than one row",
                            platform::MessageIcon::Stop, platform::MessageButtons::Ok);
    run.runMode = 0;
    return -1;
  }

  picture::FillRunPalette(pic, cfg_.kind, p.colorAmp);
  // FinishPicture moves this offset to the first received row; a new run starts from the whole
  // buffer again.
  pic.bitsOffset = 0;

  view.bottomAlignLines = 0;
  view.srcX = 0;
  view.destWidth = std::min(view.clientWidth, pic.pictureWidth);
  view.centreX = static_cast<int16_t>(view.destWidth / 2);
  view.destHeight = std::min(view.clientHeight, pic.maxLines);
  view.centreY = static_cast<int16_t>(view.destHeight / 2);
  view.zoomX = view.zoomY = 1.0f;

  cfg_.northToSouth = p.northToSouth != 0;
  cfg_.bitsPerPixel = pic.bitsPerPixel;
  SetOrientation();
  picture::UpdateView(view, pic, s.zoomMode);
  pic.bitmapFileName.clear();

  SetMappingConstants();
  cfg_.fm = p.fmMode != 0;
  // In AM the scale makes up for the input amplitude: a basicAmplitude of 0.5 gives 256.
  run.sampleScale = cfg_.fm ? 128.0f : F(128.0 / p.basicAmplitude);

  sync_.lineSynced = 0;
  sync_.firstLineSyncSample = -1;
  fsEff_ = static_cast<double>(s.fsCorrection) * config::kNominalSampleRate;
  envelopeFilter_ = DesignEnvelopeFilter(p.subcarrierHz, fsEff_);
  subcarrierResonator_ = DesignResonator(p.subcarrierHz, 20, fsEff_);
  burstResonator_ = DesignResonator(p.burstHz, 50, fsEff_);

  front_.carrierPhase = 0;
  // Phase counts half cycles, so a full cycle is 2: a subcarrier at a tenth of fsEff_ advances 0.2
  // a sample.
  front_.nominalPhaseStep = F(p.subcarrierHz / fsEff_ * 2);
  front_.phaseStep = front_.nominalPhaseStep;
  front_.pllCoefficient = p.pllGain;
  front_.afcCoefficient = F(p.afcGain * 0.1);
  // The spans are half cycles per pixel, the steps below samples per pixel. With length1 0.5,
  // width 800 and lineLength 1200 the span is 1.5; at a phase step of 0.2 that makes 7.5 samples.
  mapping_.pixelSpan1 = F(static_cast<double>(p.length1) / pic.pictureWidth * p.lineLength * 2);
  mapping_.pixelSpan2 = F(static_cast<double>(p.length2) / pic.pictureWidth * p.lineLength * 2);
  mapping_.pixelStep1 = F(static_cast<double>(mapping_.pixelSpan1) / front_.nominalPhaseStep);
  mapping_.pixelStep2 = F(static_cast<double>(mapping_.pixelSpan2) / front_.nominalPhaseStep);
  // lineLength counts subcarrier cycles: 1200 cycles of 10 samples each give 12000 samples a line.
  sync_.samplesPerLine = F(static_cast<double>(s.fsCorrection) / p.subcarrierHz *
                           config::kNominalSampleRate * p.lineLength);
  mapping_.channelOffset1 = F(static_cast<double>(p.start1) * sync_.samplesPerLine);
  mapping_.channelOffset2 = F(static_cast<double>(p.start2) * sync_.samplesPerLine);

  progress_.consumedLines = 0;
  sync_.inputLineCount = p.yCompression;
  sync_.syncState = 0;
  sync_.syncConfirmCount = 5;
  sync_.syncBlocked = 1;
  front_.linePosition = 0;
  lineFill_ = 0;
  calibration_.pixelMax = 0;
  calibration_.pixelMin = 16;
  calibration_.peakMax = 0;
  calibration_.peakMin = 0;

  cfg_.calib = p.genCalibValues != 0;
  // Without calibration the histograms keep what an earlier run left in them.
  if (cfg_.calib) calibration_.histograms.fill(0);

  ResetRunState();
  view.updateRect.left = 0;
  view.updateRect.right = view.clientWidth;

  mapping_.levelScale = 0.2356667f;
  if (config::SyncDemodulationOf(p) != config::SyncDemodulation::Envelope)
    mapping_.levelScale = 0.3401361f;
  // FM comes last because its scale replaces either of the two above, whatever the sync
  // demodulation.
  if (cfg_.fm) mapping_.levelScale = 0.1666667f;
  mapping_.gain1 = F(static_cast<double>(mapping_.levelScale) * p.amplitude1);
  mapping_.gain2 = F(static_cast<double>(mapping_.levelScale) * p.amplitude2);
  // Gain and bias are (x * levelScale + offset) * amplitude multiplied out, so the offset is
  // amplified too, but not scaled by levelScale.
  mapping_.bias1 = F(static_cast<double>(p.offset1) * p.amplitude1);
  mapping_.bias2 = F(static_cast<double>(p.offset2) * p.amplitude2);
  if (p.channelCount < 2 && cfg_.kind != PictureKind::Colour) mapping_.bias2 = 0;

  // These are copies: code that reads cfg_ sees a changed parameter only after the next SetUp.
  cfg_.lock = config::LockModeOf(p);
  cfg_.syncDemod = config::SyncDemodulationOf(p);
  cfg_.faxSync = config::FaxSyncOf(p);
  cfg_.syncPolarity = p.syncPolarity;
  cfg_.lineLength = p.lineLength;
  cfg_.subcarrierHz = p.subcarrierHz;
  cfg_.yCompression = p.yCompression;
  cfg_.characteristic = p.characteristic;
  cfg_.blackHz = p.blackHz;
  cfg_.shiftHz = p.shiftHz;
  cfg_.channelCount = p.channelCount;
  cfg_.scrollMask = s.scrollMask;
  samplesBefore_ = 0;

  // Called once the geometry and constants stand; a failure returns before manual sync is enabled.
  if (openOutputFiles && openOutputFiles() != 0) return -1;

  EnableManualSync(ctx_.output, true);
  ShowTitle("SetUp: No Sync Signal");
  return 0;
}

// Clears what every run starts without; the FM demodulator, the quadrature
// history, the step history and a few sync values live on between runs, and
// of the stand-by detection only the DC removal after the FM front end is
// cleared (an automatic start comes through here).
void Decoder::ResetRunState() {
  lastPercentShown_ = 0;
  front_.acSample = 0;
  front_.previousInput = 0;
  front_.subcarrier = ResonatorState{};
  demod_.productHistory.fill(0);
  demod_.levelHistory.fill(0);
  sync_.syncSignal = 0;
  sync_.burstStage1 = ResonatorState{};
  sync_.slow = 0;
  sync_.burstStage2 = ResonatorState{};
  sync_.syncDetector = 0;
  sync_.syncPeak = 0.01f;
  // With both at 0, the next FM level m leaves the DC removal as 0.98 * m.
  standBy_.removed = 0;
  standBy_.previousLevel = 0;
}

void Decoder::SetMappingConstants() {
  using picture::PictureKind;
  PictureMapping& m = mapping_;
  // Set for every kind, since values from an earlier colour run would otherwise remain.
  m.colourScale = 0;
  m.colourMax = 0;
  m.brightnessMultiplier = 1;
  switch (cfg_.kind) {
    case PictureKind::Grey:
      m.brightnessScale = 200;
      m.brightnessMax = 199;
      break;
    case PictureKind::Colour: {
      // Mode 2 runs the colour value over 0..15: the colours repeat once.
      const bool wide = (ctx_.parameters.pictureMode & 3) == 2;
      m.brightnessScale = 28;
      m.brightnessMax = 27;
      m.colourScale = wide ? 16 : 8;
      m.colourMax = wide ? 15 : 7;
      // Brightness steps lie eight apart, which leaves room for a colour value of 0..7 between
      // them.
      m.brightnessMultiplier = 8;
      break;
    }
    case PictureKind::OneBit:
      m.brightnessScale = 2;
      m.brightnessMax = 1;
      break;
    case PictureKind::FourBit:
      m.brightnessScale = 16;
      m.brightnessMax = 15;
      break;
  }
}

void Decoder::SetOrientation() {
  picture::PictureStore& pic = ctx_.picture;
  picture::ViewState& view = ctx_.view;
  if (cfg_.northToSouth) {
    // A positive biHeight means the rows are stored bottom up, so the top of the picture is the
    // last row in memory and writing moves towards lower addresses.
    progress_.rowPointer = (pic.maxLines - 1) * pic.rowStride;
    progress_.pixelBitOffset = 0;
    progress_.pixelDirection = 1;
    progress_.rowAdvance = -pic.rowStride;
    view.srcY = 0;
    // An empty range again, this time at the high end, where the rows will grow downwards from.
    pic.firstRow = pic.maxLines;
    pic.lastRow = static_cast<int16_t>(pic.maxLines - 1);
  } else {
    // Starts at the last byte that holds pixels and runs backwards. At 1 bit and width 801 that is
    // byte 100, with 7 unused slots in it.
    progress_.rowPointer = (pic.bitsPerPixel * pic.pictureWidth + 7) / 8 - 1;
    // Pixel slots at the end of the last byte of a packed row that no pixel fills.
    progress_.pixelBitOffset =
        static_cast<int16_t>((8 / pic.bitsPerPixel - 1) & (-pic.pictureWidth));
    progress_.pixelDirection = -1;
    progress_.rowAdvance = pic.rowStride;
    view.srcY = 0;
    pic.firstRow = 0;
    pic.lastRow = -1;
  }
}

// Crops to the n counted lines without moving pixel data. With n = 0 the height becomes 0 and the
// picture is not marked valid.
int16_t Decoder::FinishPicture() {
  picture::PictureStore& pic = ctx_.picture;
  picture::ViewState& view = ctx_.view;
  EnableManualSync(ctx_.output, false);

  const int16_t n = progress_.pictureLineCount;
  if (cfg_.northToSouth) {
    // The strip left to repaint runs from the end of the last update to the window's edge; in the
    // other direction it lies above that update.
    view.updateRect.top = view.updateRect.bottom;
    view.updateRect.bottom = view.clientHeight;
    // With maxLines 1000 and 300 lines received, the rows are 700..999.
    pic.firstRow = static_cast<int16_t>(pic.maxLines - n);
    pic.lastRow = static_cast<int16_t>(pic.maxLines - 1);
    if (ctx_.settings.scrollMask != 0) view.centreY = 0;
  } else {
    view.updateRect.bottom = view.updateRect.top;
    view.updateRect.top = 0;
    pic.firstRow = 0;
    pic.lastRow = static_cast<int16_t>(n - 1);
    view.bottomAlignLines = n;
    if (ctx_.settings.scrollMask != 0) view.centreY = pic.maxLines;
  }

  pic.linesInPicture = static_cast<int16_t>(pic.lastRow - pic.firstRow + 1);
  pic.header.biHeight = pic.linesInPicture;
  pic.header.biSizeImage = static_cast<uint32_t>(pic.linesInPicture * pic.rowStride);
  // Must come before firstRow is zeroed: in the example the offset is 700 strides, after which the
  // rows count as 0..299.
  pic.bitsOffset = pic.firstRow * pic.rowStride;
  pic.lastRow = static_cast<int16_t>(pic.lastRow - pic.firstRow);
  pic.firstRow = 0;

  picture::UpdateView(view, pic, ctx_.settings.zoomMode);
  if (view.updateRect.top < view.updateRect.bottom) ctx_.output.Invalidate(&view.updateRect);
  if (n != 0) {
    pic.pictureValid = 1;
    if (ctx_.parameters.genCalibValues != 0) pic.calibValid = 1;
  }
  return 0;
}

}  // namespace tolma::engine
