/*
 * Synthesises recordings and cuts them into raw blocks for the benchmarks, and picks the extremes
 * of repeated measurements. The two recordings are built on first use and then shared, so a
 * process pays for their synthesis once.
 */
#include "bench/bench_signals.h"

#include <algorithm>

#include "engine/decoder_state.h"
#include "synth/apt_signal.h"
#include "synth/wave_writer.h"
#include "synth/wefax_signal.h"

namespace tolma::bench {

std::vector<RawBlock> RawBlocks(const std::vector<float>& samples) {
  const std::vector<uint8_t> wave = *synth::EncodeWave(samples, 16);
  std::vector<RawBlock> blocks;
  const size_t blockBytes = 2 * engine::kBlockSamples;
  // Starts behind the 44-byte header and stops when less than a whole block is left, so a short
  // tail is dropped and every block has blockBytes bytes.
  for (size_t at = 44; at + blockBytes <= wave.size(); at += blockBytes) {
    blocks.emplace_back(wave.begin() + static_cast<long>(at),
                        wave.begin() + static_cast<long>(at + blockBytes));
  }
  return blocks;
}

double Least(const std::vector<double>& values) {
  // An empty list gives 0, since min_element would return the end, which must not be dereferenced.
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double Most(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

const std::vector<RawBlock>& AptBlocks() {
  static const auto blocks = [] {
    synth::AptOptions o;
    o.lines = 240;
    o.snrDb = 30;
    return RawBlocks(synth::SynthesiseApt(o).samples);
  }();
  return blocks;
}

const std::vector<RawBlock>& WefaxBlocks() {
  static const auto blocks = [] {
    synth::WefaxOptions o;
    o.phasing = synth::WefaxPhasing::Bw;
    o.lineMark = synth::WefaxLineMark::Bw;
    o.lines = 200;
    o.snrDb = 30;
    return RawBlocks(synth::SynthesiseWefax(o).samples);
  }();
  return blocks;
}

}  // namespace tolma::bench
