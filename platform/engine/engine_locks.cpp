/*
** Open-file-description locks on the <NAME>.LCK side file of a table.
*/
#include "platform/engine/engine_locks.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zarne::engine {
namespace {

// Record bytes run from 1 to 2^40, so they never reach byte 0, the table byte, or the open marker
// at 2^41.
constexpr uint64_t kRecordSpace = 1ULL << 40;  // offsets a record lock may take
constexpr uint64_t kOpenMarker = 1ULL << 41;   // beyond every record lock

// Keeps one LockFile per lock path in this program, since OFD locks taken through two descriptions
// of one file conflict even within a process. Weak pointers let the file close once its last user
// lets go.
std::map<std::string, std::weak_ptr<LockFile>>& Registry() {
  static std::map<std::string, std::weak_ptr<LockFile>> registry;
  return registry;
}

// Keys whose hashes agree modulo 2^40 share one byte: a hash of 0 and a hash of 2^40 both give
// offset 1.
uint64_t RecordOffset(uint64_t keyHash) { return 1 + keyHash % kRecordSpace; }

// Strong references that keep a table-locked LockFile, and so its descriptor and locks, alive
// after every other reference is gone.
std::map<std::string, std::shared_ptr<LockFile>>& HeldTableLocks() {
  static std::map<std::string, std::shared_ptr<LockFile>> held;
  return held;
}

}  // namespace

// Retries take every millisecond. A marker held elsewhere for an open, or beside an exclusive byte
// 0 for a table lock, fails at once. A brief claim, or a marker just freed, is retried until
// kBusyTimeoutMs has passed, and the wait then fails as busy.
EngineResult WaitForMarker(const std::function<bool()>& take, const LockFile& locks,
                           const std::string& table) {
  auto started = std::chrono::steady_clock::now();
  for (;;) {
    if (take()) return ENGINE_OK;
    switch (locks.WhoHoldsMarker()) {
      case LockFile::MarkerHolder::kOpenElsewhere:
        return Fail(ENGINE_ERR_TABLELOCKED, {table, "The table is open in another program"});
      case LockFile::MarkerHolder::kTableLockElsewhere:
        return Fail(ENGINE_ERR_TABLELOCKED, {table, "Another program holds the table lock"});
      case LockFile::MarkerHolder::kBriefClaim:
      case LockFile::MarkerHolder::kNobody:
        break;  // a file being replaced just now, or a claim that has just ended
    }
    if (std::chrono::steady_clock::now() - started > std::chrono::milliseconds(kBusyTimeoutMs)) {
      return Fail(ENGINE_ERR_BUSY, {table, "Another program kept the table busy"});
    }
    ::usleep(1000);
  }
}

void HoldTableLock(const std::shared_ptr<LockFile>& locks) {
  HeldTableLocks()[locks->path()] = locks;
}

std::shared_ptr<LockFile> HeldTableLock(const std::string& lockPath) {
  auto found = HeldTableLocks().find(lockPath);
  return found == HeldTableLocks().end() ? nullptr : found->second;
}

void DropTableLock(const std::shared_ptr<LockFile>& locks) {
  HeldTableLocks().erase(locks->path());
}

// Empties the shared map before unlocking. Each LockFile whose last reference was here is
// destroyed, and its descriptor closed, when the local map goes.
void ReleaseAllTableLocks() {
  std::map<std::string, std::shared_ptr<LockFile>> held;
  held.swap(HeldTableLocks());
  for (auto& entry : held) entry.second->UnlockTable();
}

// An FNV-1a pass: each byte is xored in, then the hash is multiplied by the 64-bit FNV prime. With
// size 0 the seed comes back unchanged.
uint64_t HashKey(const void* bytes, size_t size, uint64_t seed) {
  uint64_t hash = seed;
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < size; ++i) {
    hash ^= p[i];
    hash *= 1099511628211ULL;
  }
  return hash;
}

EngineResult LockFile::Get(const std::string& lockPath, std::shared_ptr<LockFile>* out) {
  auto found = Registry().find(lockPath);
  if (found != Registry().end()) {
    if (auto existing = found->second.lock()) {
      *out = existing;
      return ENGINE_OK;
    }
  }
  // O_CREAT makes the side file on first use, so ENOENT here means the directory is missing.
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    return Fail(errno == ENOENT ? ENGINE_ERR_DIRNOTFOUND : ENGINE_ERR_FILEIO,
                {"Lock file " + lockPath, std::strerror(errno)});
  }
  std::shared_ptr<LockFile> file(new LockFile(lockPath, fd));
  Registry()[lockPath] = file;
  *out = file;
  return ENGINE_OK;
}

