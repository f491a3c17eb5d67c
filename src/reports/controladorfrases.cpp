// The phrase library of the report-text controller: the tree of the exam
// family's groups and phrases, kept in step with FRASES row by row.
#include "reports/controladorlaudo.h"

#include "exam/exame.h"
#include "platform/mensagens.h"
#include "platform/rtf/rtf.h"
#include "store/datamodule.h"
#include "store/persistencia.h"

#include <QHash>

#include <algorithm>

namespace {

const QString kAtencao = QStringLiteral("Atenção");
// Separates the report phrases from the exam-field stock texts, which share FRASES under
// supergroup 0.
constexpr int kSuperGrupoLaudo = 1;
// An IDGRUPO of -1 marks the row as a group itself; in a phrase the column holds the ID of its
// group's row.
constexpr int kSemGrupo = -1;

// One editor callback shared by every controller. It is empty until AjustaEditorFrase sets it, and
// EditaFrase then changes nothing.
TControladorLaudo::TEditorFrase g_editorFrase;

// Looked up through the global data module at each call, so that module must exist before any
// phrase command runs.
db::TConexao& Conexao() { return pDataModule->pSQLConnection; }

// The first name of the series prefix1, prefix2... that none of 'irmaos'
// bears exactly (letter case counts).
QString PrimeiroNomeLivre(const QString& prefixo, const std::vector<std::unique_ptr<TNoFrase>>& irmaos)
{
    // With "Grupo1" and "Grupo3" present, the answer is "Grupo2": gaps are filled first. The loop
    // ends because the siblings are finite in number.
    for (int n = 1;; ++n) {
        const QString candidato = prefixo + QString::number(n);
        const bool usado = std::any_of(irmaos.begin(), irmaos.end(),
                                       [&candidato](const auto& no) { return no->titulo == candidato; });
        if (!usado)
            return candidato;
    }
}

// Runs 'operacao'; a failure is shown in an error box captioned
// "Pressoria" and answers false.
template <typename F>
bool MostraFalha(F operacao)
{
    // Only exceptions derived from std::exception are shown; others pass through to the caller.
    try {
        operacao();
        return true;
    } catch (const std::exception& e) {
        MostraMensagem(QString::fromStdString(e.what()), QStringLiteral("Pressoria"), TIconeMensagem::Erro);
        return false;
    }
}

bool TemTitulo(const std::vector<std::unique_ptr<TNoFrase>>& nos, const QString& titulo)
{
    return std::any_of(nos.begin(), nos.end(), [&titulo](const auto& no) { return no->titulo == titulo; });
}

} // namespace

void TControladorLaudo::AjustaEditorFrase(TEditorFrase editor) { g_editorFrase = std::move(editor); }

// A selected phrase stands for the group that holds it, so a new phrase can be made from either.
// Null when nothing is selected.
TNoFrase* TControladorLaudo::GrupoSelecionado() const
{
    TNoFrase* no = m_arvore.Selecionado();
    return no && !no->EhGrupo() ? no->pai : no;
}

// Without an open exam this is the family of ExameNenhum, so the tree can still be loaded and
// compared.
int TControladorLaudo::FamiliaAberta() const
{
    const TExame* exame = PegaExame();
    return FamiliaExame(exame ? exame->PegaTipoExame() : ExameNenhum);
}

// Rebuilds the whole tree from FRASES. Limpa frees the old nodes and clears the selection, so no
// TNoFrase pointer taken earlier may be used after this call.
void TControladorLaudo::CarregaArvoreFrases()
{
    m_arvore.Limpa();
    const int familia = FamiliaAberta();
    // Remembered so that AjustaMenuFrases can tell when the open exam belongs to another family.
    m_familiaArvore = familia;
    db::TConsulta q(Conexao(),
                    QStringLiteral("select ID, IDGRUPO, TITULO, CLASSIFICACAO from FRASES where "
                                   "IDSUPERGRUPO=:IDSUPERGRUPO AND CLASSIFICACAO=:CLASSIFICACAO order by TITULO"));
    q.Param(QStringLiteral("IDSUPERGRUPO")).AjustaInteiro(kSuperGrupoLaudo);
    q.Param(QStringLiteral("CLASSIFICACAO")).AjustaInteiro(familia);
    q.Abre();
    // Groups first, in title order; then each phrase under the first group
    // with its IDGRUPO. A phrase whose group is missing is not shown.
    QHash<int, TNoFrase*> grupos;
    // Two passes are needed because the title order mixes groups and phrases: a phrase "Abdome"
    // comes before its group "Grupo1", whose node would not exist yet in a single pass.
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        if (q.Campo(QStringLiteral("IDGRUPO")).ComoInteiro() != kSemGrupo)
            continue;
        const int id = int(q.Campo(QStringLiteral("ID")).ComoInteiro());
        TNoFrase* grupo = m_arvore.AdicionaGrupo(id, q.Campo(QStringLiteral("TITULO")).ComoTexto());
        // Should an ID repeat, both groups are shown but the first one keeps receiving the
        // phrases.
        if (!grupos.contains(id))
            grupos.insert(id, grupo);
    }
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        const int idGrupo = int(q.Campo(QStringLiteral("IDGRUPO")).ComoInteiro());
        if (idGrupo == kSemGrupo || !grupos.contains(idGrupo))
            continue;
        m_arvore.AdicionaFrase(grupos.value(idGrupo), int(q.Campo(QStringLiteral("ID")).ComoInteiro()),
                               q.Campo(QStringLiteral("TITULO")).ComoTexto());
    }
    // One notice after both passes, so the views never show a half-built tree.
    m_arvore.Avisa();
}

