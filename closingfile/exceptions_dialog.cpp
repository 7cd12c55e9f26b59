/*
** The Exceptions dialog: one list, its filter taken from the string table at each load.
*/
#include "closingfile/exceptions_dialog.h"

#include "closingfile/closing_file_ids.h"
#include "grid/tessel_codes.h"

namespace {

// Builds the Exceptions dialog on the shared title-items dialog, handing it one list described by
// control ids, button captions and the string-table id of its filter, and routes the load, add,
// modify and delete buttons and the list's key-down notice to that dialog's handlers.
constexpr UINT kExceptionFilter = 1042;

std::vector<TTitleItemList> ExceptionLists() {
  TTitleItemList exceptions{"2",
                            IDC_EXCEPTIONS_LIST,
                            IDC_EXCEPTIONS_LOAD,
                            IDC_EXCEPTIONS_ADD,
                            IDC_EXCEPTIONS_MODIFY,
                            IDC_EXCEPTIONS_DELETE,
                            "Add Exception",
                            "Modify Exception",
                            "Delete Exception",
                            nullptr,
                            kExceptionFilter};
  return {exceptions};
}

}  // namespace

TExceptions::TExceptions(TClosingFileView* view, TResId resId, TModule* module)
    : TTitleItemsDialog(view, resId, module, ExceptionLists()) {}

// Each id here must match the one given in ExceptionLists, or its button reaches no handler.
DEFINE_RESPONSE_TABLE1(TExceptions, TTitleItemsDialog)
EV_COMMAND(IDC_EXCEPTIONS_LOAD, CmLoad), EV_COMMAND(IDC_EXCEPTIONS_ADD, CmAdd),
    EV_COMMAND(IDC_EXCEPTIONS_MODIFY, CmModify), EV_COMMAND(IDC_EXCEPTIONS_DELETE, CmDelete),
    EV_CHILD_NOTIFY(IDC_EXCEPTIONS_LIST, TSN_KEYDOWN, EvKey), END_RESPONSE_TABLE;
