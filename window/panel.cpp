#include "panel.h"

#include <QPainter>
#include <qdrawutil.h>

Panel::Panel(const QColor &colour, QWidget *parent)
    : QWidget(parent)
    , m_colour(colour)
{
    // Paints every pixel itself, so Qt need not clear behind it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QBrush fill(m_colour);
    qDrawShadePanel(&painter, rect(), palette(), false, 1, &fill);
}