LockFile::~LockFile() {
  ::close(fd_);  // releases every lock of this description
  // Erases the entry only when it is expired, so an entry pointing at another live LockFile for
  // the path stays.
  auto found = Registry().find(path_);
  if (found != Registry().end() && found->second.expired()) Registry().erase(found);
}

// A non-blocking lock on one byte; l_pid must be 0 for OFD locks. It returns false, with errno
// set, when another description holds a conflicting lock.
bool LockFile::SetLock(short type, uint64_t offset) const {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(offset);
  lock.l_len = 1;
  lock.l_pid = 0;
  return ::fcntl(fd_, F_OFD_SETLK, &lock) == 0;
}

// Outside a table lock, byte 0 is held shared exactly while any record lock is held, which keeps
// other programs from taking the table lock.
void LockFile::SettleTableByte() {
  if (tableLocked_) return;
  SetLock(held_.empty() ? F_UNLCK : F_RDLCK, 0);
}

EngineResult LockFile::LockRecord(uint64_t keyHash, const void* owner) {
  // A second lock on the same hash in this program fails, whatever its owner.
  if (held_.count(keyHash)) { return Fail(ENGINE_ERR_ALREADYLOCKED, {"Lock file " + path_}); }
  // The first record lock takes byte 0 shared. Under this program's own table lock, byte 0 is
  // already exclusive and is left alone.
  if (held_.empty() && !tableLocked_ && !SetLock(F_RDLCK, 0)) {
    return Fail(ENGINE_ERR_TABLELOCKED, {"Lock file " + path_});
  }
  if (!SetLock(F_WRLCK, RecordOffset(keyHash))) {
    // errno is saved first because SettleTableByte calls fcntl again. Settling drops the shared
    // byte 0 taken above when no other record is held.
    int error = errno;
    SettleTableByte();
    if (error == EAGAIN || error == EACCES) {
      return Fail(ENGINE_ERR_RECLOCKED, {"Lock file " + path_});
    }
    return Fail(ENGINE_ERR_FILEIO, {"Lock file " + path_, std::strerror(error)});
  }
  held_[keyHash] = owner;
  return ENGINE_OK;
}

EngineResult LockFile::UnlockRecord(uint64_t keyHash, const void* owner) {
  auto found = held_.find(keyHash);
  // Only the owner that took the lock can release it; on a mismatch the lock stays held.
  if (found == held_.end() || found->second != owner) {
    return Fail(ENGINE_ERR_NOTLOCKED, {"Lock file " + path_});
  }
  held_.erase(found);
  SetLock(F_UNLCK, RecordOffset(keyHash));
  SettleTableByte();
  return ENGINE_OK;
}

void LockFile::UnlockAllOf(const void* owner) {
  for (auto it = held_.begin(); it != held_.end();) {
    if (it->second == owner) {
      SetLock(F_UNLCK, RecordOffset(it->first));
      it = held_.erase(it);
    } else {
      ++it;
    }
  }
  SettleTableByte();
}

bool LockFile::HeldBy(uint64_t keyHash, const void* owner) const {
  auto found = held_.find(keyHash);
  return found != held_.end() && found->second == owner;
}

bool LockFile::LockedElsewhere(uint64_t keyHash) const {
  // This program's write lock on the byte excludes every other program's lock on it, so
  // the kernel need not be asked (a locked record is written once or twice per save).
  if (held_.count(keyHash)) return false;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = static_cast<off_t>(RecordOffset(keyHash));
  probe.l_len = 1;
  // A failing probe reads as not locked. This description's own locks never conflict with the
  // probe, so only other programs are reported.
  if (::fcntl(fd_, F_OFD_GETLK, &probe) != 0) return false;
  return probe.l_type != F_UNLCK;
}

short LockFile::ConflictingLock(short type, uint64_t offset) const {
  struct flock probe {};
  probe.l_type = type;
  probe.l_whence = SEEK_SET;
  probe.l_start = static_cast<off_t>(offset);
  probe.l_len = 1;
  if (::fcntl(fd_, F_OFD_GETLK, &probe) != 0) return F_UNLCK;
  return probe.l_type;
}

/* An OFD lock set again through the same description replaces the old one in place, so
   the marker is always set to what every use of it in this program needs together. */
void LockFile::SettleMarker() {
  // For example, two opens and one claim make the marker exclusive. Once ReleaseUnused drops the
  // claim, the two opens leave it shared, and with no opens it is unlocked.
  short type = keepOthersOut_ || claims_ > 0 ? F_WRLCK : opens_ > 0 ? F_RDLCK : F_UNLCK;
  SetLock(type, kOpenMarker);
}

