/*
 * Declares the dialog and exposes its version label and button as public pointers.
 */
#pragma once
// The about box.
#include <QDialog>

class QPushButton;
class TCustomVersao;

class TpFrmSobre : public QDialog {
    Q_OBJECT
public:
    explicit TpFrmSobre(QWidget* owner = nullptr);
    TCustomVersao* LabelVersao = nullptr;
    QPushButton* Button1 = nullptr;
};
