/*
** Reading a closing file's records for the 1099 export and formatting its line.
*/
#include "accounting/export_1099_line.h"

#include "accounting/person_name.h"
#include "tableaccess/engine_session.h"
#include "tableaccess/px_record.h"
#include "tableaccess/value_forms.h"
#include "table_field_names.h"

#include <cstdio>
#include <vector>

namespace {

// Fills the four records of one closing file and turns them into a single export line.
// ReadExportRecords positions each record on the file number and stops at the first engine
// failure. FormatExportLine reads only from those records, so it must follow a successful
// ReadExportRecords for the same number. The line has twelve tab-separated fields and ends in
// CRLF; a missing record or an unreadable field gives blanks or zero rather than an error.
constexpr WORD kKeyNotFound = 0x2206;

bool ReadOwnRecord(TPXRecord& record, const char* fileNumber) {
  record.Clear();
  // Every closing file's table is keyed by its file number, its first field.
  static_assert(summary1_field::kFileNum == seller_field::kFileNum &&
                summary1_field::kFileNum == sagent_field::kFileNum &&
                summary1_field::kFileNum == property_field::kFileNum);
  record.SetString(summary1_field::kFileNum, fileNumber);
  // A miss on the exact key is not an error: the record is cleared again so every field reads
  // blank and the line is still written. Any other engine result fails the read.
  if (record.Seek(0, ENGINE_KEY_EQ)) return record.Read(0);
  if (gLastDbResult != kKeyNotFound) return false;
  record.Clear();  // no record: every field blank
  return true;
}

/* A text field of at most size - 1 bytes, with TABs and line breaks as blanks so the line
   keeps its twelve fields. */
std::string Text(TPXRecord& record, int field, DWORD size) {
  // The buffer is zero-filled, so a failed GetString still leaves an empty string.
  std::vector<char> buffer(size, '\0');
  if (!record.GetString(field, buffer.data(), size)) buffer[0] = '\0';
  std::string text(buffer.data());
  for (char& c : text)
    if (c == '\t' || c == '\r' || c == '\n' || c == '\x0B') c = ' ';
  return text;
}

double Money(TPXRecord& record, int field) {
  double value = 0;
  // An unreadable amount counts as zero.
  if (!record.GetDouble(field, value)) value = 0;
  return value;
}

std::string Amount(double value) {
  char text[400];  // "%.2lf" of any double
  FormatMoneyText(text, value, sizeof text, FALSE);
  return text;
}

}  // namespace

bool ReadExportRecords(const TExportRecords& records, const char* fileNumber) {
  return ReadOwnRecord(*records.Summary, fileNumber) &&
         ReadOwnRecord(*records.Seller, fileNumber) && ReadOwnRecord(*records.Agent, fileNumber) &&
         ReadOwnRecord(*records.Property, fileNumber);
}

std::string FormatExportLine(const TExportRecords& records, const char* fileNumber) {
  TPXRecord& seller = *records.Seller;
  const std::string name = Text(seller, seller_field::kS1NAME, 61);
  std::string last = name, first;
  // When the second signature field is empty, the name is split into first and last names, each in
  // a buffer as long as the whole name. Otherwise the whole name goes into the last-name field and
  // the first name stays empty.
  if (Text(seller, seller_field::kS1SIG1, 31).empty()) {
    std::vector<char> firstNames(name.size() + 1), lastName(name.size() + 1);
    SplitPersonName(name.c_str(), firstNames.data(), lastName.data());
    first = firstNames.data();
    last = lastName.data();
  }
  LONG closeDate = kBlankDate;
  // An unreadable closing date is formatted as kBlankDate.
  if (!records.Summary->GetLong(summary1_field::kCDATE, closeDate)) closeDate = kBlankDate;
  char date[kDateTextSize];
  FormatShortDate(date, closeDate, sizeof date);
  std::string fileText(fileNumber);
  for (char& c : fileText)
    if (c == '\t' || c == '\r' || c == '\n' || c == '\x0B') c = ' ';

  TPXRecord& property = *records.Property;
  // The property's street, city and state are joined by single spaces, and the ZIP code by two.
  const std::string address = Text(property, property_field::kPSTREET, 36) + " " +
                              Text(property, property_field::kPCITY, 18) + " " +
                              Text(property, property_field::kPSTATE, 4) + "  " +
                              Text(property, property_field::kPZIP, 11);
  const std::vector<std::string> fields = {
      last,
      first,
      Text(*records.Agent, sagent_field::kS1TAXID, 15),
      Text(seller, seller_field::kS1STREET, 36),
      Text(seller, seller_field::kS1CITY, 18),
      Text(seller, seller_field::kS1STATE, 4),
      Text(seller, seller_field::kS1ZIP, 13),
      fileText,
      date,
      Amount(Money(*records.Summary, summary1_field::kA101)),
      address,
      Amount(Money(*records.Summary, summary1_field::kA106) +
             Money(*records.Summary, summary1_field::kA107)),
  };
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) line += '\t';
    line += fields[i];
  }
  return line + "\r\n";
}
