#pragma once

// An object of a designer form, by object name, with the class the form
// gives it; and the check that a built widget tree holds it.

#include <QObject>
#include <QString>

struct FormObject
{
    const char* name;
    const char* className;
};

namespace formtest {

// Empty when `root` or exactly one object below it bears the form object's
// name with the form's class, else what is wrong. The root itself (a page
// built on its own form) need only inherit the form's class.
inline QString formObjectProblem(QObject* root, const FormObject& object)
{
    const QString name = QString::fromLatin1(object.name);
    const QString className = QString::fromLatin1(object.className);
    if (root->objectName() == name) {
        return root->inherits(object.className) ? QString()
                                                : name + QStringLiteral(" is no ") + className;
    }
    const QList<QObject*> found = root->findChildren<QObject*>(name);
    if (found.size() != 1)
        return name + QStringLiteral(" found %1 times").arg(found.size());
    const QString actual = QString::fromLatin1(found.first()->metaObject()->className());
    if (actual != className)
        return name + QStringLiteral(" is a ") + actual + QStringLiteral(", not a ") + className;
    return QString();
}

} // namespace formtest
