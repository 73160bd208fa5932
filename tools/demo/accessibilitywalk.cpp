/*
 * Lists the visible controls of a window that have no accessible name, walking the accessibility
 * tree depth first from the window. Each hit is described by its role number, its class, its own
 * name and its nearest named ancestor.
 */
#include "accessibilitywalk.h"

#include <QAccessible>
#include <QWidget>

namespace {

// Only these roles count as controls a user operates; labels, panes and other containers are
// walked through but never reported.
bool interactive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

QString describe(QAccessibleInterface* iface)
{
    QString text = QStringLiteral("role %1").arg(int(iface->role()));
    if (QObject* o = iface->object()) {
        text += QStringLiteral(" %1").arg(QString::fromLatin1(o->metaObject()->className()));
        if (!o->objectName().isEmpty())
            text += QStringLiteral(" \"%1\"").arg(o->objectName());
        // The nearest named ancestor says where it is.
        for (QObject* p = o->parent(); p; p = p->parent()) {
            // Only the first named ancestor is used, however far up it is.
            if (!p->objectName().isEmpty()) {
                text += QStringLiteral(" in \"%1\"").arg(p->objectName());
                break;
            }
        }
    }
    return text;
}

void walk(QAccessibleInterface* iface, QStringList& found, int depth)
{
    // Invisible subtrees are skipped whole, and the depth limit stops the walk after 64 levels.
    if (!iface || !iface->isValid() || depth > 64 || iface->state().invisible)
        return;
    const QAccessible::Role role = iface->role();
    // A name made only of spaces counts as missing.
    if (interactive(role) && iface->text(QAccessible::Name).trimmed().isEmpty())
        found << describe(iface);
    // A grid's or list's own rows and cells are its model's, not controls.
    if (role == QAccessible::Table || role == QAccessible::List || role == QAccessible::Tree)
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), found, depth + 1);
}

} // namespace

QStringList UnnamedControls(QWidget* window)
{
    QStringList found;
    walk(QAccessible::queryAccessibleInterface(window), found, 0);
    return found;
}
