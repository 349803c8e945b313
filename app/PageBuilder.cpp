#include "app/PageBuilder.h"

namespace movira {

QLabel* AddLabel(QWidget* page, const char* name, const QString& text, const QRect& box,
                 const QFont& font, LabelOptions options, std::optional<QColor> color)
{
    auto* label = new QLabel(text, page);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    const Qt::Alignment horizontal = options.testFlag(LabelOption::Centred) ? Qt::AlignHCenter
                                                                            : Qt::AlignLeft;
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setAutoFillBackground(!options.testFlag(LabelOption::Transparent));
    if (color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *color);
        label->setPalette(palette);
    }
    label->setGeometry(box);
    if (options.testFlag(LabelOption::AutoSize))
        label->adjustSize();
    return label;
}

TShape* AddShape(QWidget* page, const char* name, TShape::Kind kind, const QRect& box)
{
    auto* shape = new TShape(kind, page);
    shape->setObjectName(QString::fromLatin1(name));
    shape->setGeometry(box);
    return shape;
}

void RaiseAbove(std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls)
        control->raise();
}

} // namespace movira
