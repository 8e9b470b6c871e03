#include "panel.h"

#include <QPainter>
#include <qdrawutil.h>

Panel::Panel(const QColor &colour, QWidget *parent)
    : QWidget(parent)
    , m_colour(colour)
{
    // Paints every pixel itself, so Qt need not clear behind it first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    // The panel's colour stays what it is under any desktop theme, so the
    // text on it must too: dark, as the window was designed. Children inherit
    // it; everything outside the panel keeps following the theme, and a
    // palette change of the whole application leaves this one role alone.
    QPalette textOnPanel;
    textOnPanel.setColor(QPalette::WindowText, Qt::black);
    textOnPanel.setColor(QPalette::Text, Qt::black);
    setPalette(textOnPanel);
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QBrush fill(m_colour);
    qDrawShadePanel(&painter, rect(), palette(), false, 1, &fill);
}
