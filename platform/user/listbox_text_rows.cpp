/*
** Painting a text list box's rows. A jump of the selection repaints every visible row, and the
** style's item drawing shapes each row's text three times (to size it, to see whether it must
** be elided, to draw it); here it is shaped once, and the style still draws the rest.
*/
#include "platform/user/listbox_text_rows.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace {

/* The colour group the style picks the text's pen from. */
QPalette::ColorGroup TextGroup(const QStyleOptionViewItem& option) {
  if (!(option.state & QStyle::State_Enabled)) return QPalette::Disabled;
  return option.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
}

/* Only a row of plain text on one line is drawn here. */
bool IsPlainRow(const QStyleOptionViewItem& option) {
  constexpr auto kOthers = QStyleOptionViewItem::HasCheckIndicator |
                           QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
  return !(option.features & kOthers) && !option.text.isEmpty() &&
         !option.text.contains(QChar::LineSeparator) && !(option.state & QStyle::State_Editing) &&
         option.backgroundBrush.style() == Qt::NoBrush;
}

}  // namespace

void TextRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  QStyleOptionViewItem row = option;
  initStyleOption(&row, index);
  const QWidget* widget = row.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  if (!IsPlainRow(row)) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  // The text's room: the row less the focus frame's margin on each side.
  int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  QRect room = row.rect.adjusted(margin, 0, -margin, 0);
  QTextOption layoutOption;
  layoutOption.setWrapMode(QTextOption::ManualWrap);
  layoutOption.setTextDirection(row.direction);
  layoutOption.setAlignment(QStyle::visualAlignment(row.direction, row.displayAlignment));
  QTextLayout layout(row.text, row.font);
  layout.setTextOption(layoutOption);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(room.width());
  line.setPosition(QPointF(0, 0));
  layout.endLayout();
  if (line.naturalTextWidth() > room.width() || layout.lineCount() != 1) {
    QStyledItemDelegate::paint(painter, option, index);  // elided: the style's way
    return;
  }
  QSize used(int(line.naturalTextWidth()), int(line.height()));
  QRect placed = QStyle::alignedRect(row.direction, row.displayAlignment, used, room);
  painter->save();
  painter->setClipRect(row.rect);
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &row, painter, widget);
  QPalette::ColorRole pen =
      row.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
  painter->setPen(row.palette.color(TextGroup(row), pen));
  layout.draw(painter, QPointF(room.x(), placed.y()));
  if (row.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(row);
    focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &row, widget);
    focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
    QPalette::ColorGroup group =
        row.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    focus.backgroundColor = row.palette.color(
        group, row.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
  }
  painter->restore();
}
