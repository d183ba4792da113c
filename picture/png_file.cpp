/*
 * Turns pictures into PNG files and reads the text chunks back out of one. Both writers build a
 * list of row pointers, top row first, and share one encoder, which collects the PNG in a byte
 * vector; the disk is touched only after encoding has succeeded. libpng reports its errors by
 * jumping back to a setjmp point, so encoder and reader each set one up before their first call
 * that can fail that way, and release the libpng structs there.
 */
#include "picture/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/replacing_file.h"

namespace tolma::picture {
namespace {

// The whole file is encoded in memory, then written under a temporary name.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  // The pointer given to png_set_write_fn comes back here; libpng calls this repeatedly, so each
  // piece goes at the end.
  auto* encoded = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  encoded->insert(encoded->end(), data, data + length);
}

// International text chunks: the texts are UTF-8, which tEXt's Latin-1 is
// not. They point into `text`.
std::vector<png_text> TextChunks(const std::vector<PngText>& text) {
  // Only pointers are stored, so `text` must outlive the chunks and stay unmodified until
  // png_set_text has copied the strings.
  std::vector<png_text> chunks(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    chunks[i].compression = PNG_ITXT_COMPRESSION_NONE;
    chunks[i].key = const_cast<png_charp>(text[i].keyword.c_str());
    chunks[i].text = const_cast<png_charp>(text[i].text.c_str());
    chunks[i].text_length = 0;
    // For an iTXt chunk the length belongs in itxt_length; text_length stays 0. ReadPngText makes
    // the same distinction.
    chunks[i].itxt_length = text[i].text.size();
    chunks[i].lang = nullptr;
    chunks[i].lang_key = nullptr;
  }
  return chunks;
}

// Encodes rows (top first) of the colour type; a palette goes with
// PNG_COLOR_TYPE_PALETTE only. None when the encoder fails.
std::optional<std::vector<uint8_t>> EncodeRows(int width, int bitDepth, int colourType,
                                               const std::vector<png_color>& palette,
                                               const std::vector<png_bytep>& rows,
                                               std::vector<png_text>& chunks) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Reached when either struct could not be made; the destroy call accepts a null png, so one
  // branch serves both cases.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return std::nullopt;
  }
  // Made before the jump point, so that a failing encoder leaves it whole.
  std::vector<uint8_t> encoded;
  // setjmp returns 0 at first; an error in a later libpng call lands here with a nonzero value,
  // and the partly filled vector is dropped.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::nullopt;
  }
  png_set_write_fn(png, &encoded, &AppendBytes, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(rows.size()),
               bitDepth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  }
  // Has to come before png_write_png, which writes the texts held in `info` ahead of the pixels.
  if (!chunks.empty()) png_set_text(png, info, chunks.data(), static_cast<int>(chunks.size()));
  // libpng keeps the pointers without copying the rows, so the row list and the pixels must stay
  // alive until png_write_png returns. The cast only satisfies its non-const type.
  png_set_rows(png, info, const_cast<png_bytepp>(rows.data()));
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return encoded;
}

// The encoded file written under a temporary name, then renamed.
std::optional<std::string> WriteEncoded(const std::string& path,
                                        const std::optional<std::vector<uint8_t>>& encoded) {
  if (!encoded) return "the PNG encoder failed";
  if (const int error = platform::WriteWholeFile(path, *encoded); error != 0) {
    return std::strerror(error);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodePng(const PictureStore& store,
                                              const std::vector<PngText>& text) {
  if (!store.HasRows()) return std::nullopt;
  // The palette size follows the depth: 2, 16 or 256 entries for 1, 4 or 8 bits. libpng refuses a
  // palette longer than the depth can index.
  const int colours = 1 << store.bitsPerPixel;
  std::vector<png_color> palette(static_cast<size_t>(colours));
  for (int i = 0; i < colours; ++i) {
    const RgbQuad& q = store.colourTable[static_cast<size_t>(i)];
    palette[static_cast<size_t>(i)] = png_color{q.red, q.green, q.blue};
  }
  const int rows = store.lastRow - store.firstRow + 1;
  // Bitmap rows count upward from the bottom; PNG rows go top-down.
  std::vector<png_bytep> rowPointers(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    // With firstRow 1 and lastRow 3, r = 0, 1, 2 gives bitmap rows 3, 2, 1. Packed rows need no
    // conversion, since PNG also puts the leftmost pixel in the high bits.
    const int dibRow = store.firstRow + rows - 1 - r;
    rowPointers[static_cast<size_t>(r)] = const_cast<png_bytep>(
        store.bits.data() + store.bitsOffset + static_cast<size_t>(dibRow) * store.rowStride);
  }
  std::vector<png_text> chunks = TextChunks(text);
  return EncodeRows(store.pictureWidth, store.bitsPerPixel, PNG_COLOR_TYPE_PALETTE, palette,
                    rowPointers, chunks);
}

std::optional<std::string> WritePngFile(const std::string& path, const PictureStore& store,
                                        const std::vector<PngText>& text) {
  // Tested here although EncodePng tests it too: past this point a missing result can only mean
  // that the encoder failed.
  if (!store.HasRows()) return "the picture has no rows";
  return WriteEncoded(path, EncodePng(store, text));
}

std::optional<std::string> WriteRgbPngFile(const std::string& path, const RgbPicture& picture) {
  if (picture.width <= 0 || picture.height <= 0) return "the picture has no rows";
  std::vector<png_bytep> rowPointers(static_cast<size_t>(picture.height));
  for (int r = 0; r < picture.height; ++r) {
    // Rows are already top first and packed without padding, 3 bytes a pixel: at width 2, row r
    // starts at byte 6r.
    rowPointers[static_cast<size_t>(r)] = const_cast<png_bytep>(
        picture.rgb.data() + static_cast<size_t>(r) * static_cast<size_t>(picture.width) * 3);
  }
  std::vector<png_text> none;
  return WriteEncoded(path,
                      EncodeRows(picture.width, 8, PNG_COLOR_TYPE_RGB, {}, rowPointers, none));
}

std::optional<std::string> ReadPngText(const std::string& path, std::vector<PngText>& text) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) return std::strerror(errno);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return "cannot start the PNG decoder";
  }
  // Catches errors from png_read_info, a wrong signature among them. `text` is still untouched
  // then, so a failed read leaves the caller's list as it was.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return "not a readable PNG file";
  }
  png_init_io(png, file.get());
  // The chunks before the pixels are enough: the station writes its text there.
  png_read_info(png, info);
  png_textp chunks = nullptr;
  const int count = png_get_text(png, info, &chunks, nullptr);
  text.clear();
  for (int i = 0; i < count; ++i) {
    const png_text& c = chunks[i];
    // Positive compression values mark iTXt chunks; tEXt and zTXt have zero or negative ones and
    // keep their length in text_length.
    const size_t length = c.compression > 0 ? c.itxt_length : c.text_length;
    text.push_back({c.key, c.text != nullptr ? std::string(c.text, length) : std::string()});
  }
  // The chunk strings belong to `info`, so they are copied out before this frees them.
  png_destroy_read_struct(&png, &info, nullptr);
  return std::nullopt;
}

}  // namespace tolma::picture
