/*
** The dispatch table of the built-in rules and RecalcForField over it.
*/
#include "statement/recalc_dispatch.h"

#include "statement/recalc_field_scripts.h"
#include "statement/recalc_rules.h"
#include "tableaccess/field_list.h"

#include "hud_field_names.h"

#include <array>

// Pairs a rule function with its own name as text, so each RecalcRule carries the name of the
// function it runs.
#define RULE(name) \
  RecalcRule { #name, name }

namespace {

/* Fields by the form's names for them: A101 is line 101's amount, DB106 and PA106DAYS the
   first and last of line 106's proration fields; a field both columns show carries its line. */
namespace id = field_id;

using Rules = std::vector<RecalcRule>;
using Ids = std::vector<FieldIdSpan>;

/* Single ids as spans of one. */
Ids Each(std::initializer_list<int> ids) {
  // For example, Each({5, 9}) gives the spans {5, 5} and {9, 9}.
  Ids spans;
  for (int id : ids) spans.push_back({id, id});
  return spans;
}

// head is taken by copy and returned with tail appended, so the shared lists passed in are never
// changed.
Rules Then(Rules head, const Rules& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

const Rules& BorrowerTail() {
  static const Rules tail{RULE(Total1400B), RULE(Total120), RULE(Total303)};
  return tail;
}
const Rules& SellerTail() {
  static const Rules tail{RULE(Total1400S), RULE(Total520), RULE(Total603)};
  return tail;
}
// Covers both sides: both 1000 sums first, then the borrower chain, then the seller chain.
const Rules& ReserveTail() {
  static const Rules tail{RULE(Sum1000B), RULE(Sum1000S),   RULE(Total1400B), RULE(Total120),
                          RULE(Total303), RULE(Total1400S), RULE(Total520),   RULE(Total603)};
  return tail;
}
// Both 1200 sums, both 1400 totals and all four line totals run, with 303 and 603 last.
const Rules& RecordingTail() {
  static const Rules tail{RULE(Sum1200B), RULE(Sum1200S), RULE(Total1400B), RULE(Total1400S),
                          RULE(Total120), RULE(Total420), RULE(Total220),   RULE(Total520),
                          RULE(Total303), RULE(Total603)};
  return tail;
}
const Rules& LineTotals100() {
  static const Rules rules{RULE(Total120), RULE(Total420), RULE(Total303), RULE(Total603)};
  return rules;
}
const Rules& LineTotals200() {
  static const Rules rules{RULE(Total220), RULE(Total520), RULE(Total303), RULE(Total603)};
  return rules;
}
const Rules& Commission1400() {
  static const Rules rules{RULE(Total1400B), RULE(Total1400S), RULE(Total120),
                           RULE(Total520),   RULE(Total303),   RULE(Total603)};
  return rules;
}
// Expands to Sum800B, Total1400B, Total120, Total303, Sum800S, Total1400S, Total520 and Total603,
// in that order.
const Rules& LoanChargeTail() {
  static const Rules rules =
      Then(Then({RULE(Sum800B)}, BorrowerTail()), Then({RULE(Sum800S)}, SellerTail()));
  return rules;
}

/* Lines 101 to 520: the summaries of both sides, and their prorations. */
std::vector<DispatchRow> SummaryRows() {
  return {
      {Each({id::kA101_Line101, id::kA102_Line102, id::kA106_Line106, id::kA107_Line107,
             id::kA108_Line108, id::kA109_Line109, id::kA110_Line110, id::kA111_Line111,
             id::kA112_Line112, id::kA101_Line401, id::kA102_Line402, id::kA106_Line406,
             id::kA107_Line407, id::kA108_Line408, id::kA109_Line409, id::kA110_Line410,
             id::kA111_Line411, id::kA112_Line412}),
       LineTotals100()},
      {Each({id::kA104, id::kA105}), {RULE(Total120), RULE(Total303)}},
      {{{id::kDB106_Line106, id::kPA106DAYS_Line106}, {id::kDB106_Line406, id::kPA106DAYS_Line406}},
       Then({RULE(Prorate106)}, LineTotals100())},
      {{{id::kDB107_Line107, id::kPA107DAYS_Line107}, {id::kDB107_Line407, id::kPA107DAYS_Line407}},
       Then({RULE(Prorate107)}, LineTotals100())},
      {{{id::kDB108_Line108, id::kPA108DAYS_Line108}, {id::kDB108_Line408, id::kPA108DAYS_Line408}},
       Then({RULE(Prorate108)}, LineTotals100())},
      {Each({id::kA403, id::kA404, id::kA405}), {RULE(Total420), RULE(Total603)}},
      {Each({id::kA201}), {RULE(Compute507), RULE(Total220), RULE(Total303)}},
      {Each({id::kA202}),
       {RULE(Compute801), RULE(Compute802), RULE(Sum800B), RULE(Total1400B), RULE(Total120),
        RULE(Total220), RULE(Total303), RULE(Sum800S), RULE(Total1400S), RULE(Total520),
        RULE(Total603)}},
      {Each({id::kA203_Line203, id::kA209_Line209, id::kA210_Line210, id::kA211_Line211,
             id::kA212_Line212, id::kA213_Line213, id::kA214_Line214, id::kA215_Line215,
             id::kA216_Line216, id::kA217_Line217, id::kA218_Line218, id::kA219_Line219,
             id::kA203_Line503, id::kA209_Line509, id::kA210_Line510, id::kA211_Line511,
             id::kA212_Line512, id::kA213_Line513, id::kA214_Line514, id::kA215_Line515,
             id::kA216_Line516, id::kA217_Line517, id::kA218_Line518, id::kA219_Line519}),
       LineTotals200()},
      {Each({id::kA204, id::kA205, id::kA206, id::kA207, id::kA208}),
       {RULE(Total220), RULE(Total303)}},
      {{{id::kDB210_Line210, id::kPA210DAYS_Line210}, {id::kDB210_Line510, id::kPA210DAYS_Line510}},
       Then({RULE(Prorate210)}, LineTotals200())},
      {{{id::kDB211_Line211, id::kPA211DAYS_Line211}, {id::kDB211_Line511, id::kPA211DAYS_Line511}},
       Then({RULE(Prorate211)}, LineTotals200())},
      {{{id::kDB212_Line212, id::kPA212DAYS_Line212}, {id::kDB212_Line512, id::kPA212DAYS_Line512}},
       Then({RULE(Prorate212)}, LineTotals200())},
      {Each({id::kA501}), {RULE(Compute507), RULE(Total520), RULE(Total603)}},
      {{{id::kA504, id::kA505}, {id::kA508, id::kA508}}, {RULE(Total520), RULE(Total603)}},
  };
}

/* Lines 700 to 704: the sales commission and its division. */
std::vector<DispatchRow> CommissionRows() {
  return {
      {Each({id::kA506_Line506, id::kA506_Line703}),
       Then({RULE(Compute703), RULE(Compute507)}, Commission1400())},
      {{{id::kPA700, id::kPC700}}, Then({RULE(ComputeCommission)}, Commission1400())},
      {Each({id::kA700}), Then({RULE(SplitCommission)}, Commission1400())},
      {Each({id::kA701}), {RULE(Split701)}},
      {Each({id::kA702}), {RULE(Split702)}},
      {Each({id::kA703B, id::kA704B}), BorrowerTail()},
      {Each({id::kA703S, id::kA704S}), SellerTail()},
  };
}

/* Lines 801 to 820: the items payable in connection with the loan. */
std::vector<DispatchRow> LoanRows() {
  // Each borrower amount sums its column and then runs the borrower chain; seller amounts do the
  // same on the seller side.
  return {
      {Each({id::kA801B, id::kA802B, id::kA803B, id::kA804B, id::kA805B, id::kA806B, id::kA807B,
             id::kA808B, id::kA809B, id::kA810B, id::kA811B, id::kA812B, id::kA813B, id::kA814B,
             id::kA815B, id::kA816B, id::kA817B, id::kA818B, id::kA819B, id::kA820B}),
       Then({RULE(Sum800B)}, BorrowerTail())},
      {Each({id::kA801S, id::kA802S, id::kA803S, id::kA804S, id::kA805S, id::kA806S, id::kA807S,
             id::kA808S, id::kA809S, id::kA810S, id::kA811S, id::kA812S, id::kA813S, id::kA814S,
             id::kA815S, id::kA816S, id::kA817S, id::kA818S, id::kA819S, id::kA820S}),
       Then({RULE(Sum800S)}, SellerTail())},
  };
}

/* Lines 901 to 906: the items the lender requires paid in advance. */
std::vector<DispatchRow> PrepaidRows() {
  // The fields from DB901 to PD901 drive Compute901, then both 900 sums and every total; the
  // amount rows sum only their own column.
  return {
      {{{id::kDB901, id::kPD901}},
       {RULE(Compute901), RULE(Sum900B), RULE(Sum900S), RULE(Total1400B), RULE(Total1400S),
        RULE(Total120), RULE(Total303), RULE(Total520), RULE(Total603)}},
      {Each({id::kA901B, id::kA902B, id::kA903B, id::kA904B, id::kA905B, id::kA906B}),
       Then({RULE(Sum900B)}, BorrowerTail())},
      {Each({id::kA901S, id::kA902S, id::kA903S, id::kA904S, id::kA905S, id::kA906S}),
       Then({RULE(Sum900S)}, SellerTail())},
  };
}

/* Lines 1001 to 1009: the reserves deposited with the lender. */
std::vector<DispatchRow> ReserveRows() {
  // Each of reserves 1001 to 1008 has its own span of fields, from M to PA, and its own rule,
  // followed by the two-sided ReserveTail. The seller amounts 1001 to 1008 form one span, and 1009
  // is a span of one.
  return {
      {{{id::kM1001, id::kPA1001}}, Then({RULE(Reserve1001)}, ReserveTail())},
      {{{id::kM1002, id::kPA1002}}, Then({RULE(Reserve1002)}, ReserveTail())},
      {{{id::kM1003, id::kPA1003}}, Then({RULE(Reserve1003)}, ReserveTail())},
      {{{id::kM1004, id::kPA1004}}, Then({RULE(Reserve1004)}, ReserveTail())},
      {{{id::kM1005, id::kPA1005}}, Then({RULE(Reserve1005)}, ReserveTail())},
      {{{id::kM1006, id::kPA1006}}, Then({RULE(Reserve1006)}, ReserveTail())},
      {{{id::kM1007, id::kPA1007}}, Then({RULE(Reserve1007)}, ReserveTail())},
      {{{id::kM1008, id::kPA1008}}, Then({RULE(Reserve1008)}, ReserveTail())},
      {Each({id::kA1001B, id::kA1002B, id::kA1003B, id::kA1004B, id::kA1005B, id::kA1006B,
             id::kA1007B, id::kA1008B, id::kA1009B}),
       Then({RULE(Sum1000B)}, BorrowerTail())},
      {{{id::kA1001S, id::kA1008S}, {id::kA1009S, id::kA1009S}},
       Then({RULE(Sum1000S)}, SellerTail())},
  };
}

/* Lines 1101 to 1115: the title charges. */
std::vector<DispatchRow> TitleRows() {
  return {
      {Each({id::kA1101B, id::kA1102B, id::kA1103B, id::kA1104B, id::kA1105B, id::kA1106B,
             id::kA1107B, id::kA1108B, id::kA1111B, id::kA1112B, id::kA1113B, id::kA1114B,
             id::kA1115B}),
       Then({RULE(Sum1100B)}, BorrowerTail())},
      {Each({id::kA1101S, id::kA1102S, id::kA1103S, id::kA1104S, id::kA1105S, id::kA1106S,
             id::kA1107S, id::kA1108S, id::kA1111S, id::kA1112S, id::kA1113S, id::kA1114S,
             id::kA1115S}),
       Then({RULE(Sum1100S)}, SellerTail())},
  };
}

/* Lines 1201 to 1207: government recording and transfer charges. */
std::vector<DispatchRow> RecordingRows() {
  // Each of 1201 to 1203 spans its fields from the A...D field to its P field and splits the
  // charge before the two-sided RecordingTail runs.
  return {
      {{{id::kA1201D, id::kP1201R}}, Then({RULE(Split1201)}, RecordingTail())},
      {{{id::kA1202D, id::kP1202M}}, Then({RULE(Split1202)}, RecordingTail())},
      {{{id::kA1203D, id::kP1203M}}, Then({RULE(Split1203)}, RecordingTail())},
      {Each({id::kA1204B, id::kA1205B, id::kA1206B, id::kA1207B}),
       Then({RULE(Sum1200B)}, BorrowerTail())},
      {Each({id::kA1204S, id::kA1205S, id::kA1206S, id::kA1207S}),
       Then({RULE(Sum1200S)}, SellerTail())},
  };
}

/* Lines 1301 to 1310: the additional settlement charges. */
std::vector<DispatchRow> AdditionalRows() {
  return {
      {Each({id::kA1301B, id::kA1302B, id::kA1303B, id::kA1304B, id::kA1305B, id::kA1306B,
             id::kA1307B, id::kA1308B, id::kA1309B, id::kA1310B}),
       Then({RULE(Sum1300B)}, BorrowerTail())},
      {Each({id::kA1301S, id::kA1302S, id::kA1303S, id::kA1304S, id::kA1305S, id::kA1306S,
             id::kA1307S, id::kA1308S, id::kA1309S, id::kA1310S}),
       Then({RULE(Sum1300S)}, SellerTail())},
  };
}

/* The percentages of lines 801 and 802, which charge the loan amount. */
std::vector<DispatchRow> LoanPercentRows() {
  // A percentage change recomputes its line's charge, then runs both 800 sums and both sides'
  // chains through LoanChargeTail.
  return {
      {Each({id::kPC801}), Then({RULE(Compute801)}, LoanChargeTail())},
      {Each({id::kPC802}), Then({RULE(Compute802)}, LoanChargeTail())},
  };
}

// Concatenates the parts in this order; where an id falls in more than one row, RowsById keeps the
// later row.
std::vector<DispatchRow> BuildRows() {
  std::vector<DispatchRow> rows;
  for (auto part : {SummaryRows, CommissionRows, LoanRows, PrepaidRows, ReserveRows, TitleRows,
                    RecordingRows, AdditionalRows, LoanPercentRows}) {
    std::vector<DispatchRow> more = part();
    rows.insert(rows.end(), more.begin(), more.end());
  }
  return rows;
}

/* The lowest and highest ids a row may name; outside them no field has a rule. */
constexpr int kFirstRuleId = id::kA704B;
constexpr int kLastRuleId = id::kA1310S;

/* Row by field id, filled once from the rows. */
const std::array<const DispatchRow*, kLastRuleId + 1>& RowsById() {
  // Built once, on first call, into a table indexed directly by field id: every id of every span
  // points at its row, later rows overwrite earlier ones, and ids no row names stay null. The
  // pointers aim into the static vector of RecalcDispatchRows, which never changes after it is
  // built. Each span must lie within 0 to kLastRuleId, because the table is indexed without a
  // check.
  static const std::array<const DispatchRow*, kLastRuleId + 1> byId = [] {
    std::array<const DispatchRow*, kLastRuleId + 1> table{};
    for (const DispatchRow& row : RecalcDispatchRows())
      for (const FieldIdSpan& span : row.ids)
        for (int id = span.first; id <= span.last; ++id) table[id] = &row;
    return table;
  }();
  return byId;
}

}  // namespace

// Built once, on first call; RowsById holds pointers into it, so it must not change afterwards.
const std::vector<DispatchRow>& RecalcDispatchRows() {
  static const std::vector<DispatchRow> rows = BuildRows();
  return rows;
}

const DispatchRow* DispatchRowForId(int fieldId) {
  // Ids outside the range are refused before the table is indexed; inside it, an id that no row
  // names also gives null.
  if (fieldId < kFirstRuleId || fieldId > kLastRuleId) return nullptr;
  return RowsById()[fieldId];
}

// Holds only sums, splits and totals: the section sums and splits first, then both 1400 totals,
// then the four line totals, with 303 and 603 last. It holds no Compute, Prorate or Reserve rule.
const std::vector<RecalcRule>& RecalcAllRules() {
  static const Rules rules{RULE(Sum800B),    RULE(Sum800S),   RULE(Sum900B),   RULE(Sum900S),
                           RULE(Sum1000B),   RULE(Sum1000S),  RULE(Sum1100B),  RULE(Sum1100S),
                           RULE(Split1201),  RULE(Split1202), RULE(Split1203), RULE(Sum1200B),
                           RULE(Sum1200S),   RULE(Sum1300B),  RULE(Sum1300S),  RULE(Total1400B),
                           RULE(Total1400S), RULE(Total120),  RULE(Total420),  RULE(Total220),
                           RULE(Total520),   RULE(Total303),  RULE(Total603)};
  return rules;
}

// Runs every rule of RecalcAllRules in its listed order.
void RecalcAll(RecalcView& view) {
  for (const RecalcRule& rule : RecalcAllRules()) rule.run(view);
}

// An id with no row runs nothing.
void RunRulesForFieldId(RecalcView& view, int fieldId) {
  if (const DispatchRow* row = DispatchRowForId(fieldId))
    for (const RecalcRule& rule : row->rules) rule.run(view);
}

// A null field does nothing. When RunFieldScript returns true, the field script replaces the
// built-in rules, which run only when it returns false.
void RecalcForField(RecalcView& view, const TFieldNode* field) {
  if (!field) return;
  if (RunFieldScript(view, field)) return;
  RunRulesForFieldId(view, field->fieldId);
}
