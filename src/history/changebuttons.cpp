/*
 * Builds the two-button row shared by the balance and price change dialogs. The dialog owns both
 * buttons, but the returned layout has no parent until the caller adds it.
 */
#include "history/changebuttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

ChangeButtons MakeChangeButtons(QDialog* dialog)
{
    ChangeButtons buttons;
    buttons.change = new QPushButton(QStringLiteral("Değiştir"), dialog);
    buttons.change->setObjectName(QStringLiteral("changeButton"));
    buttons.cancel = new QPushButton(QStringLiteral("Vazgeç"), dialog);
    buttons.cancel->setObjectName(QStringLiteral("cancelButton"));
    // Only "Vazgeç" is wired here. What "Değiştir" does is left to the dialog that adds the row.
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons.row = new QHBoxLayout;
    buttons.row->addStretch(1);
    buttons.row->addWidget(buttons.change);
    buttons.row->addWidget(buttons.cancel);
    return buttons;
}
