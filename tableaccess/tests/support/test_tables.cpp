/*
** Making, opening and closing the tests' shared tables.
*/
#include "tableaccess/tests/support/test_tables.h"

#include "catalogue/tabgen32.h"
#include "tableaccess/engine_session.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_record.h"
#include "tableaccess/px_table.h"

#include <cstdio>

namespace {}  // namespace

// Each table is made and then opened before the next one; the first that cannot be made or opened
// ends the loop, and the tables opened before it stay in gTables.
std::string OpenFreshSharedTables(const char* directory, const char* privateDirectory) {
  PXInit();
  if (privateDirectory != nullptr) PXSetPrivateDir(privateDirectory);
  PXOpenDatabase();
  PXSetDirectory(directory);
  // snprintf cuts a directory too long for gDatabaseDir and still ends it inside the buffer.
  std::snprintf(gDatabaseDir, sizeof gDatabaseDir, "%s", directory);
  for (int i = 0; i < kSharedTableCount; ++i) {
    // Only an answer of 1 counts as made; any other value stops set-up with the table's name.
    if (_CreateZarneTable(gDatabase, kSharedTableNames[i], directory) != 1)
      return std::string("could not make ") + kSharedTableNames[i];
    gTables[i] = new TPXTable(kSharedTableNames[i], 0);
    if (!gTables[i]->IsOpen()) return std::string("could not open ") + kSharedTableNames[i];
  }
  return "";
}

void OpenSharedRecords() {
  // Both records need the tables already open in gTables, so this must follow a successful
  // OpenFreshSharedTables.
  gAccountRecord = new TPXRecord(gTables[kAccountTable], false);
  gBankRecord = new TPXRecord(gTables[kBankTable], false);
}

void CloseSharedTables() {
  delete gAccountRecord;
  delete gBankRecord;
  // The pointers are cleared after deleting, so a second call deletes nothing twice.
  gAccountRecord = gBankRecord = nullptr;
  for (TPXTable*& table : gTables) {
    delete table;
    table = nullptr;
  }
  // PXExit comes last, after every record and table of the session is gone.
  PXExit();
}
