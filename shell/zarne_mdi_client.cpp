/*
** The MDI client: the statement options, the printer set-ups, and the opening of
** statement windows.
*/
#include "shell/zarne_mdi_client.h"

#include "accounting/check_form_editor.h"
#include "accounting/ledger_editor_commands.h"
#include "accounting/reconcile_command.h"
#include "accounting/ledger_commands.h"
#include "accounting/report_commands.h"
#include "platform/framework/print_dialog.h"
#include "platform/kernel/string_calls.h"
#include "platform/user/menu_calls.h"
#include "platform/user/window_styles.h"
#include "filenumber/file_windows.h"
#include "shell/shell_ids.h"
#include "shell/zarne_mdi_child.h"
#include "statement/amortizer.h"
#include "statement/default_values_sheet.h"
#include "statement/hud1_options_sheet.h"
#include "statement/hud1_options.h"
#include "statement/respa_window.h"
#include "tableaccess/printer_settings.h"

#include <cstring>

ZarneMDIClient::ZarneMDIClient() { ReadHud1Options(); }

ZarneMDIClient::~ZarneMDIClient() = default;

bool ZarneMDIClient::Create() {
  // The Window menu is the eighth pop-up of the frame's bar, index 7; if the bar's order changes,
  // this index must change with it.
  constexpr int kWindowMenuPosition = 7;  // File Edit Parties Title Accounting Options Tools Window
  // The menu is looked up only when none is set yet and the parent already has a window with a
  // menu bar.
  if (!WindowMenu && Parent && Parent->HWindow)
    if (HMENU bar = ::GetMenu(Parent->HWindow)) WindowMenu = ::GetSubMenu(bar, kWindowMenuPosition);
  return TMDIClient::Create();
}

// Nothing is added here; the idle message goes straight to the base class.
void ZarneMDIClient::EvEnterIdle(UINT source, HWND hWndDlg) {
  TMDIClient::EvEnterIdle(source, hWndDlg);
}

/* The flags become the set-up flag alone for the dialog; the file is written whatever the
   user answered, so a cancelled set-up rewrites the same settings. */
void ZarneMDIClient::PrintSetup(int kind, TPrintDialogData& data) {
  // The caller's flags are kept and put back after the dialog, so only the dialog sees
  // PD_PRINTSETUP and later print dialogs on the same data keep their own flags.
  DWORD flags = data.Flags;
  data.Flags = PD_PRINTSETUP;
  TPrintDialog dialog(this, data);
  dialog.Execute();
  data.Flags = flags;
  // The settings are stored under `kind`, which picks which of the three printer set-ups is
  // written.
  SavePrinterSettings(kind, data);
}

// Each set-up command pairs one settings kind with its own global print data: statements, checks
// or reports.
void ZarneMDIClient::CmPrintSetupHud1() {
  PrintSetup(kStatementPrinterSettings, gStatementPrintData);
}
void ZarneMDIClient::CmPrintSetupChecks() { PrintSetup(kCheckPrinterSettings, gCheckPrintData); }
void ZarneMDIClient::CmPrintSetupReports() { PrintSetup(kReportPrinterSettings, gReportPrintData); }

void ZarneMDIClient::CmAmortization() { RunAmortizer(this); }

void ZarneMDIClient::CmHud1Options() {
  THUDOptSheet sheet(this);
  sheet.Execute();
}

void ZarneMDIClient::CmDefaultValues() {
  TDefValSheet sheet(this);
  sheet.Execute();
}
void ZarneMDIClient::CmCheckRegister() { RunReportCommand(kCheckRegisterReport, this); }
void ZarneMDIClient::CmLedger() { RunReportCommand(kLedgerReport, this); }
void ZarneMDIClient::CmFileBalance() { RunReportCommand(kFileBalanceReport, this); }
void ZarneMDIClient::CmExport1099() { RunExport1099(this); }
void ZarneMDIClient::CmAdjustments() { RunAdjustments(this); }
void ZarneMDIClient::CmBankEditor() { RunBankEditor(this); }
// Disbursing and posting deposits get the frame as well as the client; the default-account command
// gets only the frame.
void ZarneMDIClient::CmDisburse() { RunDisburse(Parent, this); }
void ZarneMDIClient::CmPostDeposits() { RunPostDeposits(Parent, this); }
void ZarneMDIClient::CmDefaultAccount() { RunDefaultAccount(Parent); }
void ZarneMDIClient::CmAccountEditor() { RunAccountEditor(this); }
void ZarneMDIClient::CmCheckForm() { RunCheckForm(this); }
void ZarneMDIClient::CmReconcile() { RunReconcileCommand(this); }

