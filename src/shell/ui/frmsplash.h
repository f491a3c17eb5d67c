#pragma once
// The window shown while the program starts.
#include <QWidget>

class TCustomVersao;

class TpFrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TpFrmSplash(QWidget* owner = nullptr);
    TCustomVersao* LabelVersao = nullptr;
};
