/*
** Checks a run left being printed. A station that stops between claiming a check's number
** and recording its page made leaves the check Printing: nobody knows whether the paper
** exists. Before a run and when the disbursing dialog opens, the user is shown them and says
** whether each was printed.
*/
#ifndef ZARNE_ACCOUNTING_INTERRUPTED_CHECKS_H
#define ZARNE_ACCOUNTING_INTERRUPTED_CHECKS_H

#include "platform/kernel/wintypes.h"

class TPXTable;

/* Asks about the Printing checks of bank account `bank` that no station is printing now
   (their records are not locked), all at once or check by check: Yes records a check
   Printed; No keeps its number in the book as a void check and puts the payment back to
   Ready, in one transaction; Cancel leaves it to be asked again. Answers whether any entry
   of the ledger changed. */
bool SettleInterruptedChecks(HWND owner, TPXTable& ledger, LONG bank);

#endif
