#pragma once
// The exam-kind chooser: a borderless window over the main window with a
// picture button per kind and "X" to close it without a choice. Its layout
// per mode comes from LeiauteSelecaoTipoExame.
#include "settings/selecaotipoexame.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPixmap>

class QLabel;

// A button drawn as a picture, another picture while the mouse is over it.
class TBotaoImagem : public QAbstractButton {
    Q_OBJECT
public:
    TBotaoImagem(const QPixmap& normal, const QPixmap& sobre, QWidget* pai);
    QSize sizeHint() const override { return m_normal.size(); }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    QPixmap m_normal, m_sobre;
};

class TpFrmSelecaoTipoExame : public QDialog, public TJanelaSelecaoTipoExame {
    Q_OBJECT
public:
    explicit TpFrmSelecaoTipoExame(QWidget* pai = nullptr);
    ~TpFrmSelecaoTipoExame() override;

    void AjustaModo(int modo) override;
    int Executa() override;
    int PegaTipoEscolhido() const { return m_tipo; }

    QLabel* Image3 = nullptr; // the title picture
    QLabel* LabelX = nullptr;
    QLabel* pLabelMensagem = nullptr;
    QLabel* Image1 = nullptr; // the picture in the prompt's gap
    TBotaoImagem* pBotaoMAPA = nullptr;
    TBotaoImagem* pBotaoMRPA = nullptr;
    TBotaoImagem* pBotaoITB = nullptr;
    TBotaoImagem* pBotaoAFR = nullptr;

protected:
    void paintEvent(QPaintEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Escolhe(int tipo);

    int m_tipo = -1;
};

// Set while the window exists.
extern TpFrmSelecaoTipoExame* pFrmSelecaoTipoExame;
