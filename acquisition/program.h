#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "acquisition/capture_state.h"
#include "acquisition/enhanced_decoder.h"
#include "acquisition/map_state.h"
#include "acquisition/picture_decoder.h"
#include "acquisition/run_state.h"
#include "acquisition/station/band_start.h"
#include "acquisition/station/chart_station.h"
#include "config/parameter_set.h"
#include "engine/decoder.h"
#include "engine/decoder_state.h"
#include "picture/bmp_file.h"
#include "picture/picture_store.h"
#include "picture/view.h"
#include "platform/wave_input.h"
#include "platform/window.h"

namespace tolma::acquisition {

// One program's worth of state: parameters, picture, view, runs and the
// decoder. Several can live side by side (batch decoding on all cores).
struct Program {
  Program(platform::Window& mainWindow, const config::StartupSettings& startup)
      : window(mainWindow),
        settings(startup),
        picture(picture::CreatePictureStore(startup.bitmapKBytes)),
        decoder(engine::DecoderContext{parameters, settings, picture, view, window}) {
    run.nameStamp = StartupNameStamp(now());
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  platform::Window& window;
  config::ParameterSet parameters;
  const config::StartupSettings settings;
  config::PresetTable presets{};
  config::PresetSelection presetSelection;
  picture::PictureStore picture;
  picture::BmpFileHeader bmpFileHeader;
  picture::ViewState view;
  RunState run;
  StationRules station;
  engine::Decoder decoder;
  ExactDecoder exactDecoder{decoder};
  EnhancedDecoder enhancedDecoder{decoder, parameters, window};
  // Edit > Enhanced Decoding, --enhanced: the decoder of the runs set up from
  // now on.
  bool enhancedDecoding = false;
  // Edit > Automatic Fax Mode, --auto: the enhanced fax receiver with the
  // mode found from the transmission, for the runs set up from now on.
  bool automaticFax = false;
  // With it, the picture takes the width of the IOC the start tone told;
  // false where the user gave the width.
  bool automaticWidth = true;
  // The map over the picture (the window's View: Map Overlay).
  MapState map;
  // The enhanced station's start detection for fax.
  BandStartDetector bandStart;
  // The decoder of the run set up last (SetUpDecoding).
  PictureDecoder* decoding = &exactDecoder;

  // The sound card (or what stands in for it); none in a program without one.
  platform::WaveInput* waveInput = nullptr;
  CaptureState capture;

  std::array<float, engine::kBlockSamples> hfData{};
  std::array<uint8_t, 2 * engine::kBlockSamples> hData1{};

  // Refreshes the menu from the run mode and the picture; the window sets it.
  std::function<void()> updateMenuState = [] {};
  // A station that runs by a schedule names the automatic pictures after its
  // charts; none: bmp/MMDDHHMM.bmp and wav/MMDDHHMM.wav in the current folder.
  ChartStation* chartStation = nullptr;
  // Each picture the stand-by station ended, as its JSON line.
  std::function<void(const std::string&)> stationEvent = [](const std::string&) {};
  // The local time for automatic names; tests set their own clock.
  std::function<std::tm()> now = [] {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
  };
};

}  // namespace tolma::acquisition
