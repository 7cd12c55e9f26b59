/*
** The engine as the table-reading fuzz targets start it: its private directory under the
** scratch directory and one database whose working directory is the scratch directory.
*/
#ifndef ZARNE_FUZZ_FUZZ_ENGINE_H
#define ZARNE_FUZZ_FUZZ_ENGINE_H

#include "fuzz/fuzz_support.h"
#include "platform/engine/engine.h"

#include <string>

/* Starts the engine once and answers a database working in directory. */
inline EngineDatabase FuzzOpenEngineDatabase(const std::string& directory) {
  EngineDatabase database = nullptr;
  FuzzRequire(EngineInit(ENGINE_VERSION, nullptr) == ENGINE_OK, "the engine starts");
  FuzzRequire(EngineSetPrivateDir((directory + "/private").c_str()) == ENGINE_OK,
              "the private directory is set");
  FuzzRequire(EngineOpenDatabase(nullptr, nullptr, 0, 0, nullptr, 0, nullptr, nullptr, &database) ==
                  ENGINE_OK,
              "the database opens");
  FuzzRequire(EngineSetDirectory(database, directory.c_str()) == ENGINE_OK,
              "the database directory is set");
  return database;
}

#endif