bool LockFile::MarkOpen() {
  // While this program holds the marker exclusively, setting it shared would downgrade it, so the
  // open is only counted.
  if (!keepOthersOut_ && claims_ == 0 && !SetLock(F_RDLCK, kOpenMarker)) return false;
  ++opens_;
  return true;
}

void LockFile::UnmarkOpen() {
  if (opens_ > 0) --opens_;
  SettleMarker();
}

// Fails when another program has the table open or claimed. This program's own shared marker is
// converted here, not a conflict.
bool LockFile::ClaimUnused() {
  if (!SetLock(F_WRLCK, kOpenMarker)) return false;
  ++claims_;
  return true;
}

void LockFile::ReleaseUnused() {
  if (claims_ > 0) --claims_;
  SettleMarker();
}

LockFile::MarkerHolder LockFile::WhoHoldsMarker() const {
  // A write probe reports any lock another description holds on the marker. A shared lock means an
  // open; an exclusive one means a claim or a table lock.
  short marker = ConflictingLock(F_WRLCK, kOpenMarker);
  if (marker == F_UNLCK) return MarkerHolder::kNobody;
  if (marker == F_RDLCK) return MarkerHolder::kOpenElsewhere;
  // Only a table lock holder keeps byte 0 exclusively as well.
  return ConflictingLock(F_RDLCK, 0) == F_WRLCK ? MarkerHolder::kTableLockElsewhere
                                                : MarkerHolder::kBriefClaim;
}

EngineResult LockFile::LockTable(bool keepOthersOut) {
  if (tableLocked_) return Fail(ENGINE_ERR_ALREADYLOCKED, {"Lock file " + path_});
  // Conflicts with other programs' shared byte 0, which comes from their record locks, and with
  // their table locks. This program's own shared byte 0 is converted.
  if (!SetLock(F_WRLCK, 0)) {
    int error = errno;
    if (error == EAGAIN || error == EACCES) {
      // Byte 0 is held exclusively by a table lock, shared by record locks.
      return Fail(ENGINE_ERR_TABLELOCKED,
                  {"Lock file " + path_, ConflictingLock(F_RDLCK, 0) == F_WRLCK
                                             ? "Another program holds the table lock"
                                             : "Another program holds locks on its records"});
    }
    return Fail(ENGINE_ERR_FILEIO, {"Lock file " + path_, std::strerror(error)});
  }
  tableLocked_ = true;
  if (keepOthersOut) {
    EngineResult claimed =
        WaitForMarker([this] { return ClaimUnused(); }, *this, "Lock file " + path_);
    if (claimed != ENGINE_OK) {
      // Undoing the table byte returns it to shared or free, as the records still held need.
      tableLocked_ = false;
      SettleTableByte();
      return claimed;
    }
    keepOthersOut_ = true;
    // ClaimUnused counted a claim, but keepOthersOut_ now keeps SettleMarker exclusive, so the
    // count is taken back.
    --claims_;  // the lock itself keeps the marker now
  }
  return ENGINE_OK;
}

EngineResult LockFile::UnlockTable() {
  if (!tableLocked_) return Fail(ENGINE_ERR_NOTLOCKED, {"Lock file " + path_});
  tableLocked_ = false;
  keepOthersOut_ = false;
  // Byte 0 falls back to shared while records are held, and the marker drops to what the remaining
  // opens and claims need.
  SetLock(held_.empty() ? F_UNLCK : F_RDLCK, 0);
  SettleMarker();
  return ENGINE_OK;
}

// On success the caller holds the marker exclusively and must end the claim with ReleaseUnused, as
// EngineCopyTable does. On failure the pointer is reset, so nothing is held.
EngineResult ClaimForReplacing(const std::string& hostPath, std::shared_ptr<LockFile>* locks) {
  const std::string table = "Table " + hostPath;
  if (EngineResult r = LockFile::Get(WithExtension(hostPath, ".LCK"), locks)) return r;
  LockFile& file = **locks;
  EngineResult result = WaitForMarker([&file] { return file.ClaimUnused(); }, file, table);
  if (result != ENGINE_OK) locks->reset();
  return result;
}

EngineResult MarkTableOpen(LockFile& locks, const std::string& table) {
  // Opens elsewhere share the marker and do not block this one. A table lock elsewhere fails at
  // once, and a brief claim is waited out.
  return WaitForMarker([&locks] { return locks.MarkOpen(); }, locks, table);
}

}  // namespace zarne::engine
