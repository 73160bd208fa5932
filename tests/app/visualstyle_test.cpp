#include "app/mainwindow.h"
#include "app/visualstyle.h"
#include "support/scriptedmessages.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QLabel>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Leaves the application's look as the other tests expect it.
struct StyleSheetReset {
    QFont font = QApplication::font();
    ~StyleSheetReset()
    {
        qApp->setStyleSheet(QString());
        QApplication::setFont(font);
    }
};

} // namespace

TEST(VisualStyle, VelkoraComesFromTheResourcesAndKeepsTheShellFont)
{
    StyleSheetReset reset;
    ScriptedMessages messages;
    EXPECT_TRUE(ApplyVisualStyle("velkora"));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_FALSE(qApp->styleSheet().isEmpty());

    MainWindow window;
    window.show();
    // Inside a styled panel and inside a tab page alike.
    auto* pageLabel = new QLabel("x", window.findChild<QTabWidget*>("pageControl")->widget(0));
    pageLabel->show();
    for (QWidget* widget : {static_cast<QWidget*>(window.findChild<QLabel*>("caption1")),
                            static_cast<QWidget*>(pageLabel)}) {
        const QFontInfo font(widget->font());
        EXPECT_TRUE(font.bold());
        EXPECT_EQ(font.pixelSize(), 13);
    }
}

TEST(VisualStyle, MissingStyleIsReportedAndTheDefaultLookStays)
{
    StyleSheetReset reset;
    ScriptedMessages messages;
    EXPECT_FALSE(ApplyVisualStyle("olmayan"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().type, MsgDlgType::Error);
    EXPECT_EQ(messages.last().buttons, MsgDlgButtons(mbOK));
    EXPECT_TRUE(messages.last().text.contains("olmayan"));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

// Every control the style sheet names by its object name is in the main
// window: a control renamed without its rule loses its look unnoticed.
TEST(VisualStyle, EveryNamedRuleFindsItsControlInTheMainWindow)
{
    QFile sheet(QStringLiteral(":/styles/velkora.qss"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    // Comments out first: they may hold braces and names of their own.
    static const QRegularExpression comment(QStringLiteral("/\\*.*?\\*/"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QString text = QString::fromUtf8(sheet.readAll()).remove(comment);
    MainWindow window;
    QStringList named;
    // Selectors stand before each "{"; colours (#ffffff) only after it.
    static const QRegularExpression selectors(QStringLiteral("([^{}]*)\\{[^}]*\\}"));
    static const QRegularExpression objectName(QStringLiteral("#([A-Za-z_][A-Za-z0-9_]*)"));
    for (const QRegularExpressionMatch& rule : selectors.globalMatch(text)) {
        for (const QRegularExpressionMatch& name : objectName.globalMatch(rule.captured(1)))
            named << name.captured(1);
    }
    named.removeDuplicates();
    ASSERT_FALSE(named.isEmpty());
    for (const QString& name : std::as_const(named))
        EXPECT_NE(window.findChild<QWidget*>(name), nullptr) << name.toStdString();
}
