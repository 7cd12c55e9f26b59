/*
** The painter of a text list box's rows: the pixels of Qt's styled view item, with the row's
** text shaped once to be drawn instead of laid out three times.
*/
#ifndef ZARNE_PLATFORM_USER_LISTBOX_TEXT_ROWS_H
#define ZARNE_PLATFORM_USER_LISTBOX_TEXT_ROWS_H

#include <QStyledItemDelegate>

/* Draws a row whose text fits on one line as the style's own item drawing would: its panel
   and focus frame by the style, the text drawn where the style would place it. Any other row
   (elided, several lines, a tab, an icon or a check box) is left to the style. */
class TextRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

#endif