void OpenFileWindow(ZarneMDIClient* client, const char* fileNumber) {
  // At the limit, for example MaxWindows 3 with three file windows open, AutoClose 0 refuses with
  // a message and opens nothing; any other value closes the earliest file window and then opens
  // the new one.
  if (CountFileWindows(client) >= gHud1Options.MaxWindows) {
    if (gHud1Options.AutoClose == 0) {
      MessageBox(client->HWindow, "You must close a file before opening another.", "",
                 MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    // The close command is sent, not posted, so the earliest window has handled it before the new
    // one is made. If no earliest window is found, the new one opens past the limit.
    if (TMDIChild* earliest = EarliestFileWindow(client))
      earliest->GetClientWindow()->SendMessage(WM_COMMAND, CM_FILECLOSE, 0);
  }

  auto* view = new RespaWindow(client);
  // lstrcpyn cuts a long file number to the view's buffer and always ends it with a terminator.
  lstrcpyn(view->fileNumber, fileNumber, sizeof view->fileNumber);
  auto* child = new ZarneMDIChild(*client, fileNumber, view);
  child->SetIcon(client->GetModule(), IDI_FILE);
  child->SetIconSm(client->GetModule(), IDI_FILE_SMALL);

  // The option decides only when no child is active; otherwise the new window copies the active
  // one, which is first restored if it is zoomed.
  bool maximize = gHud1Options.Maximize != 0;
  if (TMDIChild* active = client->GetActiveMDIChild()) {
    maximize = active->IsZoomed();
    if (maximize) active->Show(SW_RESTORE);
  }
  // Made maximized at once: shown first at its own size, it was laid out, shown and then
  // sized and shown again.
  if (maximize) child->Attr.Style |= WS_MAXIMIZE;
  // If creating did not leave the window zoomed, it is shown maximized explicitly.
  if (child->Create() && maximize && child->HWindow && !child->IsZoomed())
    child->Show(SW_SHOWMAXIMIZED);
}

// Each menu command id maps to its handler; EV_WM_ENTERIDLE routes the idle message to
// EvEnterIdle.
DEFINE_RESPONSE_TABLE1(ZarneMDIClient, TMDIClient)
EV_COMMAND(CM_FILENEW, CmFileNew), EV_COMMAND(CM_FILEOPEN, CmFileOpen),
    EV_COMMAND(CM_FILEDELETE, CmFileDelete), EV_COMMAND(CM_PRINTSETUPHUD1, CmPrintSetupHud1),
    EV_COMMAND(CM_PRINTSETUPCHECKS, CmPrintSetupChecks),
    EV_COMMAND(CM_PRINTSETUPREPORTS, CmPrintSetupReports),
    EV_COMMAND(CM_AMORTIZATION, CmAmortization), EV_COMMAND(CM_HUD1OPTIONS, CmHud1Options),
    EV_COMMAND(CM_DEFAULTVALUES, CmDefaultValues), EV_COMMAND(CM_CHECKREGISTER, CmCheckRegister),
    EV_COMMAND(CM_LEDGER, CmLedger), EV_COMMAND(CM_FILEBALANCE, CmFileBalance),
    EV_COMMAND(CM_EXPORT1099, CmExport1099), EV_COMMAND(CM_ADJUSTMENTS, CmAdjustments),
    EV_COMMAND(CM_BANKEDITOR, CmBankEditor), EV_COMMAND(CM_DISBURSE, CmDisburse),
    EV_COMMAND(CM_POSTDEPOSITS, CmPostDeposits), EV_COMMAND(CM_DEFAULTACCOUNT, CmDefaultAccount),
    EV_COMMAND(CM_ACCOUNTEDITOR, CmAccountEditor), EV_COMMAND(CM_CHECKFORM, CmCheckForm),
    EV_COMMAND(CM_RECONCILE, CmReconcile), EV_WM_ENTERIDLE, END_RESPONSE_TABLE;
