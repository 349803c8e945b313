// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers shared by the calendar tests.

#include "widgets/Calendar.h"

#include <QApplication>
#include <QColor>
#include <QMouseEvent>
#include <QPalette>
#include <QTest>

namespace movira::test {

// The cell of a day of the month on view, or (-1, -1).
inline QPoint CellOfDay(const TCalendar& calendar, int day)
{
    return calendar.CellOfDay(day);
}

// The colour as an 8-bit pixel holds it.
inline QColor Rgb(const QColor& color)
{
    return QColor::fromRgba(color.rgba());
}

// The calendars paint with the active colour group.
inline QPalette ActivePalette(const QWidget& widget)
{
    QPalette palette = widget.palette();
    palette.setCurrentColorGroup(QPalette::Active);
    return palette;
}

// A double click as the desktop delivers it: press, release, double press,
// release. (QTest::mouseDClick leaves out the first release.)
inline void DoubleClick(QWidget* widget, Qt::MouseButton button, QPoint pos)
{
    QTest::mousePress(widget, button, {}, pos);
    QTest::mouseRelease(widget, button, {}, pos);
    const QPointF local(pos);
    QMouseEvent doublePress(QEvent::MouseButtonDblClick, local, widget->mapToGlobal(local), button,
                            button, Qt::NoModifier);
    QApplication::sendEvent(widget, &doublePress);
    QTest::mouseRelease(widget, button, {}, pos);
}

} // namespace movira::test
