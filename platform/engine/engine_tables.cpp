/*
** Table-level operations: opening a table as a cursor, cloning and closing cursors, what a
** cursor reports about its table, creating a table, and whole-table locks.
*/
#include "platform/engine/engine_cursor.h"
#include "platform/engine/engine_locks.h"
#include "platform/engine/engine_record.h"
#include "platform/engine/engine_pagecheck.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarne::engine {
namespace {

// Turns a null C string into an empty one, so a caller's optional text can be appended to a
// std::string without a null check.
std::string Text(const char* text) { return text ? text : ""; }

// Copies at most size - 1 bytes and always ends with a terminator, so a longer text is cut: a
// 30-character name in a 26-byte field keeps its first 25. The size must be at least 1.
void CopyText(char* target, size_t size, const std::string& text) {
  size_t n = std::min(text.size(), size - 1);
  std::memcpy(target, text.data(), n);
  target[n] = '\0';
}

// Zeroes the whole descriptor first, so every key-field slot past keyFieldCount reads 0.
void FillIndexDesc(const TableSchema& schema, const IndexInfo& index, EngineIndexDesc* desc) {
  std::memset(desc, 0, sizeof *desc);
  CopyText(desc->name, sizeof desc->name, index.name);
  desc->indexId = WORD(index.id);
  desc->primary = index.primary;
  desc->unique = index.unique;
  desc->maintained = 1;
  desc->keyFieldCount = WORD(index.keyFields.size());
  int keyLength = 0;
  for (size_t i = 0; i < index.keyFields.size(); ++i) {
    desc->keyFields[i] = WORD(index.keyFields[i]);
    keyLength += schema.Field(index.keyFields[i]).length;
  }
  // The index's own key length when it has one; otherwise the sum of its key fields' lengths. For
  // example, key fields of length 4 and 20 give 24.
  desc->keyLength = WORD(index.keyLength ? index.keyLength : keyLength);
  desc->caseInsensitive = index.caseInsensitive;
  desc->blockSize = WORD(index.blockSize);
}

}  // namespace

EngineResult BuildTableFile(const std::string& hostPath, const TableSchema& schema, bool overwrite,
                            bool durable, const std::string& shown) {
  const std::string table = "Table " + (shown.empty() ? hostPath : shown);
  // Checked before the open-table check, so without overwrite an existing file is refused as
  // existing even when this program has it open.
  if (!overwrite && FileExists(hostPath)) return Fail(ENGINE_ERR_TABLEEXISTS, {table});
  if (TableFile::FindOpen(hostPath)) {
    return Fail(ENGINE_ERR_TABLELOCKED, {table, "The table is open in this program"});
  }
  // Another program with the table open would keep working on the replaced file, and one
  // holding the table lock is rebuilding it.
  std::shared_ptr<LockFile> locks;
  // A lock file can exist with no table file beside it, so its presence alone also calls for the
  // claim. Otherwise locks stays null and the release at the end is skipped.
  if ((overwrite && FileExists(hostPath)) || FileExists(WithExtension(hostPath, ".LCK"))) {
    if (EngineResult r = ClaimForReplacing(hostPath, &locks)) return r;
  }
  // Built beside the target and renamed over it, so a crash never leaves half a table.
  std::string temporary = hostPath + ".new" + std::to_string(::getpid());
  ::unlink(temporary.c_str());
  ::unlink((temporary + "-journal").c_str());
  sqlite3* db = nullptr;
  // The temporary name carries the process id, so two programs building the same table never share
  // a file. Any leftover of that name and its journal was removed just before, so the build always
  // starts from an empty file.
  int rc = OpenConnection(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db);
  // Without durability there is no journal and no sync. A crash then loses only the temporary
  // file, because the rename has not yet happened.
  if (rc == SQLITE_OK && !durable) {
    rc = sqlite3_exec(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=OFF", nullptr, nullptr,
                      nullptr);
  }
  // Every page keeps room for its check value, by which a salvage knows a damaged page.
  if (rc == SQLITE_OK) SetPageCheckReserve(db);
  // The schema is written in one transaction, so the file either holds all of it or none.
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = WriteSchema(db, schema);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  EngineResult result = ENGINE_OK;
  if (rc != SQLITE_OK) {
    result = Fail(CodeForSqlite(rc), {table, OfficeWords(rc)});
    // Creating the temporary file fails as "not found" only when its directory is missing, so the
    // error is reported as a missing directory.
    if (result == ENGINE_ERR_TABLENOTFOUND) {
      result = Fail(ENGINE_ERR_DIRNOTFOUND, {table, "The directory does not exist"});
    }
  }
  // Closed before the rename on every path, so all the connection's writes are in the file when it
  // takes the table's name. Closing a null connection does nothing.
  sqlite3_close_v2(db);
  if (result == ENGINE_OK) {
    // A journal left by an earlier table of this name must not touch the new one.
    ::unlink((hostPath + "-journal").c_str());
    // The rename replaces an existing table in one step. Syncing the directory afterwards makes
    // the new name itself survive a crash.
    if (::rename(temporary.c_str(), hostPath.c_str()) != 0) {
      result = Fail(ENGINE_ERR_FILEIO, {table, std::strerror(errno)});
    } else if (durable) {
      SyncDirectoryOf(hostPath);
    }
  }
  ::unlink(temporary.c_str());
  ::unlink((temporary + "-journal").c_str());
  // Runs on success and failure alike, once the temporary files are gone.
  if (locks) locks->ReleaseUnused();
  return result;
}

}  // namespace zarne::engine

