/*
** The engine session: start and end, the private directory, databases and their working
** directories, and how table names become host paths.
*/
#include "platform/engine/engine_internal.h"
#include "platform/engine/engine_locks.h"

#include "platform/kernel/paths.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <set>
#include <sys/stat.h>

// Each open database handle points to one of these; directory holds the working directory exactly
// as the caller set it (a Windows or host path), or is empty when none was set.
struct EngineDatabase__ {
  std::string directory;
};

namespace zarne::engine {
namespace {

// Owner: platform/engine.
bool gActive = false;
// Kept as given by EngineSetPrivateDir and never cleared by EngineExit; it is mapped and created
// only when PrivateHostDirectory is asked.
std::string gPrivateDir;
// Every handle EngineOpenDatabase hands out and not yet closed; membership is what makes a handle
// valid, so it is checked before any handle is dereferenced.
std::set<EngineDatabase> gDatabases;

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

/* The kernel's current directory (a Windows path), where bare names resolve by default. */
std::string WorkingDirectory() {
  char buffer[MAX_PATH + 1];
  DWORD length = GetCurrentDirectory(sizeof buffer, buffer);
  // A length of zero (failure) or one not below the buffer size (the path did not fit) falls back
  // to ".".
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : ".";
}

}  // namespace

std::string MapToHostPath(const std::string& path) { return HostPathFromWindowsPath(path.c_str()); }

std::string TableHostPath(const std::string& directory, const std::string& name,
                          const char* extension) {
  // A backslash, slash or colon anywhere in the name means it carries its own directory or drive
  // and is used as is.
  bool hasDirectory = name.find_first_of("\\/:") != std::string::npos;
  std::string full = name;
  if (!hasDirectory) {
    std::string dir = directory.empty() ? WorkingDirectory() : directory;
    // A directory starting with '/' is a host path and is joined with '/', any other with '\'; a
    // trailing separator is not doubled.
    bool hostDir = !dir.empty() && dir[0] == '/';
    char sep = hostDir ? '/' : '\\';
    // For example directory "C:\ZARNE\", name "BUYER" and extension ".DB" give "C:\ZARNE\BUYER.DB"
    // before mapping.
    full = dir + (dir.back() == sep ? "" : std::string(1, sep)) + name;
  }
  size_t lastSep = full.find_last_of("\\/");
  size_t dot = full.find_last_of('.');
  // A dot before the last separator belongs to a directory, so "C:\Z.1\BUYER" still gets the
  // extension while "BUYER.TMP" keeps its own.
  if (dot == std::string::npos || (lastSep != std::string::npos && dot < lastSep)) {
    full += extension;
  }
  return MapToHostPath(full);
}

// Only '/' counts as a separator because the path is already a host path; extension includes its
// dot, and "/d.x/BUYER" gets it appended rather than cut at "d".
std::string WithExtension(const std::string& hostPath, const char* extension) {
  size_t slash = hostPath.find_last_of('/');
  size_t dot = hostPath.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return hostPath + extension;
  }
  return hostPath.substr(0, dot) + extension;
}

std::string ShownTableName(const std::string& directory, const std::string& name) {
  // Unlike TableHostPath, an empty directory does not fall back to the working directory: the bare
  // name is shown.
  if (name.find_first_of("\\/:") != std::string::npos || directory.empty()) return name;
  char sep = directory[0] == '/' ? '/' : '\\';
  return directory + (directory.back() == sep ? "" : std::string(1, sep)) + name;
}

std::string BareName(const std::string& path) {
  // The colon also ends a directory, so "C:buyer.db" gives "BUYER".
  size_t slash = path.find_last_of("\\/:");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  // The cast to unsigned char keeps std::toupper defined for bytes above 127.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

std::string PrivateHostDirectory() {
  std::string dir = gPrivateDir.empty() ? std::string("/tmp") : MapToHostPath(gPrivateDir);
  // An empty string reports that the directory could neither be found nor made.
  return MakeHostDirectories(dir) ? dir : std::string();
}

std::string AnswerHostDirectory() {
  std::string dir = PrivateHostDirectory();
  // Without a private directory of its own the engine uses /tmp, which is everybody's.
  if (dir.empty() || gPrivateDir.empty()) return dir;
  dir += "/.answers";
  return MakeHostDirectories(dir) ? dir : std::string();
}

// Only the pointer value is compared, so a closed or foreign handle is refused without being read.
bool IsOpenDatabase(EngineDatabase database) { return gDatabases.count(database) != 0; }

std::string DatabaseDirectory(EngineDatabase database) {
  // The working directory is fetched anew on each call, so a bare name follows later changes of
  // the kernel's current directory.
  if (!IsOpenDatabase(database) || database->directory.empty()) return WorkingDirectory();
  return database->directory;
}

}  // namespace zarne::engine

using namespace zarne::engine;

