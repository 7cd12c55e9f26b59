/*
** TPXRecord's typed access by field number: getters, setters, blobs and field sizes.
** Numbers convert between float and whole-number fields through their "%.0lf" text; a blank
** number reads as 0 and is written back, so a later post stores 0. Blank dates stay blank.
*/
#include "tableaccess/px_record.h"

#include "platform/kernel/number_text.h"
#include "tableaccess/engine_session.h"
#include "tableaccess/px_table.h"
#include "tableaccess/value_forms.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Passed to every EngineOpenBlob call in this file.
constexpr WORD kBlobOpenMode = 0;

/* A double as the whole number its "%.0lf" text reads back as; outside 32 bits it is held at
   the nearest 32-bit value rather than wrapping. */
LONG WholeNumberOf(double value) {
  std::string text = FixedPointText(value, 0);
  long long whole = std::strtoll(text.c_str(), nullptr, 10);
  // Clamps rather than wraps. For example, 3e10 reads back as 30000000000, which is above
  // INT32_MAX, so 2147483647 is returned.
  if (whole > INT32_MAX) return INT32_MAX;
  if (whole < INT32_MIN) return INT32_MIN;
  return static_cast<LONG>(whole);
}

// Keeps the low 16 bits, read as signed. For example, 70000 (0x11170) becomes 0x1170, which is
// 4464, while -1 stays -1.
SHORT Low16(LONG value) { return static_cast<SHORT>(static_cast<WORD>(value & 0xFFFF)); }

}  // namespace

// No engine call happens here, so gLastDbResult is set directly.
bool TPXRecord::CheckField(int field) const {
  if (field >= 1 && field <= table_->FieldCount()) return true;
  gLastDbResult = ENGINE_ERR_FLDOUTOFRANGE;
  ReportBdeErrorCode(ENGINE_ERR_FLDOUTOFRANGE);
  return false;
}

const EngineFieldDesc& TPXRecord::Desc(int field) const { return *table_->FieldDesc(field); }

bool TPXRecord::PutField(int field, const void* source) {
  return PXCheck(EnginePutField(cursor_, static_cast<WORD>(field), buffer_, source));
}

// value must point to storage of the size the field's engine type has. blank reports the engine's
// blank flag.
bool TPXRecord::ReadNumber(int field, void* value, bool& blank) {
  DWORD blankFlag = 0;
  if (!PXCheck(EngineGetField(cursor_, static_cast<WORD>(field), buffer_, value, &blankFlag)))
    return false;
  blank = blankFlag != 0;
  return true;
}

// Writes a 0 of the field's own type through a setter, which marks the buffer modified so that a
// later Post stores 0.
bool TPXRecord::WriteBlank0(int field) {
  switch (Desc(field).type) {
    case ENGINE_FLD_INT16: return SetShort(field, 0);
    case ENGINE_FLD_INT32: return SetLong(field, 0);
    default: return SetDouble(field, 0.0);
  }
}

/* ---- Getters ---- */

bool TPXRecord::GetString(int field, LPSTR buffer, DWORD size) {
  if (!CheckField(field)) return false;
  if (buffer == nullptr) size = 0;  // no room at all: refused below unless nothing is stored
  // For a string field the buffer must hold the whole declared length, however short the stored
  // text is. For example, a length-30 field needs a size of at least 30.
  if (FieldSize(field) > size) {
    ReportDbMessage("Target buffer too small");
    return false;
  }
  switch (Desc(field).type) {
    case ENGINE_FLD_STRING: {
      DWORD blank = 0;
      if (!PXCheck(EngineGetField(cursor_, static_cast<WORD>(field), buffer_, buffer, &blank)))
        return false;
      // The terminator is set explicitly because the text of a blank field is not relied on.
      if (blank && size != 0) buffer[0] = '\0';
      return true;
    }
    // FieldSize above has already limited the blob's size to the buffer's size.
    case ENGINE_FLD_BLOB: return ReadBlob(field, buffer, size);
    default: ReportDbMessage("Invalid type"); return false;
  }
}

// Takes the text from the cursor's current record via EngineGetCurrentField, so buffer_ and
// modified_ are left untouched.
bool TPXRecord::ReadCurrentString(int field, LPSTR buffer, DWORD size) {
  if (!CheckField(field)) return false;
  if (Desc(field).type != ENGINE_FLD_STRING) {
    ReportDbMessage("Invalid type");
    return false;
  }
  if (buffer == nullptr || FieldSize(field) > size) {
    ReportDbMessage("Target buffer too small");
    return false;
  }
  return PXCheck(EngineGetCurrentField(cursor_, static_cast<WORD>(field), buffer, nullptr));
}

