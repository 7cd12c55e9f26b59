/*
** The bytes of a PDF file: numbered objects written as they are finished, streams compressed
** at zlib's fastest level, and the cross-reference table and trailer that end the file.
** Also the number formatting the content streams share. Private to the library.
*/
#ifndef ZARNE_PLATFORM_GDI_GDI_PDF_FILE_H
#define ZARNE_PLATFORM_GDI_GDI_PDF_FILE_H

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zarne::gdi {

class PdfFile {
 public:
  PdfFile();
  ~PdfFile();
  PdfFile(const PdfFile&) = delete;
  PdfFile& operator=(const PdfFile&) = delete;

  /* Creates the file and writes the header; false when it cannot be created. */
  bool open(const std::string& path);
  /* A number for an object written later. */
  int reserve();
  /* Writes a whole object: "n 0 obj <body> endobj". */
  void object(int number, std::string_view body);
  /* Writes a stream object: the dictionary's entries (without << >>, without /Length and
     /Filter) and the data, compressed unless `compress` is false. */
  void stream(int number, std::string_view entries, std::string_view data, bool compress = true);
  /* The cross-reference table and trailer; closes the file. False if any write failed. */
  bool finish(int catalog, int info);
  /* Closes and removes the file. */
  void abandon();

 private:
  void put(std::string_view bytes);
  void begin(int number);
  /* Compresses into deflated_; false on failure. */
  bool deflate(std::string_view data);
  struct Deflater;

  std::FILE* file_ = nullptr;
  std::string path_;
  long long position_ = 0;
  std::vector<long long> offsets_{0};  // by object number; 0 = not written
  bool failed_ = false;
  std::string deflated_;
  std::unique_ptr<Deflater> deflater_;
};

/* std::llround inline: halves away from zero. Content writing rounds every coordinate and
   every glyph's offset, and the library call was a fifth of placing a glyph. */
inline long long RoundToInteger(double value) {
  // Below 2^52 a value's fraction is exact after taking off its whole part; above it a value
  // has no fraction, and far above it the library decides.
  if (!(std::fabs(value) < 4503599627370496.0)) return std::llround(value);
  long long whole = static_cast<long long>(value);  // toward zero
  double fraction = value - static_cast<double>(whole);
  if (fraction >= 0.5) ++whole;
  else if (fraction <= -0.5) --whole;
  return whole;
}

/* Writes a number as PDF writes it (at most three decimals, no trailing zeros) at `at`, which
   has room for kNumberRoom bytes; returns the end of what was written. */
constexpr size_t kNumberRoom = 32;
char* WriteNumber(char* at, double value);
char* WriteInt(char* at, long long value);
/* The same, appended to a string. */
void AppendNumber(std::string& out, double value);
void AppendInt(std::string& out, long long value);

/* Page content put together in a buffer of its own and appended to the page in one go, when
   it is flushed or goes out of scope: a text call writes a dozen small pieces, and appending
   each to the page on its own cost more than working them out. Nothing else may append to
   the page while one is open. */
class PdfOps {
 public:
  explicit PdfOps(std::string& page) : page_(page) {}
  ~PdfOps() { flush(); }
  PdfOps(const PdfOps&) = delete;
  PdfOps& operator=(const PdfOps&) = delete;

  void text(std::string_view piece) {
    if (piece.size() > kRoom) {
      flush();
      page_.append(piece);
      return;
    }
    makeRoom(piece.size());
    std::memcpy(at_, piece.data(), piece.size());
    at_ += piece.size();
  }
  void put(char c) {
    makeRoom(1);
    *at_++ = c;
  }
  void integer(long long value) {
    makeRoom(kNumberRoom);
    at_ = WriteInt(at_, value);
  }
  void number(double value) {
    makeRoom(kNumberRoom);
    at_ = WriteNumber(at_, value);
  }
  /* Four upper-case hexadecimal digits: a glyph id in a hex string, written a byte's two
     digits at a time. */
  void hex4(unsigned value) {
    makeRoom(4);
    std::memcpy(at_, kHexPairs.data() + 2 * (value >> 8 & 0xFF), 2);
    std::memcpy(at_ + 2, kHexPairs.data() + 2 * (value & 0xFF), 2);
    at_ += 4;
  }
  void flush() {
    page_.append(buffer_, static_cast<size_t>(at_ - buffer_));
    at_ = buffer_;
  }

 private:
  static constexpr size_t kRoom = 480;
  /* "000102...FEFF": each byte's two hexadecimal digits. */
  static constexpr std::array<char, 512> kHexPairs = [] {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::array<char, 512> pairs{};
    for (int byte = 0; byte < 256; ++byte) {
      pairs[2 * byte] = kDigits[byte >> 4];
      pairs[2 * byte + 1] = kDigits[byte & 0xF];
    }
    return pairs;
  }();
  void makeRoom(size_t bytes) {
    if (static_cast<size_t>(buffer_ + kRoom - at_) < bytes) flush();
  }

  std::string& page_;
  char buffer_[kRoom];
  char* at_ = buffer_;
};
/* A text string literal "(...)" with the delimiters and backslash escaped. */
std::string PdfTextString(std::string_view latin1);

}  // namespace zarne::gdi

#endif
