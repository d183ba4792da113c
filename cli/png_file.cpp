#include "cli/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace tolma::cli {

std::optional<std::string> WritePngFile(const std::string& path,
                                        const picture::PictureStore& store) {
  if (!store.HasRows()) return "the picture has no rows";
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                       &std::fclose);
  if (!file) return std::strerror(errno);

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return "cannot start the PNG encoder";
  }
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
    const int dibRow = store.firstRow + rows - 1 - r;
    rowPointers[static_cast<size_t>(r)] = const_cast<png_bytep>(
        store.bits.data() + store.bitsOffset + static_cast<size_t>(dibRow) * store.rowStride);
  }

  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return "the PNG encoder failed";
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(store.pictureWidth),
               static_cast<png_uint_32>(rows), store.bitsPerPixel, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), colours);
  png_set_rows(png, info, rowPointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fclose(file.release()) != 0) return std::strerror(errno);
  return std::nullopt;
}

}  // namespace tolma::cli
