/*
** The statement window's numbers: the commands it answers (the file commands of the main
** program's menu, the closing-file dialogs, its field menu's Calendar and Prorater) and the
** bitmap of its background. The main program's .rc scripts carry the same numbers (the
** shell's id header includes this one), so this header holds #define lines only.
*/
#ifndef ZARNE_STATEMENT_STATEMENT_IDS_H
#define ZARNE_STATEMENT_STATEMENT_IDS_H

/* File menu */
#define CM_FILESAVE     24333
#define CM_FILESAVEAS   24334
#define CM_FILEPRINT    24337
#define CM_FILECLOSE    24339
#define CM_FILEMERGE    1
#define CM_FILETRACKING 9070

/* Parties and title */
#define CM_BUYERS          4
#define CM_SELLERS         5
#define CM_LENDER          6
#define CM_SETTLEMENTAGENT 7
#define CM_PROPERTY        8
#define CM_SCHEDULEA       9
#define CM_REQUIREMENTS    10
#define CM_EXCEPTIONS      11

/* The field menu */
#define CM_CALENDAR 901
#define CM_PRORATER 902

/* The background pattern */
#define IDB_STATEMENT 19000

#endif
