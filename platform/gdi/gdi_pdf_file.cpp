/*
** The bytes of a PDF file: objects, deflated streams, the cross-reference table.
*/
#include "platform/gdi/gdi_pdf_file.h"

#include <zlib.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zarne::gdi {

// Holds the zlib stream across calls. ready records whether deflateInit succeeded, so the
// destructor calls deflateEnd only on a stream that was set up.
struct PdfFile::Deflater {
  z_stream stream{};
  bool ready = false;
  ~Deflater() {
    if (ready) deflateEnd(&stream);
  }
};

PdfFile::PdfFile() = default;

PdfFile::~PdfFile() {
  if (file_) std::fclose(file_);
}

bool PdfFile::deflate(std::string_view data) {
  // One deflater for the whole file, reset for each stream: setting one up costs more than
  // a page's content takes to compress. The fastest level: a page of report rows deflates
  // about as well at 1 as at 6, in a fraction of the time.
  if (!deflater_) deflater_ = std::make_unique<Deflater>();
  z_stream& z = deflater_->stream;
  if (!deflater_->ready) {
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return false;
    deflater_->ready = true;
  } else if (deflateReset(&z) != Z_OK) {
    return false;
  }
  // deflateBound is the most that one Z_FINISH call can produce for this input, so a single
  // deflate call must end the stream. The buffer is then cut back to what was written by taking
  // off the room still left in avail_out.
  deflated_.resize(deflateBound(&z, static_cast<uLong>(data.size())));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(deflated_.data());
  z.avail_out = static_cast<uInt>(deflated_.size());
  if (::deflate(&z, Z_FINISH) != Z_STREAM_END) return false;
  deflated_.resize(deflated_.size() - z.avail_out);
  return true;
}

bool PdfFile::open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  path_ = path;
  // 64 KiB of full buffering: objects arrive as many small puts, and these reach the disk in large
  // writes.
  static char buffer[1 << 16];
  std::setvbuf(file_, buffer, _IOFBF, sizeof buffer);
  // The second line's high bytes tell transfer programs the file is binary.
  put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  return !failed_;
}

int PdfFile::reserve() {
  // An offset of 0 marks the number as reserved but not yet written; finish fails the file if it
  // is still 0 then.
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size()) - 1;
}

void PdfFile::put(std::string_view bytes) {
  // After one failed write nothing more is written, and the failure comes out of open or finish.
  if (!file_ || failed_) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
  position_ += static_cast<long long>(bytes.size());
}

void PdfFile::begin(int number) {
  // Only a number handed out by reserve can be written. 0 is the free head of the cross-reference
  // table, and a number past offsets_ was never reserved; either one fails the file.
  if (number <= 0 || number >= static_cast<int>(offsets_.size())) {
    failed_ = true;
    return;
  }
  offsets_[number] = position_;
  std::string head;
  AppendInt(head, number);
  head += " 0 obj\n";
  put(head);
}

void PdfFile::object(int number, std::string_view body) {
  begin(number);
  put(body);
  put("\nendobj\n");
}

void PdfFile::stream(int number, std::string_view entries, std::string_view data, bool compress) {
  std::string_view bytes = data;
  if (compress) {
    // Compressed before the header is written, so a deflate failure leaves no half-written object
    // in the file.
    if (!deflate(data)) {
      failed_ = true;
      return;
    }
    bytes = deflated_;
  }
  begin(number);
  std::string head = "<<";
  head += entries;
  if (compress) head += "/Filter/FlateDecode";
  head += "/Length ";
  // /Length counts the bytes as stored, which are the compressed ones when compress is true.
  AppendInt(head, static_cast<long long>(bytes.size()));
  head += ">>\nstream\n";
  put(head);
  put(bytes);
  put("\nendstream\nendobj\n");
}

bool PdfFile::finish(int catalog, int info) {
  if (!file_) return false;
  // startxref must give the offset of the table itself, so it is taken before any of the table is
  // written.
  long long xref = position_;
  std::string table = "xref\n0 ";
  AppendInt(table, static_cast<long long>(offsets_.size()));
  table += "\n0000000000 65535 f \n";
  char entry[24];
  for (size_t i = 1; i < offsets_.size(); ++i) {
    if (offsets_[i] == 0) failed_ = true;  // reserved, never written
    // Each entry is exactly 20 bytes: ten digits of offset, a space, five digits of generation, a
    // space, n, a space and the newline.
    std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", offsets_[i]);
    table += entry;
  }
  table += "trailer\n<</Size ";
  AppendInt(table, static_cast<long long>(offsets_.size()));
  table += "/Root ";
  AppendInt(table, catalog);
  table += " 0 R/Info ";
  AppendInt(table, info);
  table += " 0 R>>\nstartxref\n";
  AppendInt(table, xref);
  table += "\n%%EOF\n";
  put(table);
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

void PdfFile::abandon() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  // path_ is set only once fopen has succeeded, so only a file this object created is removed.
  if (!path_.empty()) std::remove(path_.c_str());
}

