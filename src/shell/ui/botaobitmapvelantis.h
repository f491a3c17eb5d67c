#pragma once
// A push button drawn from pictures, one per state (normal, mouse over,
// pressed, focused, focused with the mouse over, disabled), optionally
// transparent on its key colour and with a grey disabled picture made from
// the normal one. Its rules are in shell/botaobitmap.h. No window of the
// program places one.
#include "shell/botaobitmap.h"

#include <QPixmap>
#include <QWidget>
#include <array>

class TBotaoBitmapVELANTIS : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap PictureUp READ GetPictureUp WRITE SetPictureUp)
    Q_PROPERTY(QPixmap PictureOver READ GetPictureOver WRITE SetPictureOver)
    Q_PROPERTY(QPixmap PictureDown READ GetPictureDown WRITE SetPictureDown)
    Q_PROPERTY(QPixmap PictureFocus READ GetPictureFocus WRITE SetPictureFocus)
    Q_PROPERTY(QPixmap PictureOverFocus READ GetPictureOverFocus WRITE SetPictureOverFocus)
    Q_PROPERTY(QPixmap PictureDisabled READ GetPictureDisabled WRITE SetPictureDisabled)
    Q_PROPERTY(bool DisabledAutomatico READ GetAutomaticDisabled WRITE SetAutomaticDisabled)
    Q_PROPERTY(bool Transparencia READ GetTransparencia WRITE SetTransparencia)
    Q_PROPERTY(int TamanhoAutoFocus READ GetTamanhoAutoFocus WRITE SetTamanhoAutoFocus)
public:
    explicit TBotaoBitmapVELANTIS(QWidget* pai = nullptr);

    void SetPictureUp(const QPixmap& p) { AjustaFonte(TImagemBotao::Normal, p); }
    void SetPictureOver(const QPixmap& p) { AjustaFonte(TImagemBotao::Sobre, p); }
    void SetPictureDown(const QPixmap& p) { AjustaFonte(TImagemBotao::Pressionado, p); }
    void SetPictureFocus(const QPixmap& p) { AjustaFonte(TImagemBotao::Foco, p); }
    void SetPictureOverFocus(const QPixmap& p) { AjustaFonte(TImagemBotao::SobreFoco, p); }
    void SetPictureDisabled(const QPixmap& p) { AjustaFonte(TImagemBotao::Desabilitado, p); }
    QPixmap GetPictureUp() const { return Fonte(TImagemBotao::Normal); }
    QPixmap GetPictureOver() const { return Fonte(TImagemBotao::Sobre); }
    QPixmap GetPictureDown() const { return Fonte(TImagemBotao::Pressionado); }
    QPixmap GetPictureFocus() const { return Fonte(TImagemBotao::Foco); }
    QPixmap GetPictureOverFocus() const { return Fonte(TImagemBotao::SobreFoco); }
    QPixmap GetPictureDisabled() const { return Fonte(TImagemBotao::Desabilitado); }
    void SetAutomaticDisabled(bool v);
    bool GetAutomaticDisabled() const { return m_disabledAutomatico; }
    void SetTransparencia(bool v);
    bool GetTransparencia() const { return m_transparencia; }
    void SetTamanhoAutoFocus(int n);
    int GetTamanhoAutoFocus() const { return m_tamanhoAutoFocus; }

    // Prepares the pictures when something changed (AtualizaPicture).
    void AtualizaPicture();
    // The picture drawn now and the state behind it.
    TImagemBotao ImagemExibida() const;
    const TEstadoBotaoBitmap& Estado() const { return m_estado; }
    QPixmap Preparada(TImagemBotao i) const { return m_preparadas[size_t(i)]; }
    // Fires OnClick when the button is visible.
    void Clicar();

signals:
    void OnClick();
    void OnMouseEnter();
    void OnMouseLeave();
    // Button, modifier keys and position in the button's pixels.
    void OnMouseDown(Qt::MouseButton botao, Qt::KeyboardModifiers modificadores, QPoint posicao);
    void OnMouseUp(Qt::MouseButton botao, Qt::KeyboardModifiers modificadores, QPoint posicao);
    // Focus gained and lost.
    void OnEnter();
    void OnExit();
    // 'tecla' is a Qt::Key; OnKeyPress gets each character a key types.
    void OnKeyDown(int tecla, Qt::KeyboardModifiers modificadores);
    void OnKeyPress(QChar caractere);
    void OnKeyUp(int tecla, Qt::KeyboardModifiers modificadores);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void keyReleaseEvent(QKeyEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void AjustaFonte(TImagemBotao i, const QPixmap& p);
    QPixmap Fonte(TImagemBotao i) const { return m_fontes[size_t(i)]; }
    QPixmap AtribuirImagem(const QPixmap& fonte) const;

    std::array<QPixmap, 6> m_fontes;
    std::array<QPixmap, 6> m_preparadas;
    TEstadoBotaoBitmap m_estado;
    bool m_disabledAutomatico = false;
    bool m_transparencia = false;
    int m_tamanhoAutoFocus = 0;
    bool m_picturesMudaram = true;
};
