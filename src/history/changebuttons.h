#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;

// The buttons under the balance and price change dialogs: "Değiştir"
// (changeButton) and "Vazgeç" (cancelButton, rejects), at the right of their row.
struct ChangeButtons {
    QHBoxLayout* row = nullptr;
    QPushButton* change = nullptr;
    QPushButton* cancel = nullptr;
};

ChangeButtons MakeChangeButtons(QDialog* dialog);
