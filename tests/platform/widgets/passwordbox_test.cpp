/*
 * Checks that a line edit prepared by MakePasswordBox echoes its text as stars both with no
 * application style sheet and with one that styles QLineEdit, and clears the sheet afterwards so
 * later tests see the default.
 */
#include "platform/widgets/passwordbox.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

TEST(PasswordBox, ShowsStarsAlsoUnderTheProgramsStyleSheet)
{
    for (const char* sheet : {"", "QLineEdit { border: 1px solid #c0262d; }"}) {
        SCOPED_TRACE(sheet);
        qApp->setStyleSheet(QString::fromLatin1(sheet));
        QLineEdit box;
        MakePasswordBox(&box);
        box.setText("1234");
        box.show();
        EXPECT_EQ(box.echoMode(), QLineEdit::Password);
        EXPECT_EQ(box.displayText(), "****");
    }
    qApp->setStyleSheet(QString());
}
