#pragma once
// The report-text controller: the variables of the open exam with their
// values, the report text loaded from the exam and stored back into it,
// values, phrases and rich text inserted at the caret with their variable
// markers replaced, and the phrase library of the exam's family (groups and
// phrases of FRASES, IDSUPERGRUPO 1) with its tree.
//
// It works on a text document and a selection (TEditorTexto) and on a tree
// model (TArvoreFrases); the report-text page shows them. The exam is the
// application context's open exam.
#include "reports/arvorefrases.h"
#include "reports/editortexto.h"
#include "store/controlador.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TExame;

class TControladorLaudo : public TControlador {
public:
    // What the controller asks of the main window. A missing answer: the
    // screen state is not switched; the central flag is the settings'
    // telemedicine mode 1; the responsible physician is reset on the exam.
    struct TJanela {
        std::function<void(int estado)> AjustaEstadoTela;
        std::function<bool()> TelemedicinaCentral;
        // The exam controller's reset of the responsible physician.
        std::function<void()> AjustaResponsavelPadrao;
    };

    // The phrase text editor: shows the request modally; true on OK with
    // the edited rich text in 'texto'. The window library installs it;
    // without one every edit is cancelled.
    struct TPedidoFrase {
        QString legenda;
        QStringList variaveis;
        QByteArray texto;
    };
    using TEditorFrase = std::function<bool(const TPedidoFrase& pedido, QByteArray& texto)>;
    static void AjustaEditorFrase(TEditorFrase editor);

    // One row of the variables grid (the heading row is the view's).
    struct TLinhaVariavel {
        QString nome;
        QString valor;
    };

    // Captions and enabling of the phrase tree's pop-up items as
    // AjustaMenuFrases last set them.
    struct TItemMenu {
        QString legenda;
        bool habilitado = true;
    };
    struct TMenuFrases {
        TItemMenu inserirFraseNoTexto{QStringLiteral("Inserir Frase no &Texto")};
        TItemMenu criarFrase{QStringLiteral("Criar nova &Frase")};
        TItemMenu observarConteudoFrase{QStringLiteral("&Observar conteúdo da Frase")};
        TItemMenu deletarFrase{QStringLiteral("&Deletar")};
        TItemMenu renomearFrase{QStringLiteral("Re&nomear")};
    };

    enum class TAlvoArraste { Editor, Arvore, Outro };

    TControladorLaudo();
    ~TControladorLaudo() override;
    TControladorLaudo(const TControladorLaudo&) = delete;
    TControladorLaudo& operator=(const TControladorLaudo&) = delete;

    void AjustaJanela(TJanela janela) { m_janela = std::move(janela); }
    // The report editor (not owned); null: a document of the controller's own.
    void AjustaEditor(TEditorTexto* editor) { m_editor = editor ? editor : m_editorProprio.get(); }
    TEditorTexto& Editor() const { return *m_editor; }
    QTextDocument& Documento() const { return m_editor->Documento(); }

    // The open exam of the application context (null when none).
    TExame* PegaExame() const;
    // Exam family of an exam kind (CLASSIFICACAO): 0 for 0, 20 and 21, else
    // the kind itself; -1 for no exam.
    static int FamiliaExame(int tipoExame);

    // ------------------------------------------------ report text
    // Entering the page: the phrase tree, the variables grid and the stored
    // text in the editor (unmodified).
    void CarregaVariaveis();
    const QList<TLinhaVariavel>& PegaVariaveis() const { return m_variaveis; }
    // The grid's current row (index into PegaVariaveis; -1: none).
    int PegaLinhaVariavel() const { return m_linhaVariavel; }
    void AjustaLinhaVariavel(int linha) { m_linhaVariavel = linha; }
    // The current row's value, trimmed, between blanks at the caret.
    void InsereValorVariavel();
    // " " + texto + " " in place of the editor's selection, the caret after
    // the trailing blank with nothing selected; the editor takes the focus.
    static void InsereEntreBrancos(TEditorTexto& editor, const QString& texto);
    // Replaces the markers of every variable of the exam in 'documento'.
    void SubstituiVariaveis(QTextDocument& documento);
    void SubstituiMarcador(QTextDocument& documento, const QString& marcador);
    static QString MontaMarcador(const QString& nome);
    QString PegaValorMarcador(const QString& marcador) const;
    // Rich text in place of the editor's selection; its size, or -1 (the
    // editor untouched) when it is not rich text.
    int InsereRtf(TEditorTexto& editor, const QByteArray& conteudo);
    // Stores an edited text into the exam (nothing when unmodified).
    void GravaLaudo();
    // Stores the text and switches the main window to 'estado' (through 50
    // when the exam is then modified).
    void FechaLaudo(int estado);
    // A MAPA or MRPA report already sent takes no inserted value or phrase.
    bool LaudoRecusado() const;

    // ------------------------------------------------ phrase library
    TArvoreFrases& Arvore() { return m_arvore; }
    void CarregaArvoreFrases();
    void CriaGrupoFrases();
    void CriaFrase();
    // Inserts a FRASES row of the library; its ID, or -1 when it could not
    // be stored (the error shown).
    int InsereFraseBD(int idGrupo, const QString& titulo, int classificacao);
    void ExcluiFrase();
    // True when the new title was stored; false keeps the old one.
    bool RenomeiaFrase(TNoFrase* no, const QString& titulo);
    // False when the update failed (the error shown).
    bool GravaTituloFrase(int id, const QString& titulo);
    void AjustaMenuFrases();
    const TMenuFrases& PegaMenuFrases() const { return m_menu; }
    void EditaFrase();
    void InsereFraseNoTexto();
    // End of a drag from the tree: into the editor, or onto a node of the
    // tree ('destino'; null: no node there).
    void TrataFimArraste(TAlvoArraste alvo, TNoFrase* destino);
    // Drag rules: the tree takes a drag while a phrase is selected; the
    // editor takes one from itself, or from the tree with a phrase selected.
    bool AceitaArrasteArvore() const;
    bool AceitaArrasteEditor(bool doEditor, bool daArvore) const;

private:
    TNoFrase* GrupoSelecionado() const;
    // Family of the open exam (-1: none).
    int FamiliaAberta() const;

    TJanela m_janela;
    std::unique_ptr<TEditorDocumento> m_editorProprio;
    TEditorTexto* m_editor;
    QList<TLinhaVariavel> m_variaveis;
    int m_linhaVariavel = -1;
    TArvoreFrases m_arvore;
    int m_familiaArvore = -2;  // the family the tree was built for (-2: never built)
    TMenuFrases m_menu;
};

extern TControladorLaudo* pControladorLaudo;

// Registers the report-text controller with the application context (its
// place Laudo). Called once at start, before the context is made.
void RegistraControladorLaudo();