bool TPXRecord::ListStrings(int field, const std::function<void(const char* text)>& each) {
  if (!CheckField(field)) return false;
  // A captureless lambda converts to a plain function pointer. The std::function reaches it
  // through the context pointer, and const_cast is used only so it fits the engine's context
  // parameter.
  auto call = [](const char* text, void* context) {
    (*static_cast<const std::function<void(const char*)>*>(context))(text);
  };
  return PXCheck(EngineListTexts(cursor_, static_cast<WORD>(field), call,
                                 const_cast<std::function<void(const char*)>*>(&each)));
}

bool TPXRecord::ReadBlob(int field, LPSTR buffer, DWORD size) {
  // Zeroing first means that whatever is read is terminated.
  if (size != 0) std::memset(buffer, 0, size);
  WORD number = static_cast<WORD>(field);
  bool ok = PXCheck(EngineOpenBlob(cursor_, buffer_, number, kBlobOpenMode));
  DWORD blobSize = 0;
  EngineResult result = PXStore(EngineGetBlobSize(cursor_, buffer_, number, &blobSize));
  if (result != ENGINE_OK && result != ENGINE_ERR_BLOBNOTOPEN) {
    ReportBdeError();
    ok = false;
  }
  /* The last byte stays the terminator even when the blob fills the whole buffer. */
  DWORD length = blobSize < size ? blobSize : (size != 0 ? size - 1 : 0);
  DWORD count = 0;
  // For example, with size 10 a 10-byte blob reads 9 bytes, while a 4-byte blob reads 4 and leaves
  // the rest zero.
  if (length != 0 && !PXCheck(EngineGetBlob(cursor_, buffer_, number, 0, length, buffer, &count)))
    ok = false;
  // The blob is freed even after an earlier failure.
  if (!PXCheck(EngineFreeBlob(cursor_, buffer_, number))) ok = false;
  return ok;
}

// Integer fields widen exactly. A blank field yields 0.0 and writes 0 back, so the answer is false
// if that write fails, even though value is set.
bool TPXRecord::GetDouble(int field, double& value) {
  if (!CheckField(field)) return false;
  bool blank = false;
  switch (Desc(field).type) {
    case ENGINE_FLD_FLOAT:
      if (!ReadNumber(field, &value, blank)) return false;
      break;
    case ENGINE_FLD_INT16: {
      SHORT number = 0;
      if (!ReadNumber(field, &number, blank)) return false;
      value = number;
      break;
    }
    case ENGINE_FLD_INT32: {
      LONG number = 0;
      if (!ReadNumber(field, &number, blank)) return false;
      value = number;
      break;
    }
    default: ReportDbMessage("Fiel not valid for DFLOAT"); return false;
  }
  if (!blank) return true;
  value = 0.0;
  return WriteBlank0(field);
}

bool TPXRecord::GetLong(int field, LONG& value) {
  if (!CheckField(field)) return false;
  bool blank = false;
  switch (Desc(field).type) {
    case ENGINE_FLD_DATE: {
      DWORD day = 0;
      if (!ReadNumber(field, &day, blank)) return false;
      // A blank date is returned as kBlankDate and nothing is written back.
      value = blank ? kBlankDate : static_cast<LONG>(day);
      return true;
    }
    case ENGINE_FLD_INT16: {
      SHORT number = 0;
      if (!ReadNumber(field, &number, blank)) return false;
      value = number;
      break;
    }
    case ENGINE_FLD_INT32:
      if (!ReadNumber(field, &value, blank)) return false;
      break;
    case ENGINE_FLD_FLOAT: {
      double number = 0.0;
      if (!ReadNumber(field, &number, blank)) return false;
      // A float goes through WholeNumberOf, so values beyond 32 bits are clamped.
      value = WholeNumberOf(number);
      break;
    }
    default: ReportDbMessage("Field not valid for INT32"); return false;
  }
  if (!blank) return true;
  value = 0;
  return WriteBlank0(field);
}

bool TPXRecord::GetShort(int field, SHORT& value) {
  if (!CheckField(field)) return false;
  bool blank = false;
  switch (Desc(field).type) {
    case ENGINE_FLD_INT16:
      if (!ReadNumber(field, &value, blank)) return false;
      break;
    case ENGINE_FLD_INT32: {
      LONG number = 0;
      if (!ReadNumber(field, &number, blank)) return false;
      // Narrowing can wrap. For example, 40000 becomes -25536.
      value = Low16(number);
      break;
    }
    case ENGINE_FLD_FLOAT: {
      double number = 0.0;
      if (!ReadNumber(field, &number, blank)) return false;
      value = Low16(WholeNumberOf(number));
      break;
    }
    default: ReportDbMessage("Field not valid for UINT16"); return false;
  }
  if (!blank) return true;
  value = 0;
  return WriteBlank0(field);
}

