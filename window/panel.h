// A flat panel in a colour of its own with a thin raised bevel.
#pragma once

#include <QColor>
#include <QWidget>

class Panel : public QWidget
{
    Q_OBJECT

public:
    Panel(const QColor &colour, QWidget *parent);

    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
};
