#include "fittinglabel.h"

#include <QEvent>

FittingLabel::FittingLabel(QWidget *parent, std::shared_ptr<SizeCache> sizes)
    : QLabel(parent)
    , m_sizes(sizes ? std::move(sizes) : std::make_shared<SizeCache>())
{
    setTextFormat(Qt::PlainText);
}

void FittingLabel::setFittedText(const QString &text)
{
    setText(text);
    auto known = m_sizes->constFind(text);
    if (known == m_sizes->constEnd())
        known = m_sizes->insert(text, sizeHint());
    if (size() != *known)
        resize(*known);
}

// A new font or style gives every text a new size.
void FittingLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_sizes->clear();
    QLabel::changeEvent(event);
}
