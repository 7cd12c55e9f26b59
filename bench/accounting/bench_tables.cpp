/*
** The accounting benchmarks' tables, timer and memory figure.
*/
#include "bench/accounting/bench_tables.h"

#include "accounting/bank_lists.h"
#include "tableaccess/px_globals.h"
#include "tableaccess/px_record.h"
#include "tableaccess/tests/support/test_tables.h"
#include "tableaccess/value_forms.h"
#include "bench/bench_write.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

// Each root is named after the bench and this process's id, so two runs at once never share one;
// name "x" in process 4321 gives /dev/shm/zarne-x-4321.
BenchRoot::BenchRoot(const std::string& name)
    : path_("/dev/shm/zarne-" + name + "-" + std::to_string(getpid())) {
  // Any tree left at that path is removed first, and then ZARNE_ROOT is set to the path, replacing
  // any value already in the environment (last argument 1).
  std::filesystem::remove_all(path_);
  setenv("ZARNE_ROOT", path_.c_str(), 1);
}

BenchRoot::~BenchRoot() {
  // The error_code overload reports failure through the code instead of throwing, so the
  // destructor cannot throw while removing the tree.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void OpenBenchTables() {
  MakeDirectoryPath(kBenchDataDir);
  MakeDirectoryPath("C:\\ZARNE\\PRIVATE");
  const std::string failed = OpenFreshSharedTables(kBenchDataDir, "C:\\ZARNE\\PRIVATE");
  if (!failed.empty()) {
    std::fprintf(stderr, "%s\n", failed.c_str());
    std::exit(1);
  }
  OpenSharedRecords();
  // Twenty bank rows are inserted, keys 0 to 19, each named "Trust account" plus its key, before
  // LoadBankLists is called.
  for (SHORT key = 0; key < 20; ++key) {
    gBankRecord->Clear();
    gBankRecord->SetShort(1, key);
    gBankRecord->SetString(2, ("Trust account " + std::to_string(key)).c_str());
    MustWrite(gBankRecord->Insert());
  }
  LoadBankLists();
}

void CloseBenchTables() { CloseSharedTables(); }

// steady_clock is not moved by changes to the wall clock, so the result is the elapsed time of
// work alone.
double Seconds(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// ru_maxrss is the peak resident size of this process so far, which Linux reports in kilobytes.
long PeakMemoryKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}
