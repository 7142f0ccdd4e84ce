#pragma once
// Reaching a control by its object name, as the translation files do: the pages keep their controls
// private, and tests find them in the window's object tree.
#include <QObject>
#include <QString>
#include <QtTest>

namespace huebench {

// The one descendant of `root` of type T with that name; a test fails loudly when there is none or
// more than one.
template <class T> T* Child(const QObject* root, const char* name)
{
    const QList<T*> found = root->findChildren<T*>(QString::fromLatin1(name));
    if (found.size() != 1)
        qFatal("expected one %s named %s, found %d", T::staticMetaObject.className(), name,
               int(found.size()));
    return found.first();
}

}  // namespace huebench
