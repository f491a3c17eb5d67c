#pragma once
// The formatting bar of a rich-text editor: font, bold, italic, underline,
// bullets and the three alignments, acting on the editor's selection. When
// the selection moves, the buttons are brought in line with the text; while
// that happens (the busy flag) the buttons' own handlers do nothing, so that
// showing a state never changes the text.
#include <QToolBar>
#include <functional>

class QAction;
class QActionGroup;
class QFont;
class QTextEdit;

class TBarraFormatacao : public QToolBar {
    Q_OBJECT
public:
    // 'sufixo' ends the buttons' object names ("pBotaoNegrito" + "MRPA").
    explicit TBarraFormatacao(const QString& sufixo = QString(), QWidget* pai = nullptr);

    // The editor the buttons act on (not owned); its selection changes keep
    // the buttons in line.
    void AjustaEditor(QTextEdit* editor);
    QTextEdit* Editor() const { return m_editor; }

    // Brings the buttons in line with the editor's selection.
    void Sincroniza();
    bool Ocupada() const { return m_ocupada; }

    // The font dialog: edits the font given; true on OK. Defaults to
    // QFontDialog.
    std::function<bool(QFont& fonte)> EscolheFonte;

    QAction* pBotaoFonte;
    QAction* pBotaoNegrito;
    QAction* pBotaoItalico;
    QAction* pBotaoSublinhado;
    QAction* pBotaoBullets;
    QAction* pBotaoAlinharEsquerda;
    QAction* pBotaoAlinharCentralizado;
    QAction* pBotaoAlinharDireita;

private:
    QAction* Botao(const QString& nome, const QString& sufixo, const QString& dica, const QIcon& icone,
                   bool alterna);
    void ClicaFonte();
    void AplicaCaracteres(QAction* botao);
    void ClicaMarcadores();
    void ClicaAlinhamento(QAction* botao);

    QTextEdit* m_editor = nullptr;
    QActionGroup* m_alinhamentos;
    QMetaObject::Connection m_conexaoSelecao;
    QMetaObject::Connection m_conexaoFormato;
    bool m_ocupada = false;
};
