/*
** Helpers of the tests that damage table files on purpose: raw SQLite on the file, the
** pages of the record tree found through dbstat, the marker texts that lie in a range of
** the file's bytes, and the bytes of a file.
*/
#ifndef ZARNE_PLATFORM_ENGINE_TESTS_ENGINE_SALVAGE_SUPPORT_H
#define ZARNE_PLATFORM_ENGINE_TESTS_ENGINE_SALVAGE_SUPPORT_H

#include "platform/engine/engine_pagecheck.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace enginetest {

inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline void RawExec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
}

struct PageInfo {
  int number;
  std::string tree;  // "records", an index name, or a descriptor table
  std::string kind;  // "leaf", "internal", "overflow"
};

/* Every page of a healthy file with the tree it belongs to, from SQLite's dbstat. */
inline std::vector<PageInfo> PagesOf(const std::string& path, int* pageSize) {
  std::vector<PageInfo> pages;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT pageno, name, pagetype FROM dbstat ORDER BY pageno", -1,
                               &stmt, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    pages.push_back({sqlite3_column_int(stmt, 0),
                     reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                     reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2))});
  }
  sqlite3_finalize(stmt);
  sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr);
  sqlite3_step(stmt);
  *pageSize = sqlite3_column_int(stmt, 0);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return pages;
}

/* The markers (texts beginning with prefix, of the given length) found in bytes. */
inline std::set<std::string> MarkersIn(const std::string& bytes, const std::string& prefix,
                                       size_t length) {
  std::set<std::string> found;
  for (size_t at = bytes.find(prefix); at != std::string::npos; at = bytes.find(prefix, at + 1)) {
    if (at + length <= bytes.size()) found.insert(bytes.substr(at, length));
  }
  return found;
}

/* The page numbers of the file whose check value does not hold ({0} for a file that keeps
   no room for one, or is cut inside a page). */
inline std::vector<int> PagesFailingCheck(const std::string& path) {
  const std::string bytes = FileBytes(path);
  std::vector<int> failing;
  if (bytes.size() < 100) return {0};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  int pageSize = data[16] << 8 | data[17];
  if (pageSize == 1) pageSize = 65536;
  if (data[20] != zarne::engine::kPageCheckBytes || bytes.size() % size_t(pageSize) != 0)
    return {0};
  for (size_t n = 1; n * size_t(pageSize) <= bytes.size(); ++n) {
    if (!zarne::engine::PageCheckHolds(data + (n - 1) * size_t(pageSize), pageSize, uint32_t(n)))
      failing.push_back(int(n));
  }
  return failing;
}

/* One cell of a leaf of records in a healthy file: its page, where its pointer and its
   bytes lie in the file, and the marker it holds. */
struct RecordCell {
  int page = 0;
  size_t pointer = 0;
  size_t begin = 0, end = 0;
  std::string marker;
};

/* A variable-length number of the file format at *at (up to nine bytes, the ninth whole),
   read by hand so that the tests do not lean on the reader they check; *at moves past it. */
inline unsigned long long FileVarint(const std::string& bytes, size_t* at) {
  unsigned long long value = 0;
  for (int n = 0; n < 9; ++n) {
    unsigned char b = static_cast<unsigned char>(bytes[(*at)++]);
    if (n == 8) return (value << 8) | b;
    value = (value << 7) | (b & 0x7F);
    if (!(b & 0x80)) break;
  }
  return value;
}

/* Every cell on the leaves of records of a healthy file, read by the file format's rules
   (a cell: its payload's size and its row id as variable-length numbers, then the payload;
   no record of these tests spills onto overflow pages). */
inline std::vector<RecordCell> RecordCellsOf(const std::string& bytes, int pageSize,
                                             const std::vector<PageInfo>& pages,
                                             const std::string& prefix, size_t markerLength) {
  auto byte = [&](size_t at) { return static_cast<unsigned char>(bytes[at]); };
  auto varint = [&](size_t* at) { return FileVarint(bytes, at); };
  std::vector<RecordCell> cells;
  for (const PageInfo& page : pages) {
    if (page.tree != "records" || page.kind != "leaf") continue;
    const size_t base = size_t(page.number - 1) * size_t(pageSize);
    const int count = byte(base + 3) << 8 | byte(base + 4);
    for (int i = 0; i < count; ++i) {
      RecordCell cell;
      cell.page = page.number;
      cell.pointer = base + 8 + 2 * size_t(i);
      cell.begin = base + size_t(byte(cell.pointer) << 8 | byte(cell.pointer + 1));
      size_t at = cell.begin;
      const unsigned long long payload = varint(&at);
      varint(&at);  // the row id
      cell.end = at + payload;
      std::set<std::string> markers =
          MarkersIn(bytes.substr(cell.begin, cell.end - cell.begin), prefix, markerLength);
      EXPECT_EQ(markers.size(), 1u) << "page " << page.number << " cell " << i;
      if (!markers.empty()) cell.marker = *markers.begin();
      cells.push_back(cell);
    }
  }
  return cells;
}

/* The cell is still whole in damaged: its bytes, its pointer and its page's header as they
   were, and its page all there. */
inline bool CellIntact(const std::string& damaged, const std::string& pristine,
                       const RecordCell& cell, int pageSize) {
  const size_t base = size_t(cell.page - 1) * size_t(pageSize);
  auto same = [&](size_t at, size_t length) {
    return damaged.compare(at, length, pristine, at, length) == 0;
  };
  return damaged.size() >= base + size_t(pageSize) && same(base, 8) && same(cell.pointer, 2) &&
         same(cell.begin, cell.end - cell.begin);
}

/* Overwrites one page with a pattern no page format accepts. */
inline void OverwritePage(const std::string& path, int page, int pageSize) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(std::streamoff(page - 1) * pageSize);
  std::string garbage(size_t(pageSize), '\xEE');
  file.write(garbage.data(), std::streamsize(garbage.size()));
}

}  // namespace enginetest

#endif
