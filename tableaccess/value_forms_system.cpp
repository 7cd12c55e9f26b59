/*
** The value-form helpers that reach the system: today's date, the time key that orders new
** records, and the directory checks with their boxes (texts from the program's string table).
*/
#include "tableaccess/value_forms.h"

#include "platform/kernel/last_error.h"
#include "platform/kernel/local_time.h"
#include "platform/kernel/paths.h"
#include "platform/user/message_box.h"
#include "tableaccess/bounded_text.h"
#include "tableaccess/system_boxes.h"

#include <cstring>
#include <string>

namespace {

enum StringId : UINT {
  kSystemErrorCaption = 1002,
  kMessageCaption = 1023,
  kAskCreateDirectory = 1047,
  kDirectoryRequired = 1048,
  kNoMemory = 1049,
  kFileNotDirectory = 1171,
  kDirectoryNotWritable = 1172,
  kLevelIsAFile = 1173,
  kLevelNotPermitted = 1174,
  kLevelNotMade = 1175,
};

constexpr double kHundredthsPerDay = 8640000.0;

bool DirectoryExists(LPCSTR path) {
  DWORD attributes = GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsAFile(LPCSTR path) {
  DWORD attributes = GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool EnsureLevel(LPCSTR path) { return DirectoryExists(path) || CreateDirectory(path, nullptr); }

/* Host paths reach the system with slashes, Windows paths with backslashes. */
char* NextSeparator(char* from) {
  while (*from && *from != '\\' && *from != '/') ++from;
  return *from ? from : nullptr;
}

/* Makes every missing level of path (a writable copy); the first level, the drive ("C:\")
   or the host's root, is never made. False with *failed set to the level that could not be
   made. */
bool MakeLevels(char* path, std::string* failed) {
  char* level = NextSeparator(path);
  while (level != nullptr && (level = NextSeparator(level + 1)) != nullptr) {
    char separator = *level;
    *level = '\0';
    bool made = EnsureLevel(path);
    if (!made) *failed = path;
    *level = separator;
    if (!made) return false;
  }
  if (EnsureLevel(path)) return true;
  *failed = path;
  return false;
}

/* A "System Error" box whose text names up to two paths. */
void ShowPathError(UINT textId, LPCSTR path, LPCSTR level = "") {
  char text[sizeof(ResourceString::text) + 2 * MAX_PATH];
  BoundedText(text, sizeof text).Format(ResourceString(textId).text, path, level);
  MessageBox(FocusOwner(), text, ResourceString(kSystemErrorCaption).text, MB_ICONSTOP | MB_OK);
}

/* Why a level could not be made: a file stands there, or the directory above it may not
   be written (its permissions, or a read-only disk), or some other failure. */
void ShowNotMade(LPCSTR path, const std::string& level) {
  DWORD error = GetLastError();
  UINT why = IsAFile(level.c_str())         ? kLevelIsAFile
             : error == ERROR_ACCESS_DENIED ? kLevelNotPermitted
                                            : kLevelNotMade;
  ShowPathError(why, path, level.c_str());
}

double TimeKeyNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  LONG today = kBlankDate;
  EncodeDate(today, now.wMonth, now.wDay, now.wYear);
  double hundredths =
      ((now.wHour * 60.0 + now.wMinute) * 60.0 + now.wSecond) * 100.0 + now.wMilliseconds / 10;
  return TimeKeyOf(today, hundredths);
}

}  // namespace

double TimeKeyOf(LONG dateNumber, double hundredthOfDay) {
  return dateNumber + hundredthOfDay / kHundredthsPerDay;
}

LONG TodayDate() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  LONG today = kBlankDate;
  EncodeDate(today, now.wMonth, now.wDay, now.wYear);
  return today;
}

double MakeTimeKey() {
  /* Keys order new records: wait for the clock to move rather than issue one twice. */
  double key = TimeKeyNow();
  while (key == gLastTimeKey) key = TimeKeyNow();
  gLastTimeKey = key;
  return key;
}

void ShowNoMemory() { ShowSystemError(kNoMemory); }

BOOL MakeDirectoryPath(LPCSTR path) {
  if (path == nullptr) return FALSE;
  std::string copy(path);
  std::string failed;
  return MakeLevels(copy.data(), &failed) ? TRUE : FALSE;
}

BOOL EnsureDirectory(LPCSTR path) {
  if (path != nullptr && IsAFile(path)) {
    ShowPathError(kFileNotDirectory, path);
  } else if (path != nullptr) {
    char question[sizeof(ResourceString::text) + MAX_PATH];
    BoundedText(question, sizeof question).Format(ResourceString(kAskCreateDirectory).text, path);
    int answer = MessageBox(FocusOwner(), question, ResourceString(kMessageCaption).text, MB_YESNO);
    std::string copy(path);
    std::string failed;
    if (answer == IDYES && MakeLevels(copy.data(), &failed)) return TRUE;
    if (answer == IDYES) ShowNotMade(path, failed);
  }
  ShowSystemError(kDirectoryRequired);
  return FALSE;
}

BOOL EnsureWritableDirectory(LPCSTR path) {
  if (path != nullptr && IsDirectoryWritable(path)) return TRUE;
  ShowPathError(kDirectoryNotWritable, path ? path : "");
  return FALSE;
}