// Stores a new group or phrase row and answers its ID, or -1 after the error has been shown. TEXTO
// is not set here; EditaFrase writes it later.
int TControladorLaudo::InsereFraseBD(int idGrupo, const QString& titulo, int classificacao)
{
    int id = -1;
    const bool gravou = MostraFalha([&] {
        id = PegaProximoID(Conexao(), QStringLiteral("FRASES"));
        db::TConsulta q(Conexao(), QStringLiteral("INSERT INTO FRASES (ID, IDSUPERGRUPO, IDGRUPO, TITULO, CLASSIFICACAO) "
                                                  "VALUES (:ID, :IDSUPERGRUPO, :IDGRUPO, :TITULO, :CLASSIFICACAO)"));
        q.Param(QStringLiteral("ID")).AjustaInteiro(id);
        q.Param(QStringLiteral("IDSUPERGRUPO")).AjustaInteiro(kSuperGrupoLaudo);
        q.Param(QStringLiteral("IDGRUPO")).AjustaInteiro(idGrupo);
        q.Param(QStringLiteral("TITULO")).AjustaTexto(titulo);
        q.Param(QStringLiteral("CLASSIFICACAO")).AjustaInteiro(classificacao);
        q.Executa();
    });
    // The ID may already have been drawn when the INSERT fails, so 'id' alone does not prove that
    // the row exists.
    return gravou ? id : -1;
}

void TControladorLaudo::CriaGrupoFrases()
{
    const QString nome = PrimeiroNomeLivre(QStringLiteral("Grupo"), m_arvore.Grupos());
    // The node starts with ID 0 and gets the real one once the row is stored. Views are told only
    // at the end, when the node is either complete or gone.
    TNoFrase* no = m_arvore.AdicionaGrupo(0, nome);
    const int id = InsereFraseBD(kSemGrupo, nome, FamiliaAberta());
    // A node stands only for a stored row: a phrase made under a group
    // that failed to store would be an orphan nobody sees.
    if (id < 0)
        m_arvore.Remove(no);
    else
        no->id = id;
    m_arvore.Avisa();
}

void TControladorLaudo::CriaFrase()
{
    TNoFrase* grupo = GrupoSelecionado();
    if (!grupo)
        return;
    // Names are compared within this group alone, so two groups may each have a "Frase1".
    const QString nome = PrimeiroNomeLivre(QStringLiteral("Frase"), grupo->filhos);
    TNoFrase* no = m_arvore.AdicionaFrase(grupo, 0, nome);
    const int id = InsereFraseBD(grupo->id, nome, FamiliaAberta());
    if (id < 0) {
        m_arvore.Remove(no);
    } else {
        no->id = id;
        // The new phrase becomes the selected node, so the next edit, rename or delete acts on it.
        // CriaGrupoFrases leaves the selection alone.
        m_arvore.Seleciona(no);
    }
    m_arvore.Avisa();
}

