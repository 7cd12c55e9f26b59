/*
** The controls of the ledger's entry dialogs, by dialog. The main program's .rc script of
** these dialogs carries the same numbers (it includes this header), so this header holds
** #define lines only.
*/
#ifndef ZARNE_ACCOUNTING_ACCOUNTING_IDS_H
#define ZARNE_ACCOUNTING_ACCOUNTING_IDS_H

/* Modify Deposit */
#define IDC_DEPOSIT_DEPOSITOR   102
#define IDC_DEPOSIT_DESCRIPTION 103
#define IDC_DEPOSIT_AMOUNT      104

#endif
