#include "SecretFields.h"

#include "SecretText.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace veltrano::kmqquorvane {

namespace {

const char kShowsSecret[] = "quorvane-shows-secret";

} // namespace

void showSecret(QLineEdit* field, const QString& text)
{
    if (!field)
        return;
    field->setProperty(kShowsSecret, true);
    // The field's text and the copy it draws (made apart from the text
    // unless the field shows dots), held here while the field lets go of
    // them, then wiped unless the cache still shares them (its own wipe
    // follows).
    QString held = field->text();
    QString shown = field->displayText();
    field->setText(text.isEmpty() ? QString() : QString(text.constData(), text.size()));
    veltrano::data::wipeSecret(held);
    veltrano::data::wipeSecret(shown);
}

void setSecretShown(QLineEdit* field, bool shown)
{
    if (!field)
        return;
    QString drawn = field->displayText();
    field->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    veltrano::data::wipeSecret(drawn);
}

void emptySecretFields()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        auto* field = qobject_cast<QLineEdit*>(widget);
        if (!field || !field->property(kShowsSecret).toBool() || field->text().isEmpty())
            continue;
        const QSignalBlocker blocker(field);
        showSecret(field, QString());
    }
}

} // namespace veltrano::kmqquorvane
