/*
 * Builds the formatting toolbar and links its buttons with a QTextEdit in both directions. A click
 * goes through a handler that changes the editor's format; the editor's cursor and format signals
 * run Sincroniza, which reads the state at the cursor and sets the check marks. AjustaEditor makes
 * that link, and until it is given an editor the handlers return without doing anything. The
 * pictures are drawn in memory when the bar is constructed.
 */
#include "platform/rtf/ui/barraformatacao.h"

#include "platform/rtf/formatacao.h"

#include <QActionGroup>
#include <QFontDialog>
#include <QPainter>
#include <QTextEdit>

namespace {

// The buttons' pictures, drawn so that every skin shows them alike.
QIcon Letra(const QString& letra, bool negrito, bool italico, bool sublinhado)
{
    QPixmap p(20, 20);
    // A new pixmap has undefined content, so it is cleared before drawing.
    p.fill(Qt::transparent);
    QPainter g(&p);
    QFont f(QStringLiteral("Serif"));
    // Set in pixels, not points, so that the letter keeps its proportion to the 20-pixel picture
    // whatever the screen's resolution.
    f.setPixelSize(15);
    f.setBold(negrito);
    f.setItalic(italico);
    f.setUnderline(sublinhado);
    g.setFont(f);
    g.setPen(QColor(0x20, 0x20, 0x20));
    g.drawText(p.rect(), Qt::AlignCenter, letra);
    return QIcon(p);
}

// Alignment pictures: four lines laid as the alignment lays text; -1 a
// bulleted list.
QIcon Linhas(int tipo)
{
    QPixmap p(20, 20);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QPen(QColor(0x20, 0x20, 0x20), 2));
    const int larguras[] = {14, 10, 14, 8};
    for (int i = 0; i < 4; ++i) {
        const int y = 4 + i * 4;
        if (tipo < 0) {
            g.drawPoint(3, y);
            g.drawLine(7, y, 17, y);
            continue;
        }
        const int w = larguras[i];
        // The lines stay between x = 3 and x = 17. For a width of 10, left runs from 3 to 13,
        // centre from 5 to 15 and right from 7 to 17; the 14-wide lines fill the span in all
        // three.
        const int x = tipo == 0 ? 3 : tipo == 1 ? (20 - w) / 2 : 17 - w;
        g.drawLine(x, y, x + w, y);
    }
    return QIcon(p);
}

} // namespace

TBarraFormatacao::TBarraFormatacao(const QString& sufixo, QWidget* pai) : QToolBar(pai)
{
    setObjectName(QStringLiteral("pToolBar") + sufixo);
    setIconSize(QSize(20, 20));
    // The chosen font is written back only on OK, so a cancelled dialog leaves the caller's font
    // unchanged. The parent window is looked up at each call, since the bar may be placed in
    // another one after construction.
    EscolheFonte = [this](QFont& fonte) {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, fonte, window());
        if (ok)
            fonte = f;
        return ok;
    };
    // Not checkable: it opens a dialog and has no on or off state to show.
    pBotaoFonte = Botao(QStringLiteral("pBotaoFonte"), sufixo, QStringLiteral("Fonte"),
                        Letra(QStringLiteral("A"), false, false, false), false);
    addSeparator();
    pBotaoNegrito = Botao(QStringLiteral("pBotaoNegrito"), sufixo, QStringLiteral("Negrito"),
                          Letra(QStringLiteral("N"), true, false, false), true);
    pBotaoItalico = Botao(QStringLiteral("pBotaoItalico"), sufixo, QStringLiteral("Itálico"),
                          Letra(QStringLiteral("I"), false, true, false), true);
    pBotaoSublinhado = Botao(QStringLiteral("pBotaoSublinhado"), sufixo, QStringLiteral("Sublinhado"),
                             Letra(QStringLiteral("S"), false, false, true), true);
    addSeparator();
    pBotaoBullets = Botao(QStringLiteral("pBotaoBullets"), sufixo, QStringLiteral("Marcadores"), Linhas(-1), true);
    addSeparator();
    pBotaoAlinharEsquerda = Botao(QStringLiteral("pBotaoAlinharEsquerda"), sufixo,
                                  QStringLiteral("Alinhar à esquerda"), Linhas(0), true);
    pBotaoAlinharCentralizado = Botao(QStringLiteral("pBotaoAlinharCentralizado"), sufixo,
                                      QStringLiteral("Centralizar"), Linhas(1), true);
    pBotaoAlinharDireita = Botao(QStringLiteral("pBotaoAlinharDireita"), sufixo,
                                 QStringLiteral("Alinhar à direita"), Linhas(2), true);
    // An alignment button stays down once pressed.
    m_alinhamentos = new QActionGroup(this);
    // Checking one button unchecks the other two; Sincroniza counts on this and checks only the
    // one that applies.
    m_alinhamentos->setExclusive(true);
    for (QAction* a : {pBotaoAlinharEsquerda, pBotaoAlinharCentralizado, pBotaoAlinharDireita})
        m_alinhamentos->addAction(a);
    // An exclusive group starts with nothing checked, so left is shown until an editor is
    // attached.
    pBotaoAlinharEsquerda->setChecked(true);

    // triggered follows a user's action and is not emitted by setChecked. A checkable action has
    // already switched when it arrives, so the handlers read isChecked() as the state wanted, not
    // the previous one.
    connect(pBotaoFonte, &QAction::triggered, this, &TBarraFormatacao::ClicaFonte);
    for (QAction* a : {pBotaoNegrito, pBotaoItalico, pBotaoSublinhado})
        connect(a, &QAction::triggered, this, [this, a] { AplicaCaracteres(a); });
    connect(pBotaoBullets, &QAction::triggered, this, &TBarraFormatacao::ClicaMarcadores);
    for (QAction* a : {pBotaoAlinharEsquerda, pBotaoAlinharCentralizado, pBotaoAlinharDireita})
        connect(a, &QAction::triggered, this, [this, a] { ClicaAlinhamento(a); });
}

