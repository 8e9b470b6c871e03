// The media player's strip of nine buttons. No medium is ever opened in it,
// so the buttons are drawn greyed, and pressing one only reports that there
// is no device.
#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <array>

class MediaPlayerStrip : public QWidget
{
    Q_OBJECT

public:
    enum Button { Play, Pause, Stop, Next, Prev, Step, Back, Record, Eject };
    static constexpr int buttonCount = 9;

    explicit MediaPlayerStrip(QWidget *parent);

    QAbstractButton *button(Button which) const { return m_buttons[which]; }
    Button current() const { return m_current; }

    // What a press on a button does: the player's command, with its error
    // shown in the error box.
    void press(Button which);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setCurrent(Button which);

    std::array<QAbstractButton *, buttonCount> m_buttons{};
    Button m_current = Play;
};
