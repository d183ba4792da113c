/*
 * Encodes a picture store's rows as a palette PNG with libpng. The pixel rows are not copied:
 * libpng reads them through pointers into the store, and AppendBytes collects its output in a
 * vector that is written to disk in one go.
 */
#include "cli/png_file.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "platform/replacing_file.h"

namespace tolma::cli {
namespace {

// The whole file is encoded in memory, then written under a temporary name.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  // The pointer is the vector that WritePngFile hands to png_set_write_fn.
  auto* encoded = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  encoded->insert(encoded->end(), data, data + length);
}

}  // namespace

std::optional<std::string> WritePngFile(const std::string& path,
                                        const picture::PictureStore& store) {
  if (!store.HasRows()) return "the picture has no rows";
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return "cannot start the PNG encoder";
  }
  // 4 bits a pixel make 16 colours, 8 bits make 256; the colour table must hold at least that many
  // entries.
  const int colours = 1 << store.bitsPerPixel;
  std::vector<png_color> palette(static_cast<size_t>(colours));
  for (int i = 0; i < colours; ++i) {
    const picture::RgbQuad& q = store.colourTable[static_cast<size_t>(i)];
    palette[static_cast<size_t>(i)] = png_color{q.red, q.green, q.blue};
  }
  const int rows = store.lastRow - store.firstRow + 1;
  // Bitmap rows count upward from the bottom; PNG rows go top-down.
  std::vector<png_bytep> rowPointers(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    // With firstRow 2 and lastRow 5 there are 4 rows: r = 0 takes row 5, the top, and r = 3 takes
    // row 2.
    const int dibRow = store.firstRow + rows - 1 - r;
    rowPointers[static_cast<size_t>(r)] = const_cast<png_bytep>(
        store.bits.data() + store.bitsOffset + static_cast<size_t>(dibRow) * store.rowStride);
  }

  // No error handler was given, so libpng reports a failure by jumping back here; this has to be
  // set before the calls below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return "the PNG encoder failed";
  }
  std::vector<uint8_t> encoded;
  png_set_write_fn(png, &encoded, &AppendBytes, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(store.pictureWidth),
               static_cast<png_uint_32>(rows), store.bitsPerPixel, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), colours);
  png_set_rows(png, info, rowPointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);

  // Reached only after a complete encode, so a failed one leaves the path untouched.
  if (const int error = platform::WriteWholeFile(path, encoded); error != 0) {
    return std::strerror(error);
  }
  return std::nullopt;
}

}  // namespace tolma::cli