void TControladorLaudo::ExcluiFrase()
{
    TNoFrase* no = m_arvore.Selecionado();
    if (!no)
        return;
    // A group must be emptied first, because its phrases' rows point to its ID and would no longer
    // be shown without it. An empty group goes without a question; a phrase needs a yes.
    if (no->EhGrupo() && !no->filhos.empty()) {
        MostraMensagem(QStringLiteral("O Grupo ") + no->titulo + QStringLiteral(" possui frases e não pode ser excluído."),
                       kAtencao, TIconeMensagem::Informacao);
        return;
    }
    if (!no->EhGrupo()
        && MostraMensagem(QStringLiteral("Deseja excluir a frase\n ") + no->titulo + u'?', kAtencao,
                          TIconeMensagem::Pergunta, BotaoSim | BotaoNao) != BotaoSim)
        return;
    // The row is deleted before the node: if the statement throws, the tree still shows what is
    // stored.
    db::TConsulta q(Conexao(), QStringLiteral("DELETE FROM FRASES WHERE ID=:ID"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(no->id);
    q.Executa();
    // Frees the node and clears the selection on it, so 'no' must not be used from here on.
    m_arvore.Remove(no);
    m_arvore.Avisa();
}

// Answers true only when both the row and the node have the new title. A phrase's title must be
// free within its group and a group's among the groups, compared exactly as typed. Mudou is not
// emitted, so the caller shows the new title itself.
bool TControladorLaudo::RenomeiaFrase(TNoFrase* no, const QString& titulo)
{
    if (!no || titulo.isEmpty())
        return false;
    if (!no->EhGrupo() && TemTitulo(no->pai->filhos, titulo)) {
        MostraMensagem(QStringLiteral("Já existe uma frase com o título ") + titulo +
                           QStringLiteral(" neste grupo de frases"),
                       kAtencao, TIconeMensagem::Nenhum);
        return false;
    }
    if (no->EhGrupo() && TemTitulo(m_arvore.Grupos(), titulo)) {
        MostraMensagem(QStringLiteral("Já existe um grupo com o título ") + titulo, kAtencao, TIconeMensagem::Nenhum);
        return false;
    }
    // A title the row did not take stays off the node too.
    if (!GravaTituloFrase(no->id, titulo))
        return false;
    no->titulo = titulo;
    return true;
}

// Shows its own error box on failure, so RenomeiaFrase only has to pass on the false.
bool TControladorLaudo::GravaTituloFrase(int id, const QString& titulo)
{
    return MostraFalha([&] {
        db::TConsulta q(Conexao(), QStringLiteral("UPDATE FRASES SET TITULO=:TITULO WHERE ID=:ID"));
        q.Param(QStringLiteral("TITULO")).AjustaTexto(titulo);
        q.Param(QStringLiteral("ID")).AjustaInteiro(id);
        q.Executa();
    });
}

void TControladorLaudo::AjustaMenuFrases()
{
    // The captions name nodes of the open exam's family only: a tree built
    // for another exam is built again, and every caption starts from the
    // item's own, so none is left over from an earlier node or exam.
    if (m_familiaArvore != FamiliaAberta())
        CarregaArvoreFrases();
    TMenuFrases& m = m_menu;
    m = TMenuFrases();
    if (m_arvore.Vazia()) {
        // Each of these entries needs a node to act on, and a new phrase needs a group to hold it.
        for (TItemMenu* item : {&m.criarFrase, &m.observarConteudoFrase, &m.inserirFraseNoTexto, &m.deletarFrase,
                                &m.renomearFrase})
            item->habilitado = false;
        return;
    }
    // The captions below name a node, so one must be selected. A tree just loaded has no selection
    // and gets its first group.
    if (!m_arvore.Selecionado()) {
        m_arvore.Seleciona(m_arvore.Primeiro());
        m_arvore.Avisa();
    }
    TNoFrase* no = m_arvore.Selecionado();
    m.deletarFrase.habilitado = true;
    m.renomearFrase.habilitado = true;
    m.criarFrase.habilitado = true;
    // The braces set an entry's caption and its enabled state together; where only the caption is
    // assigned, the state set above stays.
    if (!no->EhGrupo()) {
        m.inserirFraseNoTexto = {QStringLiteral("Inserir frase ") + no->titulo + QStringLiteral(" no &Texto"), true};
        m.criarFrase.legenda = QStringLiteral("Criar nova &frase para o grupo ") + no->pai->titulo;
        m.observarConteudoFrase = {QStringLiteral("&Observar o conteúdo da frase ") + no->titulo, true};
        m.deletarFrase.legenda = QStringLiteral("&Excluir frase ") + no->titulo;
    } else {
        m.criarFrase.legenda = QStringLiteral("Criar nova &frase para o Grupo ") + no->titulo;
        m.observarConteudoFrase.habilitado = false;
        m.inserirFraseNoTexto.habilitado = false;
        m.deletarFrase.legenda = QStringLiteral("&Excluir grupo ") + no->titulo;
    }
    // Replaces the value set earlier and matches the refusal in ExcluiFrase: a group with two
    // phrases gives false, while a phrase has no children and gives true.
    m.deletarFrase.habilitado = no->filhos.empty();
}

// Takes the stored text to the editor callback and writes back what it answers. The text is read
// from the database each time, since nodes hold only the ID and title.
void TControladorLaudo::EditaFrase()
{
    TNoFrase* no = m_arvore.Selecionado();
    if (!no || no->EhGrupo())
        return;
    db::TConsulta q(Conexao(), QStringLiteral("SELECT TEXTO FROM FRASES WHERE ID=:ID"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(no->id);
    q.Abre();
    // The row may be gone although its node is still in the tree; the editor is then not opened.
    if (q.Eof())
        return;
    TPedidoFrase pedido;
    pedido.legenda = QStringLiteral("Frase: ") + no->titulo + QStringLiteral("      Grupo: ") + no->pai->titulo;
    // The variables are copied into the request. Without an exam or its list, the request keeps
    // its default and the phrase can still be edited.
    if (TExame* exame = PegaExame(); exame && exame->PegaListaVariaveis())
        pedido.variaveis = *exame->PegaListaVariaveis();
    pedido.texto = q.Campo(QStringLiteral("TEXTO")).ComoBytes();
    QByteArray texto;
    // A false answer from the editor leaves the stored text as it was; 'texto' is used only after
    // a true one.
    if (!g_editorFrase || !g_editorFrase(pedido, texto))
        return;
    db::TConsulta u(Conexao(), QStringLiteral("UPDATE FRASES SET TEXTO=:TEXTO WHERE ID=:ID"));
    u.Param(QStringLiteral("TEXTO")).AjustaBytes(texto);
    u.Param(QStringLiteral("ID")).AjustaInteiro(no->id);
    u.Executa();
}

// Inserts the selected phrase's stored RTF in the report, unless LaudoRecusado refuses it. Both
// the menu entry's action and a drop on the editor depend on the selected node, not on a
// parameter.
void TControladorLaudo::InsereFraseNoTexto()
{
    TNoFrase* no = m_arvore.Selecionado();
    if (LaudoRecusado() || !no)
        return;
    db::TConsulta q(Conexao(), QStringLiteral("SELECT TEXTO FROM FRASES WHERE ID = :ID"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(no->id);
    q.Abre();
    if (q.Eof())
        return;
    const QByteArray texto = q.Campo(QStringLiteral("TEXTO")).ComoBytes();
    // InsereFraseBD sets no TEXTO, so a row may have none yet; the report and its cursor then stay
    // as they were.
    if (texto.isEmpty())
        return;
    // The phrase goes in before the substitution, so that the variables it brings are in the
    // document when SubstituiVariaveis runs.
    InsereRtf(*m_editor, texto);
    SubstituiVariaveis(Documento());
    // Made after the substitution has changed the document, then moved to the end of the whole
    // report, which need not be where the phrase went in.
    QTextCursor cursor(&Documento());
    cursor.movePosition(QTextCursor::End);
    m_editor->AjustaCursor(cursor);
    m_editor->MostraCursor();
}

// Ends a drag of the selected phrase; groups cannot be dragged. A drop on the editor inserts the
// phrase's text, and a drop on a tree node moves the phrase to that node's group.
void TControladorLaudo::TrataFimArraste(TAlvoArraste alvo, TNoFrase* destino)
{
    TNoFrase* frase = m_arvore.Selecionado();
    if (!frase || frase->EhGrupo())
        return;
    if (alvo == TAlvoArraste::Editor) {
        InsereFraseNoTexto();
        return;
    }
    if (alvo != TAlvoArraste::Arvore || !destino)
        return;
    // A drop on a phrase counts as a drop on its group, so 'grupo' is never a phrase.
    TNoFrase* grupo = destino->EhGrupo() ? destino : destino->pai;
    // Keeps titles unique within a group, as RenomeiaFrase does. A drop within the phrase's own
    // group ends here too, since its title is found there.
    if (TemTitulo(grupo->filhos, frase->titulo)) {
        MostraMensagem(QStringLiteral("Já existe uma frase com o título ") + frase->titulo + QStringLiteral(" no grupo ") +
                           grupo->titulo,
                       kAtencao, TIconeMensagem::Nenhum);
        return;
    }
    // The row changes group before the node does, so a statement that throws leaves the tree as
    // stored. Move keeps the same node, and with it the selection.
    db::TConsulta q(Conexao(), QStringLiteral("UPDATE FRASES SET IDGRUPO=:IDGRUPO WHERE ID=:ID"));
    q.Param(QStringLiteral("IDGRUPO")).AjustaInteiro(grupo->id);
    q.Param(QStringLiteral("ID")).AjustaInteiro(frase->id);
    q.Executa();
    m_arvore.Move(frase, grupo);
    m_arvore.Avisa();
}

// Follows the same rule as TrataFimArraste, so a drag it would ignore is refused while still under
// way.
bool TControladorLaudo::AceitaArrasteArvore() const
{
    const TNoFrase* no = m_arvore.Selecionado();
    return no && !no->EhGrupo();
}

// A drag from the editor itself is accepted whatever is selected in the tree; one from the tree
// needs a selected phrase, so with a group selected the answer is false.
bool TControladorLaudo::AceitaArrasteEditor(bool doEditor, bool daArvore) const
{
    return doEditor || (daArvore && AceitaArrasteArvore());
}
