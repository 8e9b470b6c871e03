#include "mediaplayerstrip.h"

#include "errorbox.h"

#include <QKeyEvent>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

class NoDeviceError : public std::runtime_error
{
public:
    NoDeviceError()
        : std::runtime_error("MCI デバイスがありません")
    {
    }
};

// The glyph of each button in a 16 × 16 box.
QPainterPath glyph(MediaPlayerStrip::Button which)
{
    using B = MediaPlayerStrip::Button;
    QPainterPath path;
    const auto triangle = [&path](qreal x, qreal width, bool right) {
        const qreal tip = right ? x + width : x;
        const qreal base = right ? x : x + width;
        path.moveTo(base, 3);
        path.lineTo(tip, 8);
        path.lineTo(base, 13);
        path.closeSubpath();
    };
    switch (which) {
    case B::Play:
        triangle(5, 7, true);
        break;
    case B::Pause:
        path.addRect(4, 3, 3, 10);
        path.addRect(9, 3, 3, 10);
        break;
    case B::Stop:
        path.addRect(4, 4, 8, 8);
        break;
    case B::Next:
        triangle(2, 5, true);
        triangle(7, 5, true);
        path.addRect(12, 3, 2, 10);
        break;
    case B::Prev:
        path.addRect(2, 3, 2, 10);
        triangle(4, 5, false);
        triangle(9, 5, false);
        break;
    case B::Step:
        triangle(4, 6, true);
        path.addRect(11, 3, 2, 10);
        break;
    case B::Back:
        path.addRect(3, 3, 2, 10);
        triangle(6, 6, false);
        break;
    case B::Record:
        path.addEllipse(4, 4, 8, 8);
        break;
    case B::Eject:
        path.moveTo(3, 9);
        path.lineTo(8, 3);
        path.lineTo(13, 9);
        path.closeSubpath();
        path.addRect(3, 11, 10, 2);
        break;
    }
    return path;
}

QString buttonName(MediaPlayerStrip::Button which)
{
    static constexpr std::array<QStringView, MediaPlayerStrip::buttonCount> names
        = {u"再生",     u"一時停止", u"停止", u"次へ",    u"前へ",
           u"コマ送り", u"コマ戻し", u"録音", u"取り出し"};
    return names[which].toString();
}

class PlayerButton : public QAbstractButton
{
    Q_OBJECT

public:
    PlayerButton(MediaPlayerStrip::Button which, MediaPlayerStrip *strip)
        : QAbstractButton(strip)
        , m_which(which)
        , m_strip(strip)
    {
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(buttonName(which));
        setAccessibleDescription(u"メディアが開かれていません"_s);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        option.initFrom(this);
        option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        painter.drawControl(QStyle::CE_PushButtonBevel, option);

        // Greyed, as for a player with nothing loaded: an etched glyph.
        const QPainterPath path = glyph(m_which);
        const QPointF origin((width() - 16) / 2, (height() - 16) / 2);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Light));
        painter.drawPath(path.translated(origin + QPointF(1, 1)));
        painter.setBrush(palette().color(QPalette::Disabled, QPalette::ButtonText));
        painter.drawPath(path.translated(origin));

        if (m_strip->hasFocus() && m_strip->current() == m_which) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rect().adjusted(3, 3, -3, -3);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }

private:
    MediaPlayerStrip::Button m_which;
    MediaPlayerStrip *m_strip;
};

} // namespace

MediaPlayerStrip::MediaPlayerStrip(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(u"メディアプレーヤー"_s);
    for (int i = 0; i < buttonCount; ++i) {
        const auto which = static_cast<Button>(i);
        auto *button = new PlayerButton(which, this);
        connect(button, &QAbstractButton::clicked, this, [this, which] {
            setCurrent(which);
            press(which);
        });
        m_buttons[i] = button;
    }
}

void MediaPlayerStrip::press(Button)
{
    // Nothing ever opens a medium, so every command finds no device.
    errorbox::guard(window(), [] { throw NoDeviceError(); });
}

void MediaPlayerStrip::setCurrent(Button which)
{
    if (which == m_current)
        return;
    m_buttons[m_current]->update();
    m_current = which;
    m_buttons[m_current]->update();
}

void MediaPlayerStrip::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        if (!event->isAutoRepeat())
            m_buttons[m_current]->click();
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        setCurrent(static_cast<Button>((m_current + buttonCount - 1) % buttonCount));
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        setCurrent(static_cast<Button>((m_current + 1) % buttonCount));
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void MediaPlayerStrip::focusInEvent(QFocusEvent *event)
{
    m_buttons[m_current]->update();
    QWidget::focusInEvent(event);
}

void MediaPlayerStrip::focusOutEvent(QFocusEvent *event)
{
    m_buttons[m_current]->update();
    QWidget::focusOutEvent(event);
}

// The buttons share the strip's width, the last taking what is left over.
void MediaPlayerStrip::resizeEvent(QResizeEvent *)
{
    const int step = width() / buttonCount;
    for (int i = 0; i < buttonCount; ++i) {
        const int x = i * step;
        const int w = i == buttonCount - 1 ? width() - x : step;
        m_buttons[i]->setGeometry(x, 0, w, height());
    }
}

#include "mediaplayerstrip.moc"
