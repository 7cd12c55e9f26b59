/*
** The statement fields edited through a choice list, and the list each chooses from: the
** loan type, line 506's commission line and the recording charges' paid-by letters. The
** layout marks these fields as choice fields and the statement's editor opens their lists,
** so both read them here.
*/
#ifndef ZARNE_HUDFORM_CHOICE_FIELDS_H
#define ZARNE_HUDFORM_CHOICE_FIELDS_H

namespace hudform {

enum class ChoiceList { kNone, kLoanTypes, kCommissionLines, kPaidBy };

/* The list a field's value is chosen from; kNone for a field typed into. */
inline ChoiceList ChoiceListOfField(int id) {
  switch (id) {
    case 184: return ChoiceList::kLoanTypes;
    case 379: return ChoiceList::kCommissionLines;
    case 509:
    case 511:
    case 513:
    case 517:
    case 519:
    case 523:
    case 525: return ChoiceList::kPaidBy;
    default: return ChoiceList::kNone;
  }
}

}  // namespace hudform

#endif
