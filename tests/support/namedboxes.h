#pragma once
// The windows' rule that every number box that takes a value is named by its own label: the
// name its messages give it (NumberBox::boxName) is its accessible name, or the caption of the
// label, check or option button that its layout places just before it. Text with a letter is
// not enough: a label that stands right after another input control is that control's unit or
// note ("kN/m", "× 水平間隔", "段"), not the name of the box that follows it.
#include "platform/widgets/boxcaption.h"
#include "platform/widgets/numberbox.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QString>

#include <algorithm>

namespace namedboxes {

// Why `box` is not named by its own label; empty when it is.
inline QString unnamedReason(const NumberBox& box)
{
    const QString name = box.boxName();
    if (name.isEmpty())
        return QStringLiteral("no name");
    if (std::none_of(name.begin(), name.end(), [](QChar c) { return c.isLetter(); }) || name.front().isDigit()
        || name.startsWith(QLatin1Char('(')))
        return QStringLiteral("a number or a unit as its name");
    if (!box.accessibleName().isEmpty())
        return {};
    const QWidget* caption = boxcaption::captionWidget(box);
    if (qobject_cast<const QAbstractButton*>(caption)) // the check or option the box belongs to
        return {};
    const QWidget* before = boxcaption::widgetBefore(caption);
    if (qobject_cast<const QLineEdit*>(before) || qobject_cast<const QComboBox*>(before)
        || qobject_cast<const QAbstractSpinBox*>(before))
        return QStringLiteral("the label after ") + before->objectName() + QStringLiteral(" as its name");
    return {};
}

} // namespace namedboxes
