/*
 * Routes the file dialogs through an optional responder: once SetResponder has set one, each call
 * hands it the dialog kind, caption, suggested name and filter and returns its answer in place of
 * a dialog. The Seam holds the responder.
 */
#include "platform/widgets/filedialogs.h"

#include "platform/os/seam.h"

#include <QFileDialog>

namespace filedialogs {
namespace {

Seam<Responder> s_responder;

} // namespace

QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                        const QString& filter)
{
    // With no responder held, the platform's dialog opens over `parent`.
    if (const Responder responder = s_responder.get())
        return responder({DialogKind::Save, caption, suggestedName, filter});
    return QFileDialog::getSaveFileName(parent, caption, suggestedName, filter);
}

QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                        const QString& filter)
{
    if (const Responder responder = s_responder.get())
        return responder({DialogKind::Open, caption, suggestedName, filter});
    return QFileDialog::getOpenFileName(parent, caption, suggestedName, filter);
}

void SetResponder(Responder responder)
{
    s_responder.set(std::move(responder));
}

} // namespace filedialogs
