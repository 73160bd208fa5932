#pragma once

#include <QCursor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace busymark {

// Marks the control that started a piece of work as busy while the mark
// lives: the busy cursor over it, a "busy" property the style sheet can show,
// and a description a screen reader reads. Ends with the mark, or quietly
// when the control has gone first.
class Mark {
public:
    explicit Mark(QWidget* control);
    ~Mark();
    Mark(Mark&& other) noexcept;
    Mark& operator=(Mark&& other) noexcept;
    Mark(const Mark&) = delete;
    Mark& operator=(const Mark&) = delete;

    static bool isMarked(const QWidget* control);

private:
    void end();

    QPointer<QWidget> m_control;
    QString m_description;
    std::optional<QCursor> m_cursor; // the control's own, when it had one
};

} // namespace busymark
