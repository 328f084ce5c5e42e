#include "servertext.h"

#include "plaintooltip.h"

#include "QDataDisplay.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QSizePolicy>
#include <QWidget>

namespace veltrano::gui {

namespace {

// More lines than a label shows of a text; such a text shows on one line.
constexpr int kMostLines = 10;
// The characters a combo box asks room for once an entry is cut.
constexpr int kShownComboLength = 30;

// What the widget had of its own before it showed a cut text.
constexpr char kOwnToolTip[] = "quorvane-server-text-tooltip";
constexpr char kOwnDescription[] = "quorvane-server-text-description";
constexpr char kOwnPolicy[] = "quorvane-server-text-policy";
constexpr char kOwnWrap[] = "quorvane-server-text-wrap";

bool isCut(const QString& text)
{
    return text.size() > data::kLongestCellText;
}

// The widget notes the length of a cut text, and does not ask for the width
// of its start; a whole text gives it back what it had.
void noteCut(QWidget* widget, const QString& note)
{
    const bool wasCut = widget->property(kOwnPolicy).isValid();
    if (!note.isEmpty()) {
        if (!wasCut) {
            widget->setProperty(kOwnToolTip, widget->toolTip());
            widget->setProperty(kOwnDescription, widget->accessibleDescription());
            widget->setProperty(kOwnPolicy, QVariant::fromValue(widget->sizePolicy()));
            QSizePolicy policy = widget->sizePolicy();
            policy.setHorizontalPolicy(QSizePolicy::Ignored);
            widget->setSizePolicy(policy);
            // A cut text stands on one line: wrapped, its start would make
            // the window taller than the screen.
            if (auto* label = qobject_cast<QLabel*>(widget); label && label->wordWrap()) {
                widget->setProperty(kOwnWrap, true);
                label->setWordWrap(false);
            }
        }
        widget->setToolTip(note);
        widget->setAccessibleDescription(note);
        return;
    }
    if (!wasCut)
        return;
    widget->setToolTip(widget->property(kOwnToolTip).toString());
    widget->setAccessibleDescription(widget->property(kOwnDescription).toString());
    widget->setSizePolicy(widget->property(kOwnPolicy).value<QSizePolicy>());
    if (auto* label = qobject_cast<QLabel*>(widget); label && widget->property(kOwnWrap).toBool())
        label->setWordWrap(true);
    widget->setProperty(kOwnWrap, QVariant());
    widget->setProperty(kOwnToolTip, QVariant());
    widget->setProperty(kOwnDescription, QVariant());
    widget->setProperty(kOwnPolicy, QVariant());
}

} // namespace

QString shownOnOneLine(QString text)
{
    for (QChar& c : text) {
        const ushort code = c.unicode();
        if (code < 0x20 || (code >= 0x7f && code < 0xa0) || code == 0x2028 || code == 0x2029 || code == 0xfffc)
            c = QLatin1Char(' ');
    }
    return text;
}

QString serverText(const QString& text)
{
    if (isCut(text))
        return shownOnOneLine(data::shownInCell(text));
    if (text.count(QLatin1Char('\n')) >= kMostLines)
        return shownOnOneLine(text);
    return text;
}

QString serverText(const QString& format, const QString& value)
{
    return format.arg(serverText(value));
}

QString serverTextNote(const QString& text)
{
    if (!isCut(text))
        return QString();
    return QCoreApplication::translate("ServerText", "This text has %L1 characters; the first %L2 are shown.")
        .arg(text.size())
        .arg(data::kLongestCellText);
}

void noteServerText(QWidget* widget, const QString& value)
{
    noteCut(widget, serverTextNote(value));
}

void setServerText(QLabel* label, const QString& text)
{
    setServerText(label, QStringLiteral("%1"), text);
}

void setServerText(QLabel* label, const QString& format, const QString& value)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(serverText(format, value));
    noteCut(label, serverTextNote(value));
}

void setServerText(QAbstractButton* button, const QString& text)
{
    setServerText(button, QStringLiteral("%1"), text);
}

void setServerText(QAbstractButton* button, const QString& format, const QString& value)
{
    button->setText(serverText(format, value));
    noteCut(button, serverTextNote(value));
}

void addServerItem(QComboBox* combo, const QString& text, const QVariant& data)
{
    combo->addItem(serverText(text), data);
    const QString note = serverTextNote(text);
    if (note.isEmpty())
        return;
    combo->setItemData(combo->count() - 1, note, Qt::ToolTipRole);
    // The box no longer asks for the width of its longest entry.
    if (combo->sizeAdjustPolicy() != QComboBox::AdjustToMinimumContentsLengthWithIcon) {
        combo->setMinimumContentsLength(qMax(combo->minimumContentsLength(), kShownComboLength));
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
}

void setServerWindowTitle(QWidget* window, const QString& format, const QString& value)
{
    window->setWindowTitle(serverText(format, value));
}

QString serverToolTip(const QString& tip)
{
    const QString note = serverTextNote(tip);
    return plainToolTip(note.isEmpty() ? serverText(tip) : serverText(tip) + QLatin1Char('\n') + note);
}

QString serverMessage(const QString& format, const QString& value)
{
    const QString note = serverTextNote(value);
    const QString text = serverText(format, value);
    return note.isEmpty() ? text : text + QStringLiteral("\n\n") + note;
}

} // namespace veltrano::gui