EngineResult EngineInit(WORD version, const void* environment) {
  if (EngineResult planned = PlannedFailureOf("EngineInit")) return planned;
  // Memory statistics cost a global mutex on every allocation; the engine reads none.
  // (Refused harmlessly when SQLite was already started.)
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  // EngineExit, EngineSetPrivateDir and EngineOpenDatabase refuse to work until this is set; a
  // second EngineInit simply sets it again.
  gActive = true;
  return ENGINE_OK;
}

EngineResult EngineExit() {
  if (EngineResult planned = PlannedFailureOf("EngineExit")) return planned;
  if (!gActive) return Fail(ENGINE_ERR_NOTINITIALIZED);
  // Cursors and table locks are let go before any database handle is freed below.
  CloseAllCursors();
  ReleaseAllTableLocks();
  for (EngineDatabase database : gDatabases) delete database;
  gDatabases.clear();
  // The private directory stays set, so a later EngineInit reuses it.
  gActive = false;
  return ENGINE_OK;
}

EngineResult EngineSetPrivateDir(const char* directory) {
  if (EngineResult planned = PlannedFailureOf("EngineSetPrivateDir")) return planned;
  if (!gActive) return Fail(ENGINE_ERR_NOTINITIALIZED);
  if (!directory || !*directory) return Fail(ENGINE_ERR_INVALIDPARAM, {"Private directory"});
  // Stored unchecked; it is mapped and created only when a private or answer directory is asked
  // for.
  gPrivateDir = directory;
  return ENGINE_OK;
}

EngineResult EngineOpenDatabase(const char* name, const char* type, DWORD openMode, DWORD shareMode,
                                const char* password, WORD optionCount, const void* optionDescs,
                                const void* optionData, EngineDatabase* database) {
  if (EngineResult planned = PlannedFailureOf("EngineOpenDatabase")) return planned;
  if (!database) return Fail(ENGINE_ERR_INVALIDPARAM, {"EngineOpenDatabase: no result"});
  *database = nullptr;
  if (!gActive) return Fail(ENGINE_ERR_NOTINITIALIZED);
  // Only a null or empty name, the standard database, can be opened.
  if (name && *name) {
    return Fail(ENGINE_ERR_NOTSUPPORTED,
                {"Only the standard database is available", std::string("Database ") + name});
  }
  // A new handle has an empty directory and so resolves bare names in the working directory.
  EngineDatabase opened = new EngineDatabase__;
  gDatabases.insert(opened);
  *database = opened;
  return ENGINE_OK;
}

EngineResult EngineCloseDatabase(EngineDatabase* database) {
  if (EngineResult planned = PlannedFailureOf("EngineCloseDatabase")) return planned;
  // A second close of the same handle is refused here because the handle left the set on the
  // first.
  if (!database || !IsOpenDatabase(*database)) return Fail(ENGINE_ERR_INVALIDHANDLE);
  gDatabases.erase(*database);
  delete *database;
  *database = nullptr;
  return ENGINE_OK;
}

EngineResult EngineGetDirectory(EngineDatabase database, BOOL defaultDir, char* buffer) {
  if (!IsOpenDatabase(database)) return Fail(ENGINE_ERR_INVALIDHANDLE);
  if (!buffer) return Fail(ENGINE_ERR_INVALIDPARAM, {"EngineGetDirectory: no buffer"});
  std::string dir = defaultDir ? WorkingDirectory() : DatabaseDirectory(database);
  // The buffer must hold 264 bytes; a longer directory is cut to its first 263 characters.
  size_t n = std::min<size_t>(dir.size(), 263);
  std::memcpy(buffer, dir.data(), n);
  buffer[n] = '\0';
  return ENGINE_OK;
}

EngineResult EngineSetDirectory(EngineDatabase database, const char* directory) {
  if (EngineResult planned = PlannedFailureOf("EngineSetDirectory")) return planned;
  if (!IsOpenDatabase(database)) return Fail(ENGINE_ERR_INVALIDHANDLE);
  // A null directory returns the database to the working directory.
  if (!directory) {
    database->directory.clear();
    return ENGINE_OK;
  }
  if (std::strlen(directory) > 260) {
    return Fail(ENGINE_ERR_INVALIDPARAM, {"Directory name too long"});
  }
  std::string host = MapToHostPath(directory);
  if (!IsDirectory(host)) {
    return Fail(ENGINE_ERR_DIRNOTFOUND,
                {std::string("Directory ") + directory, "It does not exist"});
  }
  // Kept as the caller wrote it, not as its host path, so messages built by ShownTableName show
  // the caller's spelling; the directory is checked only now, not again when tables are opened.
  database->directory = directory;
  return ENGINE_OK;
}

// There is no background work; the call always succeeds and records nothing.
EngineResult EngineDoIdleWork() { return ENGINE_OK; }