QAction* TBarraFormatacao::Botao(const QString& nome, const QString& sufixo, const QString& dica,
                                 const QIcon& icone, bool alterna)
{
    QAction* a = addAction(icone, dica);
    a->setObjectName(nome + sufixo);
    a->setToolTip(dica);
    a->setCheckable(alterna);
    // The action and the tool button that shows it carry the same name, so either can be found by
    // it, and a style sheet can select the button.
    if (QWidget* w = widgetForAction(a))
        w->setObjectName(nome + sufixo);
    return a;
}

void TBarraFormatacao::AjustaEditor(QTextEdit* editor)
{
    // Without this a former editor would go on refreshing the buttons. On the first call the
    // connections are empty and disconnecting them does nothing.
    disconnect(m_conexaoSelecao);
    disconnect(m_conexaoFormato);
    // The pointer does not follow the editor's lifetime: pass another editor or null before the
    // current one is destroyed.
    m_editor = editor;
    if (editor) {
        m_conexaoSelecao = connect(editor, &QTextEdit::cursorPositionChanged, this, &TBarraFormatacao::Sincroniza);
        // Catches format changes made without moving the cursor, such as bold switched on before
        // typing.
        m_conexaoFormato = connect(editor, &QTextEdit::currentCharFormatChanged, this, &TBarraFormatacao::Sincroniza);
    }
    Sincroniza();
}

void TBarraFormatacao::Sincroniza()
{
    if (!m_editor)
        return;
    // Must be set before the first check mark changes and cleared after the last.
    m_ocupada = true;
    const rtf::TEstadoFormatacao e = rtf::EstadoFormatacao(m_editor->textCursor());
    pBotaoNegrito->setChecked(e.negrito);
    pBotaoItalico->setChecked(e.italico);
    pBotaoSublinhado->setChecked(e.sublinhado);
    pBotaoBullets->setChecked(e.marcadores);
    (e.alinhamento == rtf::TAlinhamento::Centro    ? pBotaoAlinharCentralizado
     : e.alinhamento == rtf::TAlinhamento::Direita ? pBotaoAlinharDireita
                                                   : pBotaoAlinharEsquerda)
        ->setChecked(true);
    m_ocupada = false;
}

void TBarraFormatacao::ClicaFonte()
{
    if (!m_editor || !EscolheFonte)
        return;
    // A copy taken at the cursor as the dialog's starting point; the editor changes only after OK.
    QFont fonte = m_editor->textCursor().charFormat().font();
    if (EscolheFonte(fonte)) {
        QTextCharFormat f;
        f.setFont(fonte);
        // The merge carries every font property, so a mixed selection ends with one family, size
        // and weight, while properties outside the font, such as colour, stay.
        m_editor->mergeCurrentCharFormat(f);
        // The dialog can also change bold, italic and underline, whose buttons must then follow.
        Sincroniza();
    }
    // Done after a cancel too, so that typing goes on in the text.
    m_editor->setFocus();
}

void TBarraFormatacao::AplicaCaracteres(QAction* botao)
{
    if (m_ocupada || !m_editor)
        return;
    // Holds just the one property being switched, so the merge leaves the rest alone: bold over
    // words of 10 and 12 points keeps both sizes.
    QTextCharFormat f;
    const bool ligado = botao->isChecked();
    if (botao == pBotaoNegrito)
        f.setFontWeight(ligado ? QFont::Bold : QFont::Normal);
    else if (botao == pBotaoItalico)
        f.setFontItalic(ligado);
    else
        f.setFontUnderline(ligado);
    m_editor->mergeCurrentCharFormat(f);
}

void TBarraFormatacao::ClicaMarcadores()
{
    if (m_ocupada || !m_editor)
        return;
    // textCursor() returns a copy with the same selection. Edits made through it reach the shared
    // document, so it need not be set back in the editor.
    QTextCursor c = m_editor->textCursor();
    rtf::AjustaMarcadores(c, pBotaoBullets->isChecked());
}

void TBarraFormatacao::ClicaAlinhamento(QAction* botao)
{
    if (m_ocupada || !m_editor)
        return;
    // Any button other than centre and right counts as left, the same fallback Sincroniza uses.
    const rtf::TAlinhamento a = botao == pBotaoAlinharCentralizado ? rtf::TAlinhamento::Centro
                                : botao == pBotaoAlinharDireita   ? rtf::TAlinhamento::Direita
                                                                  : rtf::TAlinhamento::Esquerda;
    // Works on whole paragraphs: the one with the cursor, or those the selection touches.
    m_editor->setAlignment(rtf::ParaQt(a));
}