using namespace zarne::engine;

EngineResult EngineOpenTable(EngineDatabase database, const char* name, const char* driver,
                             const char* indexName, const char* indexTagName, WORD indexId,
                             DWORD openMode, DWORD shareMode, DWORD translateMode,
                             BOOL uniDirectional, const void* params, EngineCursor* cursor) {
  // A failure planned by a test answers before any argument is checked.
  if (EngineResult planned = PlannedFailureOf("EngineOpenTable")) return planned;
  if (!cursor) return Fail(ENGINE_ERR_INVALIDPARAM, {"EngineOpenTable: no result"});
  *cursor = nullptr;
  if (!IsOpenDatabase(database)) return Fail(ENGINE_ERR_INVALIDHANDLE, {"Database"});
  if (!name || !*name) return Fail(ENGINE_ERR_INVALIDPARAM, {"No table name"});
  std::string path = TableHostPath(DatabaseDirectory(database), name, ".DB");
  std::shared_ptr<TableFile> file;
  // Every cursor on the same path shares one TableFile, with its connection, schema and locks.
  if (EngineResult r = TableFile::Open(path, &file)) return r;

  const TableSchema& schema = file->schema();
  const IndexInfo* index = nullptr;
  if (indexName && *indexName) {
    // Names are matched without regard to case. The loop does not stop at a match, so with two
    // indexes of equal name the last one is taken.
    for (const IndexInfo& candidate : schema.indexes) {
      if (strcasecmp(candidate.name.c_str(), indexName) == 0) index = &candidate;
    }
    if (!index) return Fail(ENGINE_ERR_NOSUCHINDEX, {"Table " + path, "Index " + Text(indexName)});
  } else {
    index = schema.IndexById(indexId);
    // Id 0 on a table with no primary index is not an error: the cursor then has a null index and
    // follows the file's own order.
    if (!index && !(indexId == 0 && !schema.Primary())) {
      return Fail(ENGINE_ERR_NOSUCHINDEX, {"Table " + path, "Index id " + std::to_string(indexId)});
    }
  }
  bool exclusive = shareMode == ENGINE_SHARE_EXCLUSIVE;
  // The lock is taken only when the table is not locked yet. Otherwise exclusive turns false, so
  // only the cursor that took the lock is marked as holding it.
  if (exclusive && !file->locks().TableLocked()) {
    if (EngineResult r = file->locks().LockTable()) return Fail(r, {"Table " + path});
  } else {
    exclusive = false;
  }
  EngineCursor opened = NewCursor(file, index);
  opened->readOnly = openMode == ENGINE_OPEN_READONLY;
  opened->holdsTableLock = exclusive;
  *cursor = opened;
  return ENGINE_OK;
}