// Non-blob fields answer their declared length. A blob is opened, measured and freed; a failed
// measurement is reported but still answers the size, which stays 0.
DWORD TPXRecord::FieldSize(int field) {
  if (!CheckField(field)) return 0;
  const EngineFieldDesc& desc = Desc(field);
  if (desc.type != ENGINE_FLD_BLOB) return desc.length;
  WORD number = static_cast<WORD>(field);
  PXCheck(EngineOpenBlob(cursor_, buffer_, number, kBlobOpenMode));
  DWORD size = 0;
  EngineResult result = PXStore(EngineGetBlobSize(cursor_, buffer_, number, &size));
  if (result != ENGINE_OK && result != ENGINE_ERR_BLOBNOTOPEN) ReportBdeError();
  PXCheck(EngineFreeBlob(cursor_, buffer_, number));
  return size;
}

/* ---- Setters ---- */

bool TPXRecord::PutBlob(int field, const void* data, DWORD length) {
  // The Post that follows stores every field set so far, not just this blob, and clears modified_
  // on success. modified_ was set by the caller, so Post does write.
  WORD number = static_cast<WORD>(field);
  if (!PXCheck(EngineOpenBlob(cursor_, buffer_, number, kBlobOpenMode))) return false;
  /* A memo is stored with its record at once. */
  bool ok = PXCheck(EnginePutBlob(cursor_, buffer_, number, 0, length, data)) && Post();
  if (!PXCheck(EngineFreeBlob(cursor_, buffer_, number))) ok = false;
  return ok;
}

// A null text is stored as an empty string. A memo's length includes the terminator, so "abc"
// stores 4 bytes.
bool TPXRecord::SetString(int field, LPCSTR text) {
  if (!CheckField(field)) return false;
  modified_ = 1;
  const char* value = text != nullptr ? text : "";
  const EngineFieldDesc& desc = Desc(field);
  if (desc.type == ENGINE_FLD_STRING) return PutField(field, value);
  if (desc.type == ENGINE_FLD_BLOB && desc.subtype == ENGINE_FLDSUB_MEMO)
    return PutBlob(field, value, static_cast<DWORD>(std::strlen(value) + 1));
  ReportDbMessage("Not a valid field for a string");
  return false;
}

// Accepts a blob of any subtype, unlike SetString, which takes only memos.
bool TPXRecord::SetBlob(int field, const void* data, DWORD length) {
  if (!CheckField(field)) return false;
  modified_ = 1;
  if (Desc(field).type == ENGINE_FLD_BLOB) return PutBlob(field, data, length);
  ReportDbMessage("Not a valid field for blob data");
  return false;
}

// modified_ is set before the range check here, unlike in SetString. For example, 70000.0 in an
// INT16 field becomes 70000 and then 4464.
bool TPXRecord::SetDouble(int field, double value) {
  modified_ = 1;
  if (!CheckField(field)) return false;
  switch (Desc(field).type) {
    case ENGINE_FLD_FLOAT: return PutField(field, &value);
    case ENGINE_FLD_INT16: {
      SHORT number = Low16(WholeNumberOf(value));
      return PutField(field, &number);
    }
    case ENGINE_FLD_INT32: {
      LONG number = WholeNumberOf(value);
      return PutField(field, &number);
    }
    default: ReportDbMessage("Field not valid for DFLOAT"); return false;
  }
}

bool TPXRecord::SetLong(int field, LONG value) {
  modified_ = 1;
  if (!CheckField(field)) return false;
  switch (Desc(field).type) {
    case ENGINE_FLD_DATE: {
      // A null source stores a blank date.
      if (value == kBlankDate) return PutField(field, nullptr);
      DWORD day = static_cast<DWORD>(value);
      return PutField(field, &day);
    }
    case ENGINE_FLD_INT16: {
      SHORT number = Low16(value);
      return PutField(field, &number);
    }
    case ENGINE_FLD_INT32: return PutField(field, &value);
    case ENGINE_FLD_FLOAT: {
      double number = value;
      return PutField(field, &number);
    }
    default: ReportDbMessage("Field not valid for UINT32/DBIDATE"); return false;
  }
}

// Every conversion here widens exactly.
bool TPXRecord::SetShort(int field, SHORT value) {
  modified_ = 1;
  if (!CheckField(field)) return false;
  switch (Desc(field).type) {
    case ENGINE_FLD_INT16: return PutField(field, &value);
    case ENGINE_FLD_INT32: {
      LONG number = value;
      return PutField(field, &number);
    }
    case ENGINE_FLD_FLOAT: {
      double number = value;
      return PutField(field, &number);
    }
    default: ReportDbMessage("Field not valid for UINT16"); return false;
  }
}
