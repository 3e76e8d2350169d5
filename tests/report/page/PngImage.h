/*
 * Reads a PNG in two steps. readPng walks the chunks and gathers the header fields and the joined
 * image data into a PngImage; decodePixels inflates that data and undoes the row filters to give
 * one Rgb per pixel. Only the second step needs zlib, so the size and the compressed length are
 * there in either build, and kCanDecodePixels tells callers whether pixels can be had.
 */
#pragma once
// Just enough of PNG for the rendering tests: the size from the IHDR chunk and, when
// zlib is at hand, the pixels of an 8-bit RGB or RGBA image that is not interlaced
// (what Chromium's screenshots are).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#ifdef KOLVAN_TESTS_HAVE_ZLIB
#include <zlib.h>
#endif

namespace kolvan::page::testing {

// The fields stay zero until an IHDR chunk is met; a bit depth of 0 then makes decodePixels return
// nothing.
struct PngImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bitDepth = 0;
  int colourType = 0;
  int interlace = 0;
  std::vector<unsigned char> compressed;  // the IDAT chunks joined
};

// Each byte is widened to 32 unsigned bits before the shift, since a promoted int would overflow
// for a top byte of 0x80 or more. The caller makes sure that four bytes exist at `at`. Example: 00
// 00 04 D8 gives 1240.
inline std::uint32_t bigEndian32(const std::vector<unsigned char>& bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

// The chunks of the file at `path`, or nothing when it is not a PNG.
inline std::optional<PngImage> readPng(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
  constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 33 bytes are the signature (8) and a whole IHDR chunk (4 length, 4 type, 13 data, 4 checksum).
  // A file that cannot be opened yields no bytes and ends here too.
  if (bytes.size() < 33 || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
    return std::nullopt;
  }
  PngImage image;
  std::size_t at = 8;
  while (at + 12 <= bytes.size()) {
    const std::uint32_t length = bigEndian32(bytes, at);
    // The loop condition leaves at least 12 bytes, so this subtraction cannot wrap.
    if (length > bytes.size() - at - 12) return std::nullopt;
    const std::string type(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const std::size_t data = at + 8;
    if (type == "IHDR" && length >= 13) {
      image.width = bigEndian32(bytes, data);
      image.height = bigEndian32(bytes, data + 4);
      image.bitDepth = bytes[data + 8];
      image.colourType = bytes[data + 9];
      image.interlace = bytes[data + 12];
    } else if (type == "IDAT") {
      // The IDAT chunks are pieces of a single zlib stream, so they are joined in file order
      // before inflating.
      image.compressed.insert(image.compressed.end(),
                              bytes.begin() + static_cast<std::ptrdiff_t>(data),
                              bytes.begin() + static_cast<std::ptrdiff_t>(data + length));
    }
    // Steps over the data and the 4 checksum bytes, which are not read.
    at = data + length + 4;
  }
  return image;
}

struct Rgb {
  unsigned char red;
  unsigned char green;
  unsigned char blue;
  bool operator==(const Rgb&) const = default;
};

#ifdef KOLVAN_TESTS_HAVE_ZLIB
inline constexpr bool kCanDecodePixels = true;

// The pixels row by row, or nothing for a kind of PNG this decoder does not read.
inline std::optional<std::vector<Rgb>> decodePixels(const PngImage& image) {
  if (image.bitDepth != 8 || image.interlace != 0) return std::nullopt;
  if (image.colourType != 2 && image.colourType != 6) return std::nullopt;
  const std::size_t channels = image.colourType == 2 ? 3 : 4;
  const std::size_t stride = image.width * channels;
  // Each row starts with one filter byte, hence stride + 1: 1240 RGB pixels take 3721 bytes.
  std::vector<unsigned char> raw(image.height * (stride + 1));
  uLongf rawLength = raw.size();
  if (uncompress(raw.data(), &rawLength, image.compressed.data(), image.compressed.size()) !=
          Z_OK ||
      rawLength != raw.size()) {
    return std::nullopt;
  }
  // Undo the filter of each line (none, sub, up, average, Paeth).
  std::vector<unsigned char> previous(stride, 0);
  std::vector<Rgb> pixels;
  pixels.reserve(std::size_t{image.width} * image.height);
  for (std::size_t row = 0; row < image.height; ++row) {
    const unsigned char filter = raw[row * (stride + 1)];
    unsigned char* line = &raw[row * (stride + 1) + 1];
    for (std::size_t index = 0; index < stride; ++index) {
      // The row is rebuilt in place, so `left` is already a finished byte of the previous pixel.
      // Neighbours outside the image count as 0.
      const int left = index >= channels ? line[index - channels] : 0;
      const int up = previous[index];
      const int upLeft = index >= channels ? previous[index - channels] : 0;
      int predictor = 0;
      switch (filter) {
        case 0: break;
        case 1: predictor = left; break;
        case 2: predictor = up; break;
        case 3: predictor = (left + up) / 2; break;
        case 4: {
          // Paeth picks the neighbour nearest to the estimate, with ties going to left, then up.
          // Left 10, up 20, upLeft 12 give 18, at distances 8, 2 and 6, so up is taken.
          const int estimate = left + up - upLeft;
          const int toLeft = std::abs(estimate - left);
          const int toUp = std::abs(estimate - up);
          const int toUpLeft = std::abs(estimate - upLeft);
          predictor =
              (toLeft <= toUp && toLeft <= toUpLeft) ? left : (toUp <= toUpLeft ? up : upLeft);
          break;
        }
        default: return std::nullopt;
      }
      // The sum is kept modulo 256: 250 + 10 becomes 4.
      line[index] = static_cast<unsigned char>(line[index] + predictor);
    }
    for (std::size_t pixel = 0; pixel < image.width; ++pixel) {
      pixels.push_back(
          {line[pixel * channels], line[pixel * channels + 1], line[pixel * channels + 2]});
    }
    // The next row's filters refer to rebuilt bytes, so the copy comes after the whole row is
    // done.
    previous.assign(line, line + stride);
  }
  return pixels;
}
#else
inline constexpr bool kCanDecodePixels = false;
// Same signature as the real decoder, so callers compile without zlib.
inline std::optional<std::vector<Rgb>> decodePixels(const PngImage&) { return std::nullopt; }
#endif

}  // namespace kolvan::page::testing
