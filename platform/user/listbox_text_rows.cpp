/*
** Painting a text list box's rows. A jump of the selection repaints every visible row, and the
** style's item drawing lays each row's text out three times (to size it, to see whether it
** must be elided, to draw it); here it is shaped once, to be drawn, its fit told from its
** characters' advances, and the style still draws the rest.
*/
#include "platform/user/listbox_text_rows.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace {

/* The colour group the style picks the text's pen from. */
QPalette::ColorGroup TextGroup(const QStyleOptionViewItem& option) {
  if (!(option.state & QStyle::State_Enabled)) return QPalette::Disabled;
  return option.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
}

/* Only a row of plain text on one line, left to right from the left edge, is drawn here (a
   tab the style's layout would take to a tab stop). */
bool IsPlainRow(const QStyleOptionViewItem& option) {
  constexpr auto kOthers = QStyleOptionViewItem::HasCheckIndicator |
                           QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
  Qt::Alignment placed = QStyle::visualAlignment(option.direction, option.displayAlignment);
  return !(option.features & kOthers) && !option.text.isEmpty() &&
         !option.text.contains(QChar::LineSeparator) && !option.text.contains(QLatin1Char('\t')) &&
         !(option.state & QStyle::State_Editing) && option.backgroundBrush.style() == Qt::NoBrush &&
         option.direction == Qt::LeftToRight && (placed & Qt::AlignLeft);
}

/* At least the width the text takes once shaped, found without shaping it: each character's
   own advance, and one widest character more for what kerning may add. */
qreal WidthBound(const QFontMetricsF& metrics, const QString& text) {
  qreal bound = metrics.maxWidth();
  for (QChar c : text) bound += metrics.horizontalAdvance(c);
  return bound;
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
  // The style lays the text out as one line and centres the line's height in the room; a
  // line of one font is as high as the font's ascent and descent together, rounded up.
  QFontMetricsF metrics(row.font);
  bool fits = WidthBound(metrics, row.text) <= room.width() ||
              metrics.horizontalAdvance(row.text) <= room.width();
  if (!fits) {
    QStyledItemDelegate::paint(painter, option, index);  // elided: the style's way
    return;
  }
  QSize used(0, int(std::ceil(metrics.ascent() + metrics.descent())));
  QRect placed = QStyle::alignedRect(row.direction, row.displayAlignment, used, room);
  painter->save();
  painter->setClipRect(row.rect);
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &row, painter, widget);
  QPalette::ColorRole pen =
      row.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
  painter->setPen(row.palette.color(TextGroup(row), pen));
  painter->drawText(QPointF(room.x(), placed.y() + metrics.ascent()), row.text);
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
