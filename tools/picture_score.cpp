// Scores a decoded picture against the known picture of the synthesised
// recording it came from: the normalised correlation (NCC) after the best
// column shift and row offset, and the slant left in it.
//   tolma-picture-score DECODED.bmp TRUTH.pgm [--south-to-north] [--slant-rows N]
// prints "ncc 0.9412 slant -0.31": the slant in pixels over N rows (default
// 300), from the column shifts of bands of 20 rows.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "picture/bmp_load.h"
#include "picture/picture_store.h"
#include "support/similarity.h"
#include "synth/pgm_file.h"

namespace {

constexpr int16_t kPictureKBytes = 16000;
constexpr int kBandRows = 20;

std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "tolma-picture-score: %s\n", why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tolma;
  if (argc < 3) {
    return Fail(
        "usage: tolma-picture-score DECODED.bmp TRUTH.pgm [--south-to-north] "
        "[--slant-rows N]");
  }
  bool northToSouth = true;
  int slantRows = 300;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--south-to-north") == 0) {
      northToSouth = false;
    } else if (std::strcmp(argv[i], "--slant-rows") == 0 && i + 1 < argc) {
      slantRows = std::atoi(argv[++i]);
    } else {
      return Fail(std::string("unknown option ") + argv[i]);
    }
  }
  picture::PictureStore store = picture::CreatePictureStore(kPictureKBytes);
  picture::BmpFileHeader fileHeader;
  if (picture::LoadBitmapBytes(ReadFile(argv[1]), store, fileHeader) !=
      picture::LoadOutcome::Loaded) {
    return Fail(std::string("cannot load the picture ") + argv[1]);
  }
  const synth::PgmDecodeResult truth = synth::DecodePgm(ReadFile(argv[2]));
  if (!truth.picture) return Fail(std::string(argv[2]) + ": " + truth.error);

  const test::LevelImage decoded = test::DecodedLevels(store, northToSouth);
  const test::LevelImage known = test::TruthLevels(*truth.picture, decoded.width);
  std::printf("ncc %.4f slant %.2f\n", test::AlignedCorrelation(decoded, known),
              test::SlantPixels(decoded, known, kBandRows, slantRows));
  return 0;
}
