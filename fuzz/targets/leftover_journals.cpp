/*
** Fuzz target: what a killed program, or any other, left beside a table file in the shared
** directory, read when the table is next opened: the input's first byte splits the rest into
** the table's journal and a super-journal named after the table. Whatever they hold, the
** open answers, without a fault (the table is put back as it was made before each input).
*/
#include "fuzz/fuzz_engine.h"
#include "fuzz/fuzz_support.h"
#include "platform/engine/engine.h"
#include "platform/engine/tests/engine_test_support.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

EngineDatabase gDatabase = nullptr;
std::string gDirectory;
std::string gPristine;  // the table's file as made

std::string PathOf(const char* name) { return gDirectory + "/" + name; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gDirectory = FuzzScratchDirectory();
  gDatabase = FuzzOpenEngineDatabase(gDirectory);
  enginetest::TableShape buyer = enginetest::FileShape("BUYER");
  FuzzRequire(EngineCreateTable(gDatabase, 0, buyer.Desc()) == ENGINE_OK, "BUYER is made");
  std::ifstream made(PathOf("BUYER.DB"), std::ios::binary);
  gPristine.assign(std::istreambuf_iterator<char>(made), std::istreambuf_iterator<char>());
  FuzzRequire(!gPristine.empty(), "BUYER's file is read");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t split = size > 1 ? data[0] % size : 0;
  const uint8_t* rest = data + 1;
  const size_t restSize = size - 1;
  const size_t journalSize = split < restSize ? split : restSize;
  FuzzWriteFile(PathOf("BUYER.DB"), reinterpret_cast<const uint8_t*>(gPristine.data()),
                gPristine.size());
  FuzzWriteFile(PathOf("BUYER.DB-journal"), rest, journalSize);
  const std::string super = PathOf("BUYER.DB-mj0123456789ABCDEF");
  FuzzWriteFile(super, rest + journalSize, restSize - journalSize);
  EngineCursor cursor = nullptr;
  if (EngineOpenTable(gDatabase, "BUYER", "PARADOX", nullptr, nullptr, 0, 0, 0, 2, 0, nullptr,
                      &cursor) == ENGINE_OK) {
    EngineGetNextRecord(cursor, 0, nullptr, nullptr);
    EngineCloseCursor(&cursor);
  }
  std::error_code ignored;
  std::filesystem::remove(PathOf("BUYER.DB-journal"), ignored);
  std::filesystem::remove(super, ignored);
  return 0;
}
