/*
** The Requirements dialog: its two lists and the buttons that work on each.
*/
#include "closingfile/requirements_dialog.h"

#include "closingfile/closing_file_ids.h"
#include "grid/tessel_codes.h"

namespace {

// Describes the two lists to TTitleItemsDialog. Each entry ties a code to one list control, its
// load, add, modify and delete buttons, three titles named for add, modify and delete, and the
// load filter. The filter's extension repeats the code (*.B1A for "1A"), and its '|'-separated
// description and pattern pairs end in '|'.
std::vector<TTitleItemList> RequirementLists() {
  TTitleItemList recording{"1A",
                           IDC_REQUIREMENTS_RECLIST,
                           IDC_REQUIREMENTS_RECLOAD,
                           IDC_REQUIREMENTS_RECADD,
                           IDC_REQUIREMENTS_RECMODIFY,
                           IDC_REQUIREMENTS_RECDELETE,
                           "Add Recording Requirement",
                           "Modify Recording Requirement",
                           "Delete Recording Requirement",
                           "Rec. Req. (*.B1A)|*.B1A|AllFiles (*.*)|*.*|",
                           0};
  TTitleItemList other{"1B",
                       IDC_REQUIREMENTS_OTHLIST,
                       IDC_REQUIREMENTS_OTHLOAD,
                       IDC_REQUIREMENTS_OTHADD,
                       IDC_REQUIREMENTS_OTHMODIFY,
                       IDC_REQUIREMENTS_OTHDELETE,
                       "Add Other Requirement",
                       "Modify Other Requirement",
                       "Delete Other Requirement",
                       "Other Req. (*.B1B)|*.B1B|AllFiles (*.*)|*.*|",
                       0};
  // The recording list comes first and the other list second, and the base class receives them in
  // that order.
  return {recording, other};
}

}  // namespace

// All list behavior comes from the base class through this vector; the constructor adds nothing of
// its own.
TRequirements::TRequirements(TClosingFileView* view, TResId resId, TModule* module)
    : TTitleItemsDialog(view, resId, module, RequirementLists()) {}

// Each list's four buttons and its TSN_KEYDOWN notice go to that list's own handler, so a key
// pressed in the recording list is handled by EvRecordingKey and never by EvOtherKey.
DEFINE_RESPONSE_TABLE1(TRequirements, TTitleItemsDialog)
EV_COMMAND(IDC_REQUIREMENTS_RECLOAD, CmLoadRecording),
    EV_COMMAND(IDC_REQUIREMENTS_RECADD, CmAddRecording),
    EV_COMMAND(IDC_REQUIREMENTS_RECMODIFY, CmModifyRecording),
    EV_COMMAND(IDC_REQUIREMENTS_RECDELETE, CmDeleteRecording),
    EV_CHILD_NOTIFY(IDC_REQUIREMENTS_RECLIST, TSN_KEYDOWN, EvRecordingKey),
    EV_COMMAND(IDC_REQUIREMENTS_OTHLOAD, CmLoadOther),
    EV_COMMAND(IDC_REQUIREMENTS_OTHADD, CmAddOther),
    EV_COMMAND(IDC_REQUIREMENTS_OTHMODIFY, CmModifyOther),
    EV_COMMAND(IDC_REQUIREMENTS_OTHDELETE, CmDeleteOther),
    EV_CHILD_NOTIFY(IDC_REQUIREMENTS_OTHLIST, TSN_KEYDOWN, EvOtherKey), END_RESPONSE_TABLE;
