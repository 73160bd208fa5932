// "Teklif Hazırla" from the basket tab: the selected lines, a markup for all
// and one of its own on a line, the PDF in the Documents folder, opened, and
// the markup and validity remembered for the user.
#include "basket/quotewindow.h"
#include "basketfixture.h"
#include "platform/os/folders.h"
#include "platform/os/shellopen.h"
#include "support/modalwatcher.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>

namespace {

class QuoteWindowTest : public BasketFixture {
protected:
    void SetUp() override
    {
        folders::SetBaseFolder(base.path());
        shellopen::SetHandler([this](const shellopen::ShellRequest& r) {
            opened << r.target;
            return true;
        });
        BasketFixture::SetUp();
    }
    void TearDown() override
    {
        BasketFixture::TearDown();
        shellopen::SetHandler({});
        folders::SetBaseFolder({});
    }

    // Opens the quote from the basket tab and hands it to `use` while it shows.
    void withQuote(const std::function<void(QuoteWindow&)>& use)
    {
        bool shown = false;
        testsupport::ModalWatcher watcher([&](QWidget* modal) {
            if (auto* quote = qobject_cast<QuoteWindow*>(modal)) {
                shown = true;
                use(*quote);
                quote->close();
            }
        });
        QTimer::singleShot(0, basket->page(), [this] { basket->page()->findChild<QPushButton*>("quoteButton")->click(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown && !QApplication::activeModalWidget(); }, 30000));
    }

    QTemporaryDir base;
    QStringList opened;
};

} // namespace

TEST_F(QuoteWindowTest, TheSelectedLinesWithTheirMarkupsGoIntoThePdf)
{
    SetCurrentLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    showBasket();
    QString saved;
    withQuote([&](QuoteWindow& quote) {
        // Tab goes through the window as its parts stand: the form, the
        // grid, the line's markup, the bottom bar from left to right.
        QStringList way;
        for (QWidget* w = quote.customerBox; way.size() < 16; w = w->nextInFocusChain()) {
            const bool inner = w->focusProxy() && w->focusProxy()->isAncestorOf(w); // a spin box's own edit
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !inner)
                way << w->objectName();
            if (way.size() > 1 && w == quote.customerBox)
                break;
        }
        EXPECT_EQ(way.join(' ').toStdString(), "customerBox phoneBox validityBox marginBox vatIncludedBox selectedOnlyBox notesBox gridView "
                                               "lineMarginBox applyToLineButton overallMarginButton savePdfButton closeButton exportButton customerBox");

        // Two of the basket's four lines are selected: only they are quoted.
        EXPECT_TRUE(quote.selectedOnlyBox->isChecked());
        ASSERT_EQ(quote.lines().size(), 2u);
        quote.customerBox->setText(QStringLiteral("Öztürk Oto Servis"));
        quote.marginBox->setValue(12.5);
        quote.validityBox->setValue(10);
        quote.grid()->focusRow(1);
        quote.lineMarginBox->setValue(40);
        quote.onApplyToLineClicked();
        // 90,00 × 1,125 × 1,18 = 119,475 → 119,48; 50,25 × 1,40 × 1,18 = 83,013 → 83,01.
        EXPECT_DOUBLE_EQ(quote.priced().lines[0].unitPrice, 119.48);
        EXPECT_DOUBLE_EQ(quote.priced().lines[1].unitPrice, 83.01);
        EXPECT_DOUBLE_EQ(quote.priced().totals.total, 202.49);
        saved = quote.onSavePdfClicked();
        // All lines at a click.
        quote.selectedOnlyBox->setChecked(false);
        EXPECT_EQ(quote.lines().size(), 4u);
    });
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(QFileInfo(saved).dir().absolutePath(), QDir(folders::DocumentsFolder()).absolutePath());
    EXPECT_EQ(opened, QStringList{QUrl::fromLocalFile(saved).toString(QUrl::FullyEncoded)});

    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {saved, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const char* expected : {"Öztürk Oto Servis", "Yıldız Motor", "VK100811", "VK101625", "119,48 TL",
                                 "83,01 TL", "202,49 TL"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    for (const char* purchase : {"90,00", "50,25", "VK102014"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(purchase))) << purchase;

    // The next quote starts with this user's last markup and validity.
    withQuote([](QuoteWindow& quote) {
        EXPECT_DOUBLE_EQ(quote.marginBox->value(), 12.5);
        EXPECT_EQ(quote.validityBox->value(), 10);
    });
    SetCurrentLocale(QLocale::system());
}
