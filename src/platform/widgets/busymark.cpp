/*
 * Marks a widget busy for the life of a Mark: the constructor saves the control's own cursor and
 * accessible description, then sets the busy cursor, the "busy" property and a waiting
 * description, and end() puts them back. A move hands the duty to the new Mark and leaves the old
 * one empty, so each marking is undone once.
 */
#include "platform/widgets/busymark.h"

#include <QStyle>

namespace busymark {
namespace {

const char* const kBusy = "busy";

void Repolish(QWidget* control)
{
    // Unpolishing and polishing again makes the style sheet re-evaluate selectors on the changed
    // property.
    control->style()->unpolish(control);
    control->style()->polish(control);
    control->update();
}

} // namespace

Mark::Mark(QWidget* control) : m_control(control)
{
    if (!control)
        return;
    m_description = control->accessibleDescription();
    // WA_SetCursor tells whether the control set a cursor of its own; without one, end() unsets it
    // so the parent's cursor shows again.
    if (control->testAttribute(Qt::WA_SetCursor))
        m_cursor = control->cursor();
    control->setCursor(Qt::BusyCursor);
    control->setProperty(kBusy, true);
    control->setAccessibleDescription(QStringLiteral("İşlem sürüyor, lütfen bekleyiniz."));
    Repolish(control);
}

Mark::~Mark()
{
    end();
}

Mark::Mark(Mark&& other) noexcept
    : m_control(std::move(other.m_control)), m_description(std::move(other.m_description)), m_cursor(std::move(other.m_cursor))
{
    other.m_control = nullptr;
}

Mark& Mark::operator=(Mark&& other) noexcept
{
    if (this != &other) {
        // The control this mark held is restored before the other's is taken over.
        end();
        m_control = std::move(other.m_control);
        m_description = std::move(other.m_description);
        m_cursor = std::move(other.m_cursor);
        other.m_control = nullptr;
    }
    return *this;
}

bool Mark::isMarked(const QWidget* control)
{
    return control && control->property(kBusy).toBool();
}

void Mark::end()
{
    QWidget* control = m_control;
    // Cleared first so a second call, or the destructor after a move, does nothing; QPointer is
    // null once the control was deleted.
    m_control = nullptr;
    if (!control)
        return;
    if (m_cursor)
        control->setCursor(*m_cursor);
    else
        control->unsetCursor();
    control->setProperty(kBusy, false);
    control->setAccessibleDescription(m_description);
    Repolish(control);
}

} // namespace busymark
