#pragma once

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

namespace testsupport {

// The control of `root` with this object name and type, as the program names
// it; the test fails when there is none.
template <class T>
T* Named(const QObject* root, const char* name)
{
    T* found = root ? root->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(found, nullptr) << "no control named " << name;
    return found;
}

} // namespace testsupport
