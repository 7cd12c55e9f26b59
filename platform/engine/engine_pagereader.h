/*
** Reading the records of a table file straight from its pages, without SQLite, for the
** salvage of a damaged file. The record tree is walked from its root. A page whose check
** value holds is exactly what was written; any other page (damaged, or written by another
** SQLite program) is read by its shape, each cell judged by itself, so damage costs only
** the cells it touched. When the tree above the leaves is lost or changed (the header page,
** the schema or an inner page of the records), every leaf page of the file that belongs to
** no other tree is read as well, so an intact leaf is never lost.
*/
#ifndef ZARNE_PLATFORM_ENGINE_ENGINE_PAGEREADER_H
#define ZARNE_PLATFORM_ENGINE_ENGINE_PAGEREADER_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zarne::engine {

/* One stored value as the file holds it. */
struct PageValue {
  int kind = 5;  // SQLITE_INTEGER 1, SQLITE_FLOAT 2, SQLITE_TEXT 3, SQLITE_BLOB 4, SQLITE_NULL 5
  long long integer = 0;
  double real = 0;
  std::string bytes;  // text or blob
};

struct PageRow {
  long long rowid = 0;
  std::vector<PageValue> values;
};

/* What a reading of the file found. */
struct PageReading {
  bool fileRead = false;        // the file could be read at all
  bool structureFound = false;  // the schema read, the record tree's root known
  bool checked = false;         // the pages carry check values
  long long damagedPages = 0;   // pages of the records that did not read whole
  long long changedPages = 0;   // pages of the records read by their shape: check failed
  long long pagesUnread = 0;    // of them, pages not there or not pages of the records
  long long cellsLost = 0;      // cells of the records that did not decode (or repeat a row)
  bool treeChanged = false;     // an inner page of the records was read by its shape
  long long lostLeaves = 0;     // leaves no tree led to, read all the same
  long long recordsRead = 0;    // rows handed on
  long long indexEntries = -1;  // records the primary index holds, when it reads whole
  bool otherDamage = false;     // a page of no record (an index, the header) is damaged
  bool Damaged() const { return !structureFound || damagedPages > 0; }
};

/* Reads every intact record of the records table of the file at path, in row id order
   along the tree and then from lost leaves, handing each row (columns as stored, at most
   `columns`) to take; take answers false to stop. A row whose id was handed on already is
   not handed on again. */
bool ReadRecordPages(const std::string& path, int columns,
                     const std::function<bool(const PageRow&)>& take, PageReading* reading,
                     std::string* problem);

/* True when the file at path is whole and each of its pages holds its check value (a file
   without room for check values counts as intact: only SQLite can judge it). */
bool PagesIntact(const std::string& path);

}  // namespace zarne::engine

#endif