EngineResult EngineCloseCursor(EngineCursor* cursor) {
  if (!cursor) return Fail(ENGINE_ERR_INVALIDPARAM, {"EngineCloseCursor: no handle"});
  // An invalid handle is refused before anything else and is left as it was, not set to null.
  if (EngineResult r = CheckCursor(*cursor)) return r;
  CloseCursor(*cursor);
  *cursor = nullptr;
  return ENGINE_OK;
}

EngineResult EngineCloneCursor(EngineCursor cursor, BOOL readOnly, BOOL uniDirectional,
                               EngineCursor* clone) {
  if (!clone) return Fail(ENGINE_ERR_INVALIDPARAM, {"EngineCloneCursor: no result"});
  *clone = nullptr;
  if (EngineResult r = CheckCursor(cursor)) return r;
  // The clone shares the file and index and copies the source's position and key. holdsTableLock
  // is not copied, and keyLayout starts at 0.
  EngineCursor copy = NewCursor(cursor->file, cursor->index);
  // A clone of a read-only cursor is always read-only, whatever the caller asks for.
  copy->readOnly = cursor->readOnly || readOnly;
  copy->where = cursor->where;
  copy->key = cursor->key;
  copy->keyRowid = cursor->keyRowid;
  copy->crackPrefix = cursor->crackPrefix;
  copy->crackInclusive = cursor->crackInclusive;
  copy->keyStamp = cursor->keyStamp;
  copy->keyPartial = cursor->keyPartial;
  copy->keyLayout = 0;
  *clone = copy;
  return ENGINE_OK;
}

EngineResult EngineGetCursorProps(EngineCursor cursor, EngineCursorProps* props) {
  if (EngineResult r = CheckCursor(cursor)) return r;
  // Props are checked after the cursor, so the failure can name the cursor's table.
  if (!props) return Fail(ENGINE_ERR_INVALIDPARAM, {TableContext(cursor)});
  const TableSchema& schema = cursor->file->schema();
  std::memset(props, 0, sizeof *props);
  CopyText(props->name, sizeof props->name, cursor->file->name());
  props->fieldCount = WORD(schema.FieldCount());
  props->recordSize = WORD(schema.recordSize);
  props->indexCount = WORD(schema.indexes.size());
  // With no index, the index id, key field count and key size stay 0. The key size here is always
  // the sum of the key fields' lengths, even where an index states its own key length.
  if (cursor->index) {
    props->indexId = WORD(cursor->index->id);
    props->keyFieldCount = WORD(cursor->index->keyFields.size());
    int keySize = 0;
    for (int number : cursor->index->keyFields) keySize += schema.Field(number).length;
    props->keySize = WORD(keySize);
  }
  return ENGINE_OK;
}

EngineResult EngineGetFieldDescs(EngineCursor cursor, EngineFieldDesc* descs) {
  if (EngineResult r = CheckCursor(cursor)) return r;
  if (!descs) return Fail(ENGINE_ERR_INVALIDPARAM, {TableContext(cursor)});
  for (const FieldInfo& field : cursor->file->schema().fields) {
    // Field numbers start at 1, so field n fills descs[n - 1]. The caller's array must hold one
    // entry per field.
    EngineFieldDesc& desc = descs[field.number - 1];
    std::memset(&desc, 0, sizeof desc);
    desc.fieldNumber = WORD(field.number);
    CopyText(desc.name, sizeof desc.name, field.name);
    desc.type = WORD(field.type);
    desc.subtype = WORD(field.subtype);
    desc.units1 = SHORT(field.units1);
    desc.units2 = SHORT(field.units2);
    desc.offset = WORD(field.offset);
    desc.length = WORD(field.length);
    desc.nullOffset = WORD(field.nullOffset);
  }
  return ENGINE_OK;
}

