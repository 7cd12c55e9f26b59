/*
** The list box's row painter against the style's own item drawing: the same pixels for plain
** rows, selected or not, enabled or not, in two fonts, and for the rows it leaves to the style
** (too long for the row, several lines, a tab, empty).
*/
#include "platform/testing/gui_test.h"
#include "platform/user/listbox_text_rows.h"

#include <QImage>
#include <QListView>
#include <QStringListModel>

namespace {

using ListBoxTextRows = GuiTest;

/* The view's rows drawn once by the style's delegate and once by the row painter. */
struct TwoDrawings {
  QImage styled, rows;
};

TwoDrawings DrawBoth(QListView& view) {
  TwoDrawings drawn;
  auto* styled = new QStyledItemDelegate(&view);
  auto* rows = new TextRowDelegate(&view);
  view.setItemDelegate(styled);
  drawn.styled = view.viewport()->grab().toImage();
  view.setItemDelegate(rows);
  drawn.rows = view.viewport()->grab().toImage();
  return drawn;
}

TEST_F(ListBoxTextRows, PaintsTheStylesPixelsForEveryKindOfRow) {
  QStringList texts = {"2003-000017",
                       "A",
                       "gjpqy under the line",
                       "",
                       QString("Two") + QChar::LineSeparator + "lines",
                       "A text far too long for the width of this list, so the style elides it",
                       "Caf\u00e9 \u00a7 1.234,50",
                       "   padded   ",
                       "Tab\tstop",
                       "WWWWWWWWWWWWWWWWWWWWWW",
                       "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii"};
  QStringListModel model(texts);
  QListView view;
  view.setModel(&model);
  view.setUniformItemSizes(true);
  view.setSelectionMode(QAbstractItemView::MultiSelection);
  view.resize(160, 220);
  view.show();
  view.selectionModel()->select(model.index(0, 0), QItemSelectionModel::Select);
  view.selectionModel()->select(model.index(5, 0), QItemSelectionModel::Select);
  view.selectionModel()->select(model.index(6, 0), QItemSelectionModel::Select);
  for (const char* family : {"", "DejaVu Serif"}) {
    QFont font = view.font();
    if (*family) font.setFamily(family), font.setPointSize(11);
    view.setFont(font);
    view.doItemsLayout();  // rows are laid out when the loop turns; the drawings need them now
    for (bool enabled : {true, false}) {
      view.setEnabled(enabled);
      TwoDrawings drawn = DrawBoth(view);
      ASSERT_FALSE(drawn.styled.isNull());
      EXPECT_EQ(drawn.rows, drawn.styled) << "font '" << family << "', enabled " << enabled;
    }
  }
}

}  // namespace
