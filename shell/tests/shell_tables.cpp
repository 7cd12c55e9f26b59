/*
** The shell tests' tables, made fresh in each test's root.
*/
#include "shell_tables.h"

#include "tableaccess/tests/support/test_tables.h"
#include "tableaccess/engine_session.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_record.h"
#include "tableaccess/px_table.h"

#include <cstdio>

// Base set-up runs first, then the shared tables are opened fresh under this test's root; the
// assertion needs an empty text back from the opening.
void ShellTablesTest::SetUp() {
  GuiTest::SetUp();
  ASSERT_EQ("", OpenFreshSharedTables(Root().c_str()));
  OpenSharedRecords();
  // The current file number is cleared so no test starts with one left by another, and the test
  // starts with no box shown.
  gFileNumber[0] = '\0';
  ASSERT_TRUE(Boxes().Shown().empty());
}

// Undoes SetUp in reverse order: the tables are closed before the base tear-down runs.
void ShellTablesTest::TearDown() {
  CloseSharedTables();
  GuiTest::TearDown();
}

// Field 1 holds the file number; each pair then writes its text into its own field number. The
// test fails if the post is refused.
void ShellTablesTest::PutFile(int table, const std::string& number,
                              const std::vector<std::pair<int, std::string>>& texts) {
  TPXRecord record(gTables[table], true);
  record.Clear();
  record.SetString(1, number.c_str());
  for (const auto& [field, text] : texts) record.SetString(field, text.c_str());
  ASSERT_TRUE(record.Post());
}

// Only field 1 is set before the seek, so the lookup is by file number alone.
bool ShellTablesTest::HasRecord(int table, const std::string& number) {
  TPXRecord record(gTables[table], true);
  record.SetString(1, number.c_str());
  return record.Seek(0, 0);
}

// Walks the table from its first record with Next and reads field 1 of each; an empty table gives
// an empty list.
std::vector<std::string> ShellTablesTest::NumbersOf(int table) {
  std::vector<std::string> numbers;
  TPXRecord record(gTables[table], true);
  if (!record.First()) return numbers;
  do {
    char number[32] = "";
    record.Read(0);
    record.GetString(1, number, sizeof number);
    numbers.push_back(number);
  } while (record.Next());
  return numbers;
}