EngineResult EngineGetIndexForField(EngineCursor cursor, WORD field, BOOL producing,
                                    EngineIndexDesc* desc) {
  if (EngineResult r = CheckCursor(cursor)) return r;
  if (!desc) return Fail(ENGINE_ERR_INVALIDPARAM, {TableContext(cursor)});
  const TableSchema& schema = cursor->file->schema();
  // Field numbers run from 1 to FieldCount. The check comes before the loop, which looks the field
  // up by that number.
  if (field < 1 || field > schema.FieldCount()) {
    return Fail(ENGINE_ERR_FLDOUTOFRANGE, {TableContext(cursor), "Field " + std::to_string(field)});
  }
  for (const IndexInfo& index : schema.indexes) {
    // Only an index whose first key field is this field counts. The first such index in the schema
    // is described.
    if (index.keyFields.front() == field) {
      FillIndexDesc(schema, index, desc);
      return ENGINE_OK;
    }
  }
  return Fail(ENGINE_ERR_NOSUCHINDEX,
              {TableContext(cursor), "No index on field " + schema.Field(field).name});
}

EngineResult EngineCreateTable(EngineDatabase database, BOOL overwrite,
                               const EngineTableCreateDesc* desc) {
  if (EngineResult planned = PlannedFailureOf("EngineCreateTable")) return planned;
  if (!IsOpenDatabase(database)) return Fail(ENGINE_ERR_INVALIDHANDLE, {"Database"});
  if (!desc) return Fail(ENGINE_ERR_INVALIDPARAM, {"No table descriptor"});
  // strnlen stops at the end of the name array, because a name that fills the array has no
  // terminator.
  std::string name(desc->name, strnlen(desc->name, sizeof desc->name));
  if (name.empty()) return Fail(ENGINE_ERR_INVALIDPARAM, {"No table name"});
  std::string path = TableHostPath(DatabaseDirectory(database), name, ".DB");
  // Messages name the table as shown to the user, while the file is built at the host path.
  const std::string shown = ShownTableName(DatabaseDirectory(database), name);
  TableSchema schema;
  std::string problem;
  if (EngineResult r = SchemaFromDesc(*desc, &schema, &problem)) {
    return Fail(r, {"Table " + shown, problem});
  }
  return BuildTableFile(path, schema, overwrite != 0, true, shown);
}

EngineResult EngineAcquireTableLock(EngineDatabase database, const char* name, const char* driver) {
  if (EngineResult planned = PlannedFailureOf("EngineAcquireTableLock")) return planned;
  if (!IsOpenDatabase(database)) return Fail(ENGINE_ERR_INVALIDHANDLE, {"Database"});
  if (!name || !*name) return Fail(ENGINE_ERR_INVALIDPARAM, {"No table name"});
  std::string path = TableHostPath(DatabaseDirectory(database), name, ".DB");
  const std::string table = "Table " + ShownTableName(DatabaseDirectory(database), name);
  std::shared_ptr<LockFile> locks;
  // Gets the lock file object for the table's .LCK path. A table file need not exist or be open
  // for this.
  if (EngineResult r = LockFile::Get(WithExtension(path, ".LCK"), &locks)) return r;
  // Besides other programs' record locks, the lock keeps out every other program that
  // would open, replace or rebuild the table while its holder works on the file.
  if (EngineResult r = locks->LockTable(true)) return FailNamed(r, table);
  // The lock lives until released, with or without an open table.
  HoldTableLock(locks);
  return ENGINE_OK;
}

EngineResult EngineReleaseTableLock(EngineDatabase database, const char* name, const char* driver) {
  if (EngineResult planned = PlannedFailureOf("EngineReleaseTableLock")) return planned;
  if (!IsOpenDatabase(database)) return Fail(ENGINE_ERR_INVALIDHANDLE, {"Database"});
  if (!name || !*name) return Fail(ENGINE_ERR_INVALIDPARAM, {"No table name"});
  std::string path = TableHostPath(DatabaseDirectory(database), name, ".DB");
  const std::string table = "Table " + ShownTableName(DatabaseDirectory(database), name);
  // Finds only a lock taken by EngineAcquireTableLock; a cursor's exclusive lock is not found
  // here.
  std::shared_ptr<LockFile> locks = HeldTableLock(WithExtension(path, ".LCK"));
  if (!locks) return Fail(ENGINE_ERR_NOTLOCKED, {table});
  EngineResult result = locks->UnlockTable();
  // Dropped even when unlocking fails, so a second release of the same table answers that it is
  // not locked.
  DropTableLock(locks);
  return result == ENGINE_OK ? ENGINE_OK : Fail(result, {table});
}
