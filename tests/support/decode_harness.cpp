/*
 * Runs one recording through the program's own file decoding and hands back bitmap or file bytes
 * for tests to compare.
 */
#include "support/decode_harness.h"

#include <fstream>
#include <iterator>

#include "acquisition/file_run.h"
#include "acquisition/wave_file.h"
#include "picture/bmp_file.h"

namespace tolma::test {

void DecodeFile(acquisition::Program& program, const std::string& path) {
  program.run.status.waveFileName = path;
  acquisition::CheckWaveInput(program);
  // The path must be set before the check, which leaves its verdict in waveInputReady; at zero
  // nothing is decoded.
  if (program.run.waveInputReady != 0) acquisition::DecodeWaveFile(program);
}

std::vector<uint8_t> SavedBitmap(acquisition::Program& program) {
  return picture::EncodeBitmapFile(program.picture, program.bmpFileHeader);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tolma::test
