/*
** The controls of the disbursing dialog, the check form and the ledger's entry dialogs, by
** dialog. The main program's .rc scripts of these dialogs carry the same numbers (they
** include this header), so this header holds #define lines only.
*/
#ifndef ZARNE_ACCOUNTING_ACCOUNTING_IDS_H
#define ZARNE_ACCOUNTING_ACCOUNTING_IDS_H

/* Disbursing: the file, the account, the deposits' and the checks' grids with their buttons,
   the balance, and the buttons below. */
#define IDC_DISBURSE_BALANCE       103
#define IDC_DISBURSE_FILENUMBER    104
#define IDC_DISBURSE_CHOOSEFILE    105
#define IDC_DISBURSE_DEPOSITS      200
#define IDC_DISBURSE_ADDDEPOSIT    201
#define IDC_DISBURSE_MODIFYDEPOSIT 202
#define IDC_DISBURSE_DELETEDEPOSIT 203
#define IDC_DISBURSE_CHECKS        300
#define IDC_DISBURSE_ADDCHECK      401
#define IDC_DISBURSE_MODIFYCHECK   402
#define IDC_DISBURSE_DELETECHECK   403
#define IDC_DISBURSE_ACCOUNT       432
#define IDC_DISBURSE_AUTOCREATE    501
#define IDC_DISBURSE_PRINTCHECKS   502
#define IDC_DISBURSE_PRINTREPORT   503
#define IDC_DISBURSE_CHECKREQUEST  504

/* Check Form: a mock-up of a check, each item a button that opens its position dialog. */
#define IDC_CHECKFORM_FILENUMBER  101
#define IDC_CHECKFORM_PAYEE       103
#define IDC_CHECKFORM_NUMBER      106
#define IDC_CHECKFORM_SELLERS     121
#define IDC_CHECKFORM_BUYERS      122
#define IDC_CHECKFORM_SHORTDATE   123
#define IDC_CHECKFORM_AMOUNT      125
#define IDC_CHECKFORM_DATE        126
#define IDC_CHECKFORM_WORDS       127
#define IDC_CHECKFORM_DESCRIPTION 128
#define IDC_CHECKFORM_TEST        234
#define IDC_CHECKFORM_LOWERAMOUNT 888

/* Modify Deposit */
#define IDC_DEPOSIT_DEPOSITOR   102
#define IDC_DEPOSIT_DESCRIPTION 103
#define IDC_DEPOSIT_AMOUNT      104

#endif
