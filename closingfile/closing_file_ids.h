/*
** The controls of the closing-file and title-item dialogs, by dialog. The main program's .rc
** scripts of these dialogs carry the same numbers (they include this header), so this header
** holds #define lines only.
*/
#ifndef ZARNE_CLOSINGFILE_CLOSING_FILE_IDS_H
#define ZARNE_CLOSINGFILE_CLOSING_FILE_IDS_H

/* Buyers and Sellers: the four parties, the grantee or grantor text and the estate. */
#define IDC_PARTYLIST_ESTATE  101
#define IDC_PARTYLIST_PREVIEW 401
#define IDC_PARTYLIST_PARTY1  501
#define IDC_PARTYLIST_PARTY2  502
#define IDC_PARTYLIST_PARTY3  503
#define IDC_PARTYLIST_PARTY4  504

/* One buyer or seller, with the signature block as it will print (seven statics). */
#define IDC_PARTY_NAME      101
#define IDC_PARTY_SUFFIX    102
#define IDC_PARTY_SIG1      103
#define IDC_PARTY_SIG1TITLE 104
#define IDC_PARTY_SIG2      105
#define IDC_PARTY_SIG2TITLE 106
#define IDC_PARTY_STREET    107
#define IDC_PARTY_CITY      108
#define IDC_PARTY_STATE     109
#define IDC_PARTY_ZIP       110
#define IDC_PARTY_PREVIEW1  111
#define IDC_PARTY_PREVIEW2  112
#define IDC_PARTY_PREVIEW3  113
#define IDC_PARTY_PREVIEW4  114
#define IDC_PARTY_PREVIEW5  115
#define IDC_PARTY_PREVIEW6  116
#define IDC_PARTY_PREVIEW7  117
#define IDC_PARTY_TAXID     118

/* Lender */
#define IDC_LENDER_NAME      101
#define IDC_LENDER_SUFFIX    102
#define IDC_LENDER_SIG1      103
#define IDC_LENDER_SIG1TITLE 104
#define IDC_LENDER_SIG2      105
#define IDC_LENDER_SIG2TITLE 106
#define IDC_LENDER_STREET    107
#define IDC_LENDER_CITY      108
#define IDC_LENDER_STATE     109
#define IDC_LENDER_ZIP       110
#define IDC_LENDER_ESTATE    193
#define IDC_LENDER_ASSIGNS   198

/* Settlement Agent */
#define IDC_AGENT_NAME   101
#define IDC_AGENT_STREET 107
#define IDC_AGENT_CITY   108
#define IDC_AGENT_STATE  109
#define IDC_AGENT_ZIP    110
#define IDC_AGENT_TAXID  118
#define IDC_AGENT_FIRM   200

/* Property */
#define IDC_PROPERTY_STREET      107
#define IDC_PROPERTY_CITY        108
#define IDC_PROPERTY_STATE       109
#define IDC_PROPERTY_ZIP         110
#define IDC_PROPERTY_ID          111
#define IDC_PROPERTY_LEGALBUTTON 112
#define IDC_PROPERTY_LEGALTEXT   180
#define IDC_PROPERTY_COUNTY      201
#define IDC_PROPERTY_TAXYEAR     301

/* Schedule A: the commitment, the owner's policy and the loan policy. */
#define IDC_SCHEDULEA_COMMITNUM   101
#define IDC_SCHEDULEA_COMMITDATE  102
#define IDC_SCHEDULEA_COMMITTIME  103
#define IDC_SCHEDULEA_OWNERNUM    104
#define IDC_SCHEDULEA_OWNERDATE   105
#define IDC_SCHEDULEA_OWNERTIME   106
#define IDC_SCHEDULEA_OWNERAMOUNT 107
#define IDC_SCHEDULEA_DEEDDATE    108
#define IDC_SCHEDULEA_DEEDBOOK    109
#define IDC_SCHEDULEA_DEEDPAGE    110
#define IDC_SCHEDULEA_LOANNUM     111
#define IDC_SCHEDULEA_LOANDATE    112
#define IDC_SCHEDULEA_LOANTIME    113
#define IDC_SCHEDULEA_LOANAMOUNT  114
#define IDC_SCHEDULEA_MTGDATE     115
#define IDC_SCHEDULEA_MTGBOOK     116
#define IDC_SCHEDULEA_MTGPAGE     117

/* Tracking */
#define IDC_TRACKING_SETUP 113

/* Requirements: the recording requirements' list and buttons, and the other requirements'. */
#define IDC_REQUIREMENTS_RECLOAD   100
#define IDC_REQUIREMENTS_RECLIST   101
#define IDC_REQUIREMENTS_RECADD    201
#define IDC_REQUIREMENTS_RECMODIFY 202
#define IDC_REQUIREMENTS_RECDELETE 203
#define IDC_REQUIREMENTS_OTHLOAD   300
#define IDC_REQUIREMENTS_OTHLIST   301
#define IDC_REQUIREMENTS_OTHADD    401
#define IDC_REQUIREMENTS_OTHMODIFY 402
#define IDC_REQUIREMENTS_OTHDELETE 403

/* Exceptions */
#define IDC_EXCEPTIONS_LOAD   100
#define IDC_EXCEPTIONS_LIST   101
#define IDC_EXCEPTIONS_ADD    201
#define IDC_EXCEPTIONS_MODIFY 202
#define IDC_EXCEPTIONS_DELETE 203

/* One title item */
#define IDC_TITLEITEM_BOTH       201
#define IDC_TITLEITEM_OWNER      202
#define IDC_TITLEITEM_LOAN       203
#define IDC_TITLEITEM_TEXTBUTTON 301
#define IDC_TITLEITEM_TEXT       180

#endif
