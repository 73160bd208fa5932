#include "platform/widgets/passwordbox.h"

#include <QLineEdit>
#include <QProxyStyle>

namespace {

// The box's style answers the mark; a style sheet of the program wraps this
// style and still asks it, as no sheet rule names a mark.
class PasswordMarkStyle : public QProxyStyle {
public:
    explicit PasswordMarkStyle(QChar mark) : m_mark(mark) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return m_mark.unicode();
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }

private:
    QChar m_mark;
};

} // namespace

void MakePasswordBox(QLineEdit* box, QChar mark)
{
    auto* style = new PasswordMarkStyle(mark);
    style->setParent(box);
    box->setStyle(style);
    // The box takes its mark from the style when the echo mode is set.
    box->setEchoMode(QLineEdit::Password);
}
