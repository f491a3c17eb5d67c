#pragma once
// A label that shows the running program's version.
#include <QLabel>

class TCustomVersao : public QLabel {
    Q_OBJECT
public:
    explicit TCustomVersao(QWidget* owner = nullptr);
    static QString PegaVersao();
    static QString VerificaPropriedadeArquivo(const QString& arquivo, const QString& nome);
};