namespace {

/* "00", "01" ... "99": two digits written at a time. */
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int n = 0; n < 100; ++n) {
    pairs[2 * n] = static_cast<char>('0' + n / 10);
    pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

/* 1, 10, ... 10^19: every power of ten an unsigned 64-bit number holds. */
constexpr std::array<unsigned long long, 20> kPowersOfTen = [] {
  std::array<unsigned long long, 20> powers{};
  powers[0] = 1;
  for (size_t n = 1; n < powers.size(); ++n) powers[n] = powers[n - 1] * 10;
  return powers;
}();

}  // namespace

char* WriteInt(char* at, long long value) {
  const bool negative = value < 0;
  // Worked out in unsigned so the most negative long long negates without overflow: 0 - 2^63 wraps
  // to 2^63.
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
  if (negative) *at++ = '-';
  // Its length first, then its digits from the end, two at a time: a page's content is
  // mostly numbers.
  int length = 1;
  while (length < 20 && magnitude >= kPowersOfTen[length]) ++length;
  char* const end = at + length;
  char* digit = end;
  // E.g. 12345: its length is 5; 45 goes to the last two places, then 23, and the lone 1 is left
  // for the first place.
  while (magnitude >= 100) {
    digit -= 2;
    std::memcpy(digit, kDigitPairs.data() + 2 * (magnitude % 100), 2);
    magnitude /= 100;
  }
  if (magnitude >= 10) std::memcpy(digit - 2, kDigitPairs.data() + 2 * magnitude, 2);
  else digit[-1] = static_cast<char>('0' + magnitude);
  return end;
}

char* WriteNumber(char* at, double value) {
  // Whole numbers, most of what a page's coordinates are, go straight out as such.
  if (std::fabs(value) < 1e12) {
    // Below 1e12 the value fits a long long, so the cast is defined; it equals the value only when
    // the value has no fraction.
    const long long whole = static_cast<long long>(value);
    if (static_cast<double>(whole) == value) return WriteInt(at, whole);
  }
  // NaN and infinities have no PDF form and are written as 0.
  if (!std::isfinite(value)) value = 0;
  // Rounded to thousandths, so a value that rounds to a whole number drops its fraction here:
  // 2.9996 gives 3000 and is written 3, and -0.0004 gives 0 and is written 0 with no sign.
  long long thousandths = RoundToInteger(value * 1000);
  if (thousandths % 1000 == 0) return WriteInt(at, thousandths / 1000);
  // The sign is written separately because WriteInt loses it when the whole part is 0: -0.25 is
  // -250 thousandths, written as '-', then 0, then .25.
  if (thousandths < 0) {
    *at++ = '-';
    thousandths = -thousandths;
  }
  at = WriteInt(at, thousandths / 1000);
  int fraction = static_cast<int>(thousandths % 1000);
  char decimals[4] = {'.', static_cast<char>('0' + fraction / 100),
                      static_cast<char>('0' + fraction / 10 % 10),
                      static_cast<char>('0' + fraction % 10)};
  int length = 4;
  while (decimals[length - 1] == '0') --length;
  std::memcpy(at, decimals, static_cast<size_t>(length));
  return at + length;
}

void AppendInt(std::string& out, long long value) {
  char text[kNumberRoom];
  out.append(text, static_cast<size_t>(WriteInt(text, value) - text));
}

void AppendNumber(std::string& out, double value) {
  char text[kNumberRoom];
  out.append(text, static_cast<size_t>(WriteNumber(text, value) - text));
}

std::string PdfTextString(std::string_view latin1) {
  std::string out = "(";
  for (char c : latin1) {
    if (c == '(' || c == ')' || c == '\\') out.push_back('\\');
    // Control characters become spaces. The escape above applies only to the three delimiters,
    // which all lie above 0x20.
    if (static_cast<unsigned char>(c) < 0x20) {
      out.push_back(' ');
      continue;
    }
    out.push_back(c);
  }
  out.push_back(')');
  return out;
}

}  // namespace zarne::gdi
