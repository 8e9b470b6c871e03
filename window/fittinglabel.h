// A label that fits its size to its text and grows to the right.
#pragma once

#include <QHash>
#include <QLabel>

#include <memory>

class FittingLabel : public QLabel
{
    Q_OBJECT

public:
    // Sizes that labels of one font have found for their texts. Labels that
    // show the same set of texts in the same font share one, so that a text
    // seen before is not laid out again.
    using SizeCache = QHash<QString, QSize>;

    FittingLabel(QWidget *parent, std::shared_ptr<SizeCache> sizes = {});

    // Shows `text` and fits the label to it.
    void setFittedText(const QString &text);

protected:
    void changeEvent(QEvent *event) override;

private:
    std::shared_ptr<SizeCache> m_sizes;
};
