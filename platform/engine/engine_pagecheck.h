/*
** Page check values. A table file keeps the last 8 bytes of every page for a check value
** over the rest of the page and its page number. A file layer stacked on SQLite's own
** writes them whenever a page of such a file is written, whoever writes it; nothing checks
** them in ordinary reading. The salvage of a damaged file takes a page whose check holds as
** exactly what was written; a page whose check fails (damaged, or written by another SQLite
** program, which leaves the bytes as they were) is read by its shape instead.
*/
#ifndef ZARNE_PLATFORM_ENGINE_ENGINE_PAGECHECK_H
#define ZARNE_PLATFORM_ENGINE_ENGINE_PAGECHECK_H

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace zarne::engine {

/* Bytes kept at the end of each page of a table file for its check value. */
constexpr int kPageCheckBytes = 8;

/* Makes the checking file layer SQLite's default, once for the process. */
void InstallPageChecks();

/* Gives the new file of the connection room for a check value on every page, and tells the
   checking layer at once, before SQLite writes any page of it. */
void SetPageCheckReserve(sqlite3* db);

/* True when the page (pageSize bytes, number counted from 1) holds its check value. */
bool PageCheckHolds(const unsigned char* page, int pageSize, uint32_t pageNumber);

/* Test seam: writes to files whose name contains nameHas fail as on a full disk once
   `bytes` more have been written to them; an empty nameHas ends it. */
void SimulateFullDisk(const std::string& nameHas, long long bytes);

}  // namespace zarne::engine

#endif
