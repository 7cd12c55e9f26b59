/*
** Where statement fields stand: which are shown at the scroll position, repainting them and
** their partners, bringing a field into view, and which fields are never edited.
*/
#include "statement/field_engine.h"

#include "platform/framework/scroller.h"
#include "statement/respa_window.h"
#include "tableaccess/field_list.h"

#include "hud_field_names.h"

#include <algorithm>

namespace {

/* The client area in form coordinates. */
TRect VisibleFormArea(RespaWindow* view) {
  TRect client = view->GetClientRect();
  long left = view->Scroller->XPos * view->Scroller->XUnit;
  long top = view->Scroller->YPos * view->Scroller->YUnit;
  return TRect(left, top, left + client.Width(), top + client.Height());
}

namespace id = field_id;

/* The fields the user never edits: the file number, the totals, and the lines the rules
   fill (506, and the amounts of 1201 to 1203). */
constexpr int kDisplayOnlyIds[] = {
    id::kFileNum,        id::kA1400B_Line103,  id::kA120_Line120,   id::kA420_Line420,
    id::kA220_Line220,   id::kA120_Line301,    id::kA220_Line302,   id::kA303,
    id::kA1400S_Line502, id::kS506_Line506,    id::kA506_Line506,   id::kA520_Line520,
    id::kA420_Line601,   id::kA520_Line602,    id::kA603,           id::kA1201B,
    id::kA1201S,         id::kA1202B,          id::kA1202S,         id::kA1203B,
    id::kA1203S,         id::kA1400B_Line1400, id::kA1400S_Line1400};

/* Showings of a total whose other showing is not repainted with them: the rules computing
   these totals repaint both of their lines themselves. */
constexpr int kUnpartneredIds[] = {id::kA120_Line120,  id::kA120_Line301, id::kA220_Line220,
                                   id::kA220_Line302,  id::kA420_Line420, id::kA420_Line601,
                                   id::kA520_Line520,  id::kA520_Line602, id::kA1400B_Line103,
                                   id::kA1400S_Line502};

template <std::size_t N>
bool Holds(const int (&ids)[N], int fieldId) {
  return std::find(std::begin(ids), std::end(ids), fieldId) != std::end(ids);
}

}  // namespace

bool IsFieldVisible(RespaWindow* view, const TFieldNode* field) {
  if (!field || !view->Scroller) return false;
  TRect area = VisibleFormArea(view);
  return field->bottom >= area.top && field->top <= area.bottom && field->right >= area.left &&
         field->left <= area.right;
}

void InvalidateField(RespaWindow* view, const TFieldNode* field) {
  if (!view->HWindow || !IsFieldVisible(view, field)) return;
  // A recalculation asks for every field of its rules; most of them show what they showed.
  if (view->ShowsText(field, FieldShownText(view, field))) return;
  long dx = view->Scroller->XPos * view->Scroller->XUnit;
  long dy = view->Scroller->YPos * view->Scroller->YUnit;
  // The frame is drawn on the right and bottom edges too.
  view->InvalidateRect(
      TRect(field->left - dx, field->top - dy, field->right + 1 - dx, field->bottom + 1 - dy),
      true);
}

void InvalidateFieldById(RespaWindow* view, int id) {
  InvalidateField(view, FindFieldByNumber(&gRespaFieldList, id));
}

/* The other showing of the stored field a field shows, as the form places them. */
int PartnerFieldId(int fieldId) {
  if (Holds(kUnpartneredIds, fieldId)) return 0;
  for (const field_id::ShownTwice& pair : field_id::kShownTwice) {
    if (pair.first == fieldId) return pair.second;
    if (pair.second == fieldId) return pair.first;
  }
  return 0;
}

void InvalidateDependentFields(RespaWindow* view, const TFieldNode* field) {
  if (!field) return;
  if (int partner = PartnerFieldId(field->fieldId)) InvalidateFieldById(view, partner);
}

bool IsDisplayOnlyField(RespaWindow*, const TFieldNode* field) {
  if (!field) return true;
  return Holds(kDisplayOnlyIds, field->fieldId);
}

void ScrollFieldIntoView(RespaWindow* view, const TFieldNode* field) {
  if (!field || !view->Scroller) return;
  TScroller* scroller = view->Scroller;
  TRect area = VisibleFormArea(view);
  if (field->bottom > area.bottom || field->top < area.top) {
    long row = std::max(0L, static_cast<long>(field->top / scroller->YUnit - scroller->YPage / 2));
    scroller->ScrollTo(scroller->XPos, row);
  }
  area = VisibleFormArea(view);
  if (field->right > area.right || field->left < area.left) {
    long column =
        std::max(0L, static_cast<long>(field->left / scroller->XUnit - scroller->XPage / 5));
    scroller->ScrollTo(column, scroller->YPos);
  }
}
