// The protocol, period and period-type libraries: the settings controller's
// operations on them and the handlers of their windows.
#include "settings/bibliotecas.h"

#include "platform/mensagens.h"
#include "settings/controladorconfiguracao.h"
#include "settings/selecaotipoexame.h"
#include "store/configuracao.h"
#include "store/entidades.h"
#include "store/periodo.h"
#include "store/periodoprotocolo.h"
#include "store/protocolo.h"
#include "store/solvira.h"
#include "store/tipoperiodo.h"

#include <QRegularExpression>

namespace {

// All handlers below reach the settings object through this global and the controller through the
// next one. A window owns a Tela of plain values and registers its address with the controller.
// The controller copies library objects into that Tela to browse or edit, and copies the edited
// values back into the settings object on the editing page's Ok. The dialog's own OK then calls
// GravaConfiguracao. Both globals are dereferenced without a check, so they must exist before a
// window is built or a controller method runs.
TConfiguracao& C() { return *pSolvira->PegaConfiguracao(); }
TControladorConfiguracao& Ctl() { return *pControladorConfiguracao; }

const QString kPressoria = QStringLiteral("Pressoria");
const QString kCamposNaoPreenchidos = QStringLiteral("Existem campos não preenchidos, por favor corrija.");

// A fixed look-up with one ":ID" parameter that answers whether a row exists.
bool TemLinha(const QString& sql, int id)
{
    // Stays false unless the look-up hands a row to the callback; the row's contents are ignored.
    bool tem = false;
    entidades::LeLinhaPorID(sql, id, [&tem](const db::TRegistro&) { tem = true; });
    return tem;
}

// A null period gives a row of three empty texts, which the browsing page uses as its blank line
// when a protocol has no periods.
TLinhaPeriodo LinhaDe(const TPeriodo* p)
{
    return p ? TLinhaPeriodo{p->PegaNome(), p->PegaHoraInicial(), p->PegaHoraFinal()}
             : TLinhaPeriodo{QString(), QString(), QString()};
}

// Turns a list position from a window into an object. The -1 of an empty selection and a position
// past the end both give null, so callers test the pointer instead of the index.
template <class T>
T* ItemVivo(const TColecaoDeObjetosPersistentes& lista, int indice)
{
    return indice >= 0 && indice < lista.PegaQuantidade() ? lista.Item<T>(indice) : nullptr;
}

// The reverse of ItemVivo: it compares addresses, not names or IDs, so two items with the same
// name stay distinct. The -1 for an absent item shows as no selection.
template <class T>
int PosicaoViva(const TColecaoDeObjetosPersistentes& lista, const T* item)
{
    for (int i = 0; i < lista.PegaQuantidade(); ++i)
        if (lista.PegaItem(i) == item)
            return i;
    return -1;
}

// The live periods of a protocol, in its order.
QList<TPeriodo*> PeriodosDo(const TProtocoloMRPA* p)
{
    // The list is a separate copy of borrowed pointers, read through the link objects. Changing it
    // leaves the protocol as it was, which is what lets EditaProtocolo use it as a working list.
    QList<TPeriodo*> r;
    const TColecaoDeObjetosPersistentes& l = p->PegaPeriodos();
    for (int i = 0; i < l.PegaQuantidade(); ++i)
        r << l.Item<TPeriodoProtocolo>(i)->PegaPeriodo();
    return r;
}

// Empty text, stray characters and values beyond the int range all return false and leave valor as
// it was; surrounding blanks are accepted.
bool Inteiro(const QString& texto, int& valor)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (ok)
        valor = v;
    return ok;
}

} // namespace

// ------------------------------------------------------------- times

bool LeHorario(const QString& texto, int& hora, int& minuto)
{
    // One or two hour digits but exactly two minute digits: "7:05" passes, "7:5" does not.
    static const QRegularExpression formato(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    QString t = texto;
    // Underscores count as unfilled positions and are dropped before matching, so "_7:30" is read
    // as 7 and 30, while "__:__" becomes ":" and is refused.
    t.remove(QLatin1Char('_'));
    t = t.trimmed();
    const QRegularExpressionMatch m = formato.match(t);
    if (!m.hasMatch())
        return false;
    const int h = m.captured(1).toInt();
    const int mi = m.captured(2).toInt();
    // The pattern alone would let "24:00" or "10:75" through. The outputs are assigned only after
    // this test, so a refused text leaves the caller's values untouched.
    if (h > 23 || mi > 59)
        return false;
    hora = h;
    minuto = mi;
    return true;
}

// Pads both parts to two digits, so 7 and 5 give "07:05". Times are compared as text when a
// protocol is checked, so they need this one form.
QString FormataHorario(int hora, int minuto)
{
    return QStringLiteral("%1:%2").arg(hora, 2, 10, QLatin1Char('0')).arg(minuto, 2, 10, QLatin1Char('0'));
}

// Gives the minute at which the following period should start. "22:59" becomes "23:00" and "23:59"
// wraps to "00:00"; a text that is not a time comes back unchanged.
QString SomaUmMinuto(const QString& horario)
{
    int h = 0, m = 0;
    if (!LeHorario(horario, h, m))
        return horario;
    return FormataHorario(m == 59 ? (h + 1) % 24 : h, (m + 1) % 60);
}

// The wording is also data: the stored duration is found by building "24 Horas" from the number,
// and saving reads the first two characters back as the hours. A new entry must keep two digits
// followed by " Horas", or both directions fail.
QStringList TTelaProtocolos::DuracoesMAPA()
{
    return {QStringLiteral("24 Horas"), QStringLiteral("27 Horas"), QStringLiteral("48 Horas"),
            QStringLiteral("51 Horas")};
}

// The position is the stored code: 0 for days, 1 for hours. The defaults of a new protocol, 24
// with code 1 and 5 with code 0, depend on this order.
QStringList TTelaProtocolos::TiposDuracao() { return {QStringLiteral("Dias"), QStringLiteral("Horas")}; }

QStringList TTelaProtocolos::TiposDescarte()
{
    return {QStringLiteral("Dias após o inicio"), QStringLiteral("Horas após o inicio")};
}

// ========================================================= protocols

const QStringList& TControladorConfiguracao::PegaListaNomesProtocolos()
{
    // The member list is rebuilt on each call and returned by reference, so a holder of the
    // reference sees it change at the next call. Names keep the library's order, which lets a list
    // position serve as a library position.
    ListaNomesProtocolos.clear();
    const TConfiguracao& c = C();
    for (int i = 0; i < c.Protocolos.PegaQuantidade(); ++i)
        ListaNomesProtocolos << c.Protocolos.Item<TProtocoloMRPA>(i)->PegaNome();
    return ListaNomesProtocolos;
}

// Fills the browsing page and makes the protocol at this position the current one. It also returns
// the window to page 0, so the Ok and Cancel handlers use it to leave the editing page. Without a
// registered window it does nothing, not even change ProtocoloAtual.
void TControladorConfiguracao::MostraProtocolo(int indice)
{
    TTelaProtocolos* t = TelaProtocolos;
    if (!t)
        return;
    TProtocoloMRPA* p = ItemVivo<TProtocoloMRPA>(C().Protocolos, indice);
    // Assigned before the null test, so an empty library also clears the current protocol.
    ProtocoloAtual = p;
    t->Pagina = 0;
    t->Foco = QStringLiteral("pComboBoxProtocolos");
    t->AlterarHabilitado = t->ExcluirHabilitado = p != nullptr;
    if (!p) {
        // An empty library shows empty fields.
        t->IndiceProtocolo = -1;
        t->InformaObservacoes.clear();
        // The period grid keeps one blank row even with nothing to show.
        t->InformaPeriodos = {LinhaDe(nullptr)};
        t->InformaDuracao = -1;
        t->InformaMAPATradicional = t->InformaEfetuarDesenco = t->InformaMRPATradicional = false;
        t->InformaDuracaoMRPA.clear();
        t->InformaDescarte.clear();
        t->InformaTipoDuracao = t->InformaTipoDescarte = -1;
        t->Legenda = QStringLiteral("Protocolos");
        return;
    }
    t->IndiceProtocolo = indice;
    t->InformaObservacoes = p->PegaObservacoes();
    // Type 0 is MAPA and type 1 is MRPA. Only the fields of the matching type are filled; the
    // other type's fields keep their earlier values, and PaginaInformaTipo selects the page that
    // was filled.
    if (p->PegaTipo() == 0) {
        // A stored 48 is looked up as "48 Horas" and gives position 2. A duration outside the four
        // choices gives -1, no selection.
        t->InformaDuracao =
            int(TTelaProtocolos::DuracoesMAPA().indexOf(QString::number(p->PegaDuracao()) + QStringLiteral(" Horas")));
        t->InformaEfetuarDesenco = p->PegaEfetuarDesenco();
        t->InformaMAPATradicional = p->PegaUnificarPeriodos();
        t->Legenda = QStringLiteral("Protocolo de EXAME_MAPA");
        t->TipoHabilitado = false;
    } else if (p->PegaTipo() == 1) {
        t->InformaDuracaoMRPA = QString::number(p->PegaDuracao());
        t->InformaTipoDuracao = p->PegaTipoDuracao();
        t->InformaDescarte = QString::number(p->PegaDuracaoDescarte());
        t->InformaTipoDescarte = p->PegaTipoDuracaoDescarte();
        t->InformaMRPATradicional = p->PegaUnificarPeriodos();
        t->Legenda = QStringLiteral("Protocolo de EXAME_MRPA");
        t->TipoHabilitado = true;
    }
    t->InformaPeriodos.clear();
    for (TPeriodo* periodo : PeriodosDo(p))
        t->InformaPeriodos << LinhaDe(periodo);
    if (t->InformaPeriodos.isEmpty())
        t->InformaPeriodos << LinhaDe(nullptr);
    // For any other type the page shown before stays in place.
    if (p->PegaTipo() == 0 || p->PegaTipo() == 1)
        t->PaginaInformaTipo = p->PegaTipo();
}

// Redraws the editing grid from the working list. Each change to PeriodosEmEdicao has to be
// followed by this call, since the grid rows are copies.
void TControladorConfiguracao::MostraPeriodosEmEdicao()
{
    if (!TelaProtocolos)
        return;
    TelaProtocolos->Periodos.clear();
    for (const TPeriodo* p : std::as_const(PeriodosEmEdicao))
        TelaProtocolos->Periodos << LinhaDe(p);
    // Keeps the selected row inside the grid after a removal: deleting the last of three rows
    // moves it from 2 to 1, and deleting the only row gives -1.
    if (TelaProtocolos->LinhaPeriodo >= TelaProtocolos->Periodos.size())
        TelaProtocolos->LinhaPeriodo = int(TelaProtocolos->Periodos.size()) - 1;
}

// Loads the editing page from the protocol at this position. It leaves ModoEdicao alone; the
// Alterar handler sets that after the call.
void TControladorConfiguracao::EditaProtocolo(int indice)
{
    TTelaProtocolos* t = TelaProtocolos;
    TProtocoloMRPA* p = ItemVivo<TProtocoloMRPA>(C().Protocolos, indice);
    if (!t || !p)
        return;
    ProtocoloAtual = p;
    // AlteraProtocolo uses this position later to rename the right entry in the window's list.
    IndiceProtocoloAtual = indice;
    t->NomeProtocolo = p->PegaNome();
    t->Observacoes = p->PegaObservacoes();
    t->ListaPeriodos = PegaListaNomesPeriodos();
    t->IndiceListaPeriodos = -1;
    // From here until Ok, adding and removing periods touches this list only, so Cancel can drop
    // it without undoing anything in the protocol.
    PeriodosEmEdicao = PeriodosDo(p);
    // Set before the redraw, which only corrects a row that is too high and would not select the
    // first one.
    t->LinhaPeriodo = PeriodosEmEdicao.isEmpty() ? -1 : 0;
    MostraPeriodosEmEdicao();
    // Remains false for type 1: an MRPA protocol with unified periods still has its own period
    // list, so its buttons stay enabled.
    bool unificadoMAPA = false;
    if (p->PegaTipo() == 0) {
        t->Duracao =
            int(TTelaProtocolos::DuracoesMAPA().indexOf(QString::number(p->PegaDuracao()) + QStringLiteral(" Horas")));
        t->EfetuarDesenco = p->PegaEfetuarDesenco();
        t->MAPATradicional = p->PegaUnificarPeriodos();
        unificadoMAPA = t->MAPATradicional;
        t->Legenda = QStringLiteral("Protocolo de EXAME_MAPA");
        t->TipoEdicaoHabilitado = false;
    } else if (p->PegaTipo() == 1) {
        t->DuracaoMRPA = QString::number(p->PegaDuracao());
        t->TipoDuracao = p->PegaTipoDuracao();
        t->Descarte = QString::number(p->PegaDuracaoDescarte());
        t->TipoDescarte = p->PegaTipoDuracaoDescarte();
        t->MRPATradicional = p->PegaUnificarPeriodos();
        t->Legenda = QStringLiteral("Protocolo de EXAME_MRPA");
        t->TipoEdicaoHabilitado = true;
    }
    // A protocol of one awake and one sleep period takes no periods.
    t->AdicionaPeriodoHabilitado = t->ExcluirPeriodoHabilitado = !unificadoMAPA;
    if (p->PegaTipo() == 0 || p->PegaTipo() == 1)
        t->PaginaTipo = p->PegaTipo();
    t->Pagina = 1;
    t->Foco = QStringLiteral("pEditNomeProtocolo");
}

// Adds the protocol to the library at once, before the user has typed anything. The editing page
// then works on a real object and its Ok is always an AlteraProtocolo, while Cancel has to delete
// the object again. The return value is always 0.
int TControladorConfiguracao::NovoProtocolo(const QString& nome, int tipo, int duracao, int tipoDuracao,
                                            int descarte, int tipoDescarte, int gravador, bool efetuarDesenco,
                                            bool unificarPeriodos, const QString& observacoes)
{
    TConfiguracao& c = C();
    ProtocoloAtual = c.AdicionaProtocolo(nome, tipo, duracao, tipoDuracao, descarte, tipoDescarte, gravador,
                                         efetuarDesenco, unificarPeriodos, observacoes);
    // Relies on the new protocol being last in the library, just as its name is appended last in
    // the window's list.
    IndiceProtocoloAtual = c.Protocolos.PegaQuantidade() - 1;
    if (TelaProtocolos) {
        TelaProtocolos->Protocolos << nome;
        TelaProtocolos->IndiceProtocolo = IndiceProtocoloAtual;
    }
    return 0;
}

// Writes the given values into the current protocol; its periods are handled separately by
// AplicaPeriodos. The type is not a parameter, as it is fixed at creation.
int TControladorConfiguracao::AlteraProtocolo(const QString& nome, int duracao, int tipoDuracao, int descarte,
                                              int tipoDescarte, int gravador, bool efetuarDesenco,
                                              bool unificarPeriodos, const QString& observacoes)
{
    TProtocoloMRPA* p = ProtocoloAtual;
    if (!p)
        return 0;
    // The old name is still needed for this comparison, so the list entry is renamed before
    // PreencheProtocolo overwrites it.
    if (TelaProtocolos && nome != p->PegaNome() && IndiceProtocoloAtual >= 0
        && IndiceProtocoloAtual < TelaProtocolos->Protocolos.size()) {
        TelaProtocolos->Protocolos[IndiceProtocoloAtual] = nome;
        TelaProtocolos->IndiceProtocolo = IndiceProtocoloAtual;
    }
    C().PreencheProtocolo(p, nome, duracao, tipoDuracao, descarte, tipoDescarte, gravador, efetuarDesenco,
                          unificarPeriodos, observacoes);
    return 0;
}

// Refuses a protocol used by an exam, then the last one left, and only then asks the user.
// Cancelling a new protocol also comes through here.
void TControladorConfiguracao::ExcluiProtocolo(int indice)
{
    TConfiguracao& c = C();
    TProtocoloMRPA* p = ItemVivo<TProtocoloMRPA>(c.Protocolos, indice);
    if (!p)
        return;
    if (ProtocoloEmUso(p->PegaID())) {
        MostraMensagem(QStringLiteral("Este protocolo não pode ser excluído, pois está sendo usado em algum exame."),
                       kPressoria, TIconeMensagem::Exclamacao);
        return;
    }
    if (c.Protocolos.PegaQuantidade() <= 1) {
        MostraMensagem(QStringLiteral("Não é possível excluir o único protocolo existente."), kPressoria,
                       TIconeMensagem::Exclamacao);
        return;
    }
    if (MostraMensagem(QStringLiteral("Deseja realmente excluir o protocolo selecionado?"), kPressoria,
                       TIconeMensagem::Pergunta, BotaoSim | BotaoNao)
        != BotaoSim)
        return;
    c.RemoveProtocolo(p);
    if (TelaProtocolos) {
        // The name is taken out at the same position as the object, so the list and the library
        // keep matching indexes.
        TelaProtocolos->Protocolos.removeAt(indice);
        TelaProtocolos->IndiceProtocolo = TelaProtocolos->Protocolos.isEmpty() ? -1 : 0;
    }
    // The pointer must not outlive the removed protocol. It is cleared here because
    // MostraProtocolo returns early when no window is registered.
    ProtocoloAtual = nullptr;
    MostraProtocolo(0);
}

bool TControladorConfiguracao::ProtocoloEmUso(int id)
{
    // An ID of 0 is treated as not stored, so no exam can refer to it and the query is skipped.
    if (id == 0)
        return false;
    return TemLinha(QStringLiteral("SELECT FIRST 1 ID FROM EXAMES WHERE IDPROTOCOLO = :ID"), id);
}

void TControladorConfiguracao::AdicionaPeriodoAoProtocolo(int indicePeriodo)
{
    TPeriodo* periodo = ItemVivo<TPeriodo>(C().Periodos, indicePeriodo);
    if (!periodo || !ProtocoloAtual)
        return;
    // The period goes to the end of the list, which is also its place in the continuity check. The
    // same period may be added more than once.
    PeriodosEmEdicao << periodo;
    MostraPeriodosEmEdicao();
}

void TControladorConfiguracao::RemovePeriodoDoProtocolo(int linha)
{
    if (linha < 0 || linha >= PeriodosEmEdicao.size())
        return;
    // Takes out one row of the working list; the period itself stays in the library.
    PeriodosEmEdicao.removeAt(linha);
    MostraPeriodosEmEdicao();
}

void TControladorConfiguracao::LimpaPeriodosDoProtocolo()
{
    PeriodosEmEdicao.clear();
    if (TelaProtocolos)
        TelaProtocolos->LinhaPeriodo = -1;
    MostraPeriodosEmEdicao();
}

namespace {

// The editing page's periods become the protocol's: links that stay in
// place are kept, the rest are removed and added in the page's order.
void AplicaPeriodos(TProtocoloMRPA* p, const QList<TPeriodo*>& periodos)
{
    const TColecaoDeObjetosPersistentes& ligacoes = p->PegaPeriodos();
    // Counts the leading links that already point to the right period. With links A, B, C and a
    // page holding A, C the count is 1: A is kept, B and C are removed, and C is added again
    // behind A.
    int iguais = 0;
    while (iguais < ligacoes.PegaQuantidade() && iguais < periodos.size()
           && ligacoes.Item<TPeriodoProtocolo>(iguais)->PegaPeriodo() == periodos[iguais])
        ++iguais;
    // The surplus links are gathered first, because removing them while walking the collection by
    // index would shift the positions still to be read.
    QList<TPeriodoProtocolo*> sobram;
    for (int i = iguais; i < ligacoes.PegaQuantidade(); ++i)
        sobram << ligacoes.Item<TPeriodoProtocolo>(i);
    for (TPeriodoProtocolo* l : sobram)
        p->RemovePeriodo(l);
    for (int i = iguais; i < periodos.size(); ++i)
        p->AdicionaPeriodo(periodos[i]);
}

// Returns false so that a validation step can show its message and refuse in a single return
// statement.
bool Atencao(const QString& texto, TIconeMensagem icone)
{
    MostraMensagem(texto, QStringLiteral("Atenção!"), icone);
    return false;
}

} // namespace

// Checks the editing page and, if all is well, writes it into the current protocol. The values and
// the periods are written only after the last check, so a refusal leaves the protocol as it was
// and the page open.
bool TControladorConfiguracao::ValidaEGravaProtocolo()
{
    TTelaProtocolos* t = TelaProtocolos;
    TProtocoloMRPA* p = ProtocoloAtual;
    if (!t || !p)
        return false;
    // Read from the page and not from the protocol, since the box may have been changed during
    // this edit.
    const bool unificadoMAPA = p->PegaTipo() == 0 && t->MAPATradicional;
    // One awake and one sleep period (unified periods) need no periods.
    if (!unificadoMAPA) {
        if (PeriodosEmEdicao.isEmpty())
            return Atencao(QStringLiteral("O protocolo deve possuir pelo menos um período de vigília e um de sono."),
                           TIconeMensagem::Erro);
        bool continuo = true;
        const int n = int(PeriodosEmEdicao.size());
        // Each period must start one minute after the previous one ends, and the first is compared
        // with the last so that the day closes. For 07:00-22:59 and 23:00-06:59, 06:59 plus one
        // minute gives 07:00 and 22:59 gives 23:00. A single period is compared with itself, so
        // 00:00-23:59 passes.
        for (int k = 0; k < n && continuo; ++k) {
            const TPeriodo* anterior = PeriodosEmEdicao[(k + n - 1) % n];
            continuo = PeriodosEmEdicao[k]->PegaHoraInicial() == SomaUmMinuto(anterior->PegaHoraFinal());
        }
        // A gap or overlap is only a warning: Sim continues with the save, any other answer
        // returns to the page.
        if (!continuo
            && MostraMensagem(QStringLiteral("Existem horários sobrepostos e\\ou\nfalhas entre os horários.\n"
                                             "Deseja salvar o protocolo mesmo assim?"),
                              QStringLiteral("Atenção!"), TIconeMensagem::Exclamacao, BotaoSim | BotaoNao)
                   != BotaoSim)
            return false;
    }
    const QString emBranco = QStringLiteral("Existem campos em branco.\nPor favor preencha todos.");
    if (p->PegaTipo() == 0) {
        const QStringList duracoes = TTelaProtocolos::DuracoesMAPA();
        if (t->NomeProtocolo.trimmed().isEmpty() || t->Duracao < 0 || t->Duracao >= duracoes.size())
            return Atencao(emBranco, TIconeMensagem::Informacao);
        // This page has no fields for the duration unit or the discard, so the protocol's own
        // values are passed back unchanged. "27 Horas" yields 27 from its first two characters.
        AlteraProtocolo(t->NomeProtocolo, duracoes[t->Duracao].left(2).toInt(), p->PegaTipoDuracao(),
                        p->PegaDuracaoDescarte(), p->PegaTipoDuracaoDescarte(), 0, t->EfetuarDesenco,
                        t->MAPATradicional, t->Observacoes);
        // With unified periods the working list may be empty, and then all existing links are
        // removed here.
        AplicaPeriodos(p, PeriodosEmEdicao);
        return true;
    }
    if (p->PegaTipo() == 1) {
        if (t->NomeProtocolo.trimmed().isEmpty() || t->DuracaoMRPA.trimmed().isEmpty()
            || t->Descarte.trimmed().isEmpty() || t->TipoDuracao < 0)
            return Atencao(emBranco, TIconeMensagem::Informacao);
        int duracao = 0, descarte = 0;
        // Both texts are tried before either is used, so the message can quote the one that is not
        // a number.
        for (const QString& texto : {t->DuracaoMRPA, t->Descarte}) {
            int v = 0;
            if (!Inteiro(texto, v))
                return Atencao(QStringLiteral("\"%1\" não é um número inteiro.").arg(texto.trimmed()),
                               TIconeMensagem::Informacao);
        }
        // These two conversions cannot fail any more, as the loop above has accepted both texts.
        Inteiro(t->DuracaoMRPA, duracao);
        Inteiro(t->Descarte, descarte);
        const QString umDia = QStringLiteral("A duração do protocolo não pode ser menor que 1 dia.");
        // A discard of 0 is allowed, but the duration has to be at least 1 in whichever unit is
        // chosen.
        if (duracao < 1 || descarte < 0)
            return Atencao(umDia, TIconeMensagem::Informacao);
        AlteraProtocolo(t->NomeProtocolo, duracao, t->TipoDuracao, descarte, t->TipoDescarte, 0, false,
                        t->MRPATradicional, t->Observacoes);
        AplicaPeriodos(p, PeriodosEmEdicao);
        return true;
    }
    return true;
}

// ----------------------------------------------------- protocol window

TFormProtocolos::TFormProtocolos() { Ctl().TelaProtocolos = &Tela; }

// Unregisters the window so the controller does not keep a pointer to a dead Tela. The controller
// may already be gone, and another window may have registered since, hence both tests.
TFormProtocolos::~TFormProtocolos()
{
    if (pControladorConfiguracao && Ctl().TelaProtocolos == &Tela) {
        Ctl().TelaProtocolos = nullptr;
        // PeriodoEmUso also looks at this list, so periods left over from a closed window would
        // still count as used and could not be deleted.
        Ctl().PeriodosEmEdicao.clear();
    }
}

void TFormProtocolos::FormShow()
{
    Tela.ModoEdicao = 0;
    Tela.Pagina = 0;
    Tela.Protocolos = Ctl().PegaListaNomesProtocolos();
    Tela.ListaPeriodos = Ctl().PegaListaNomesPeriodos();
    // The name lists are filled first; this call then selects the first protocol, or empties the
    // fields when there is none.
    Ctl().MostraProtocolo(0);
}

void TFormProtocolos::pComboBoxProtocolosChange(int indice)
{
    // ModoEdicao is 0 while browsing, 10 while altering and 20 while creating. During an edit a
    // selection change is ignored, because MostraProtocolo would replace the current protocol and
    // leave the editing page.
    if (Tela.ModoEdicao == 0)
        Ctl().MostraProtocolo(indice);
}

void TFormProtocolos::pBotaoNovoClick()
{
    const int tipo = EscolheTipoExame(ModoNovoProtocolo);
    int duracao = 0, tipoDuracao = 0, descarte = 0, tipoDescarte = 0;
    // The local values go into the protocol created below, while the Tela fields are what the user
    // sees. For MAPA they agree: position 0 is "24 Horas", stored as 24 with unit 1.
    if (tipo == 0) {
        Tela.Duracao = 0;
        Tela.MAPATradicional = Tela.EfetuarDesenco = false;
        Tela.Legenda = QStringLiteral("Protocolo de MAPA");
        duracao = 24;
        tipoDuracao = 1;
        descarte = 0;
        tipoDescarte = 1;
    } else if (tipo == 1) {
        // For MRPA the two number fields start blank and must be typed before Ok is accepted; the
        // 5 and 2 days below are only the values the new protocol holds until then.
        Tela.MRPATradicional = true;
        Tela.DuracaoMRPA.clear();
        Tela.Descarte.clear();
        Tela.TipoDuracao = Tela.TipoDescarte = 0;
        Tela.Legenda = QStringLiteral("Protocolo de MRPA");
        duracao = 5;
        tipoDuracao = 0;
        descarte = 2;
        tipoDescarte = 0;
    } else {
        return; // the chooser was closed
    }
    Tela.NomeProtocolo.clear();
    Tela.Observacoes.clear();
    Tela.ListaPeriodos = Ctl().PegaListaNomesPeriodos();
    Tela.IndiceListaPeriodos = -1;
    // A new protocol starts without periods, so the working list of an earlier edit must not carry
    // over.
    Ctl().PeriodosEmEdicao.clear();
    Tela.Periodos.clear();
    Tela.LinhaPeriodo = -1;
    Tela.PaginaTipo = tipo;
    Tela.TipoEdicaoHabilitado = tipo == 1;
    Tela.AdicionaPeriodoHabilitado = Tela.ExcluirPeriodoHabilitado = true;
    Tela.Pagina = 1;
    Tela.Foco = QStringLiteral("pEditNomeProtocolo");
    // The placeholder name appears in the list until Ok renames it. The call also selects the new
    // entry, which is the position that Ok and Cancel use afterwards.
    Ctl().NovoProtocolo(QStringLiteral("Protocolo Vazio"), tipo, duracao, tipoDuracao, descarte, tipoDescarte, 0,
                        false, false, QString());
    Tela.ModoEdicao = 20;
}

void TFormProtocolos::pBotaoAlterarClick()
{
    // Without this test an empty library would switch to altering mode with nothing to edit.
    if (!ItemVivo<TProtocoloMRPA>(C().Protocolos, Tela.IndiceProtocolo))
        return;
    Ctl().EditaProtocolo(Tela.IndiceProtocolo);
    Tela.ModoEdicao = 10;
}

void TFormProtocolos::pBotaoExcluirClick() { Ctl().ExcluiProtocolo(Tela.IndiceProtocolo); }

void TFormProtocolos::pBotaoOkEdicaoClick()
{
    if (!Ctl().ValidaEGravaProtocolo())
        return;
    // The periods now belong to the protocol itself, so the working copy is dropped before the
    // browsing page is shown again.
    Ctl().PeriodosEmEdicao.clear();
    Ctl().MostraProtocolo(Tela.IndiceProtocolo);
    Tela.ModoEdicao = 0;
}

void TFormProtocolos::pBotaoCancelarEdicaoClick()
{
    // A new protocol is already in the library, so leaving means deleting it through the usual
    // checks and question. An altered one needs no undo, because its object has not been touched
    // yet.
    if (Tela.ModoEdicao == 20)
        Ctl().ExcluiProtocolo(Tela.IndiceProtocolo);
    Ctl().PeriodosEmEdicao.clear();
    // The browsing page shows the protocol its list selects.
    Ctl().MostraProtocolo(Tela.IndiceProtocolo);
    Tela.Pagina = 0;
    Tela.ModoEdicao = 0;
}

void TFormProtocolos::pBotaoAdicionaPeriodoClick()
{
    if (Tela.IndiceListaPeriodos >= 0)
        Ctl().AdicionaPeriodoAoProtocolo(Tela.IndiceListaPeriodos);
}

void TFormProtocolos::pBotaoExcluirPeriodoClick() { Ctl().RemovePeriodoDoProtocolo(Tela.LinhaPeriodo); }

void TFormProtocolos::pCheckBoxMAPATradicionalClick(bool marcado)
{
    Tela.MAPATradicional = marcado;
    // Outside an edit the box only records its state; the question and the button changes belong
    // to editing.
    if (Tela.ModoEdicao != 10 && Tela.ModoEdicao != 20)
        return;
    if (!marcado) {
        Tela.AdicionaPeriodoHabilitado = Tela.ExcluirPeriodoHabilitado = true;
        return;
    }
    // Unified periods and a period list exclude each other for MAPA, so ticking the box empties
    // the working list once the user agrees. The protocol's own links remain until Ok.
    if (MostraMensagem(QStringLiteral("Não será possível adicionar novos períodos.\nTodos os períodos inclusos "
                                      "serão apagados.\nDeseja continuar ?"),
                       QStringLiteral("Atenção"), TIconeMensagem::Exclamacao, BotaoSim | BotaoNao)
        == BotaoSim) {
        Tela.AdicionaPeriodoHabilitado = Tela.ExcluirPeriodoHabilitado = false;
        Ctl().LimpaPeriodosDoProtocolo();
    } else {
        // The state was recorded before the question, so a refusal has to take it back. The
        // periods and the buttons stay as they were.
        Tela.MAPATradicional = false;
    }
}

bool TFormProtocolos::pBotaoOKClick()
{
    // The editing handlers change the settings object without calling this; the changes are handed
    // over for saving when the whole dialog is accepted.
    Ctl().GravaConfiguracao();
    return true;
}

// =========================================================== periods

const QStringList& TControladorConfiguracao::PegaListaNomesPeriodos()
{
    ListaNomesPeriodos.clear();
    const TConfiguracao& c = C();
    for (int i = 0; i < c.Periodos.PegaQuantidade(); ++i)
        ListaNomesPeriodos << c.Periodos.Item<TPeriodo>(i)->PegaNome();
    return ListaNomesPeriodos;
}

// Fills the browsing page with one period and makes it the current one. A position outside the
// library shows empty fields and disables Alterar and Excluir.
void TControladorConfiguracao::MostraPeriodo(int indice)
{
    TTelaPeriodos* t = TelaPeriodos;
    if (!t)
        return;
    TConfiguracao& c = C();
    // Loaded first because InformaIndiceTipo below is a position in this very list.
    t->InformaTipos = PegaListaNomesTiposPeriodos();
    TPeriodo* p = ItemVivo<TPeriodo>(c.Periodos, indice);
    PeriodoAtual = p;
    t->Pagina = 0;
    t->Foco = QStringLiteral("pComboBoxListaPeriodos");
    t->AlterarHabilitado = t->ExcluirHabilitado = p != nullptr;
    if (!p) {
        t->IndicePeriodo = -1;
        t->InformaIndiceTipo = -1;
        t->InformaHoraInicial.clear();
        t->InformaHoraFinal.clear();
        t->InformaIntervalo.clear();
        t->InformaBip = false;
        return;
    }
    t->IndicePeriodo = indice;
    // A period whose type is not in the library gives -1 and shows no type.
    t->InformaIndiceTipo = PosicaoViva(c.TiposPeriodos, p->PegaTipoPeriodo());
    t->InformaHoraInicial = p->PegaHoraInicial();
    t->InformaHoraFinal = p->PegaHoraFinal();
    t->InformaIntervalo = PegaDescricaoIntervalo(p->PegaIntervalo());
    t->InformaBip = p->PegaBip();
}

void TControladorConfiguracao::EditaPeriodo(int indice)
{
    TTelaPeriodos* t = TelaPeriodos;
    TConfiguracao& c = C();
    TPeriodo* p = ItemVivo<TPeriodo>(c.Periodos, indice);
    if (!t || !p)
        return;
    // Kept so that AlteraPeriodo can rename the entry the edit began with.
    IndicePeriodoAtual = indice;
    PeriodoAtual = p;
    t->NomePeriodo = p->PegaNome();
    t->HoraInicial = p->PegaHoraInicial();
    t->HoraFinal = p->PegaHoraFinal();
    t->Intervalos = PegaListaIntervalos();
    // The interval is stored in minutes but listed by description, so it is found by its text;
    // minutes whose description is not listed give -1.
    t->IndiceIntervalo = int(t->Intervalos.indexOf(PegaDescricaoIntervalo(p->PegaIntervalo())));
    t->Tipos = PegaListaNomesTiposPeriodos();
    t->IndiceTipo = PosicaoViva(c.TiposPeriodos, p->PegaTipoPeriodo());
    t->Bip = p->PegaBip();
    t->Pagina = 1;
    t->Foco = QStringLiteral("pEditNomePeriodo");
}

namespace {
// The editing page's interval (its minutes; -1 none) and type (by position).
int MinutosEscolhidos(TControladorConfiguracao& ctl, const TTelaPeriodos& t)
{
    // Goes back from the chosen position to its text and from there to minutes, the reverse of the
    // look-up in EditaPeriodo.
    return t.IndiceIntervalo >= 0 && t.IndiceIntervalo < t.Intervalos.size()
               ? ctl.PegaMinutosIntervalo(t.Intervalos[t.IndiceIntervalo])
               : -1;
}
} // namespace

// Called only from the editing page's Ok, so cancelling a new period leaves nothing to delete. The
// type and interval are not parameters but are read from the window, which is why nothing is
// created without one.
int TControladorConfiguracao::NovoPeriodo(const QString& nome, const QString& horaInicial, const QString& horaFinal,
                                          bool bip)
{
    TTelaPeriodos* t = TelaPeriodos;
    if (!t)
        return 0;
    TConfiguracao& c = C();
    const int minutos = MinutosEscolhidos(*this, *t);
    TTipoPeriodo* tipo = ItemVivo<TTipoPeriodo>(c.TiposPeriodos, t->IndiceTipo);
    PeriodoAtual = c.AdicionaPeriodo(nome, tipo, horaInicial, horaFinal, minutos, bip);
    t->Periodos << nome;
    // Selects the new entry, so the Ok handler shows it on the browsing page afterwards.
    t->IndicePeriodo = int(t->Periodos.size()) - 1;
    return 0;
}

int TControladorConfiguracao::AlteraPeriodo(const QString& nome, const QString& horaInicial,
                                            const QString& horaFinal, bool bip)
{
    TTelaPeriodos* t = TelaPeriodos;
    TPeriodo* p = PeriodoAtual;
    if (!t || !p)
        return 0;
    // The window's list is touched only when the name differs, and this has to come before
    // PreenchePeriodo replaces the old name.
    if (nome != p->PegaNome() && IndicePeriodoAtual >= 0 && IndicePeriodoAtual < t->Periodos.size()) {
        t->Periodos[IndicePeriodoAtual] = nome;
        t->IndicePeriodo = IndicePeriodoAtual;
    }
    TConfiguracao& c = C();
    C().PreenchePeriodo(p, nome, ItemVivo<TTipoPeriodo>(c.TiposPeriodos, t->IndiceTipo), horaInicial, horaFinal,
                        MinutosEscolhidos(*this, *t), bip);
    return 0;
}

void TControladorConfiguracao::ExcluiPeriodo(int indice)
{
    TConfiguracao& c = C();
    TPeriodo* p = ItemVivo<TPeriodo>(c.Periodos, indice);
    if (!p)
        return;
    // Checked before the question, since a protocol's links and the working list hold plain
    // pointers to the period.
    if (PeriodoEmUso(p)) {
        MostraMensagem(QStringLiteral("Este período está sendo usado por algum protocolo."), kPressoria,
                       TIconeMensagem::Exclamacao);
        return;
    }
    if (MostraMensagem(QStringLiteral("Deseja realmente excluir o período selecionado ?"), kPressoria,
                       TIconeMensagem::Pergunta, BotaoSim | BotaoNao)
        != BotaoSim)
        return;
    c.RemovePeriodo(p);
    if (TelaPeriodos) {
        TelaPeriodos->Periodos.removeAt(indice);
        TelaPeriodos->IndicePeriodo = TelaPeriodos->Periodos.isEmpty() ? -1 : 0;
    }
    PeriodoAtual = nullptr;
    MostraPeriodo(0);
}

// Looks in three places: the protocols in memory, the protocol being edited, and the stored links.
bool TControladorConfiguracao::PeriodoEmUso(const TPeriodo* periodo)
{
    if (!periodo)
        return false;
    const TConfiguracao& c = C();
    for (int i = 0; i < c.Protocolos.PegaQuantidade(); ++i)
        if (PeriodosDo(c.Protocolos.Item<TProtocoloMRPA>(i)).contains(periodo))
            return true;
    // Periods just added on the protocol's editing page are not linked to it until Ok, so the loop
    // above would miss them.
    if (PeriodosEmEdicao.contains(periodo))
        return true;
    // A stored link can still exist after it was removed in memory, so the table is asked as well.
    // A period with ID 0 has no stored links to look for.
    return periodo->PegaID() != 0
           && TemLinha(QStringLiteral("SELECT FIRST 1 ID FROM PROTOCOLOSPERIODOS WHERE IDPERIODO = :ID"),
                       periodo->PegaID());
}

// ------------------------------------------------------- period window

TFormPeriodos::TFormPeriodos() { Ctl().TelaPeriodos = &Tela; }

TFormPeriodos::~TFormPeriodos()
{
    // Only the window that is still registered clears the pointer, and only while the controller
    // exists.
    if (pControladorConfiguracao && Ctl().TelaPeriodos == &Tela)
        Ctl().TelaPeriodos = nullptr;
}

void TFormPeriodos::FormShow()
{
    Tela.ModoEdicao = 0;
    Tela.Pagina = 0;
    Tela.Periodos = Ctl().PegaListaNomesPeriodos();
    Tela.InformaTipos = Ctl().PegaListaNomesTiposPeriodos();
    Tela.Intervalos = Ctl().PegaListaIntervalos();
    Ctl().MostraPeriodo(0);
}

void TFormPeriodos::pComboBoxListaPeriodosChange(int indice)
{
    // While a period is being edited, showing another one would change PeriodoAtual and so the
    // target of Ok.
    if (Tela.ModoEdicao == 0)
        Ctl().MostraPeriodo(indice);
}

// Only empties the page; the period is created when Ok is pressed. The type starts at -1, so the
// user has to choose one.
void TFormPeriodos::pBotaoNovoClick()
{
    Tela.NomePeriodo.clear();
    Tela.HoraInicial.clear();
    Tela.HoraFinal.clear();
    Tela.IndiceTipo = -1;
    Tela.IndiceIntervalo = -1;
    Tela.Bip = false;
    Tela.Tipos = Ctl().PegaListaNomesTiposPeriodos();
    // The intervals are normally loaded when the window is shown; this covers a window used before
    // that.
    if (Tela.Intervalos.isEmpty())
        Tela.Intervalos = Ctl().PegaListaIntervalos();
    Tela.ModoEdicao = 20;
    Tela.Pagina = 1;
    Tela.Foco = QStringLiteral("pEditNomePeriodo");
}

void TFormPeriodos::pBotaoAlterarClick()
{
    if (!ItemVivo<TPeriodo>(C().Periodos, Tela.IndicePeriodo))
        return;
    Tela.ModoEdicao = 10;
    Ctl().EditaPeriodo(Tela.IndicePeriodo);
}

void TFormPeriodos::pBotaoExcluirClick() { Ctl().ExcluiPeriodo(Tela.IndicePeriodo); }

void TFormPeriodos::pBotaoOkEdicaoClick()
{
    // The interval is not among the required fields: without one, -1 minutes are stored.
    if (Tela.NomePeriodo.isEmpty() || Tela.IndiceTipo < 0 || Tela.HoraInicial.isEmpty() || Tela.HoraFinal.isEmpty()) {
        MostraMensagem(kCamposNaoPreenchidos, kPressoria, TIconeMensagem::Informacao);
        return;
    }
    // Both times are read before returning, so a user with two bad times gets both messages at
    // once.
    int hi = 0, mi = 0, hf = 0, mf = 0;
    const bool inicialOk = LeHorario(Tela.HoraInicial, hi, mi);
    if (!inicialOk)
        MostraMensagem(QStringLiteral("Hora inicial inválida"), kPressoria, TIconeMensagem::Informacao);
    const bool finalOk = LeHorario(Tela.HoraFinal, hf, mf);
    if (!finalOk)
        MostraMensagem(QStringLiteral("Hora final inválida"), kPressoria, TIconeMensagem::Informacao);
    if (!inicialOk || !finalOk)
        return;
    // The times are rebuilt from the numbers, so "7:05" is stored as "07:05". The protocol check
    // compares start times as text and would report a gap otherwise.
    if (Tela.ModoEdicao == 20)
        Ctl().NovoPeriodo(Tela.NomePeriodo, FormataHorario(hi, mi), FormataHorario(hf, mf), Tela.Bip);
    else
        Ctl().AlteraPeriodo(Tela.NomePeriodo, FormataHorario(hi, mi), FormataHorario(hf, mf), Tela.Bip);
    // NovoPeriodo has moved the selection to the new entry by now, so this line shows the right
    // period in both modes.
    Ctl().MostraPeriodo(Tela.IndicePeriodo);
    Tela.ModoEdicao = 0;
}

// Enough to leave the page, because neither a new nor an altered period has been written before
// Ok.
void TFormPeriodos::pBotaoCancelarEdicaoClick()
{
    Tela.Pagina = 0;
    Tela.ModoEdicao = 0;
}

void TFormPeriodos::pBotaoEditaTiposPeriodosClick()
{
    Ctl().AbreTiposPeriodos();
    Tela.Tipos = Ctl().PegaListaNomesTiposPeriodos();
    // The other window may have added or removed types, so the old position could point to a
    // different one. Clearing it makes the user choose again, as Ok refuses a negative position.
    Tela.IndiceTipo = -1;
}

bool TFormPeriodos::pBotaoOKClick()
{
    Ctl().GravaConfiguracao();
    return true;
}

// ====================================================== period types

const QStringList& TControladorConfiguracao::PegaListaNomesTiposPeriodos()
{
    ListaNomesTiposPeriodos.clear();
    const TConfiguracao& c = C();
    for (int i = 0; i < c.TiposPeriodos.PegaQuantidade(); ++i)
        ListaNomesTiposPeriodos << c.TiposPeriodos.Item<TTipoPeriodo>(i)->PegaNome();
    return ListaNomesTiposPeriodos;
}

// Same scheme as for protocols and periods: it sets the current type, returns to page 0 and, for a
// position outside the library, shows empty limits and no type.
void TControladorConfiguracao::MostraTipoPeriodo(int indice)
{
    TTelaTiposPeriodos* t = TelaTiposPeriodos;
    if (!t)
        return;
    TTipoPeriodo* p = ItemVivo<TTipoPeriodo>(C().TiposPeriodos, indice);
    TipoPeriodoAtual = p;
    t->Pagina = 0;
    t->Foco = QStringLiteral("pComboBoxListaTiposPeriodos");
    t->AlterarHabilitado = t->ExcluirHabilitado = p != nullptr;
    t->IndiceTipo = p ? indice : -1;
    t->InformaLimites = p ? TLimitesTexto::De(p->PegaLimites()) : TLimitesTexto();
    t->InformaTipo = p ? p->PegaTipo() : -1;
}

void TControladorConfiguracao::EditaTipoPeriodo(int indice)
{
    TTelaTiposPeriodos* t = TelaTiposPeriodos;
    TTipoPeriodo* p = ItemVivo<TTipoPeriodo>(C().TiposPeriodos, indice);
    if (!t || !p)
        return;
    IndiceTipoPeriodoAtual = indice;
    TipoPeriodoAtual = p;
    t->NomeTipo = p->PegaNome();
    t->Tipo = p->PegaTipo();
    t->Limites = TLimitesTexto::De(p->PegaLimites());
    t->Pagina = 1;
    // The total period's type: only its limits may change.
    t->NomeETipoHabilitados = t->NomeTipo.toUpper() != QLatin1String("TOTAL");
    // The focus goes to the first field that can be edited: the name, or the first limit when name
    // and type are locked.
    t->Foco = t->NomeETipoHabilitados ? QStringLiteral("pEditNomeTipoPeriodo") : QStringLiteral("pEditMaiorPAS");
}

// Works without a window too; then only the library and TipoPeriodoAtual change. It is called on
// Ok, so Cancel has nothing to remove.
int TControladorConfiguracao::NovoTipoPeriodo(const QString& nome, int tipo, const TLimites& limites)
{
    TConfiguracao& c = C();
    TipoPeriodoAtual = c.AdicionaTipoPeriodo(nome, tipo, limites);
    if (TelaTiposPeriodos) {
        TelaTiposPeriodos->Tipos << nome;
        TelaTiposPeriodos->IndiceTipo = int(TelaTiposPeriodos->Tipos.size()) - 1;
    }
    return 0;
}

// Changes the type that EditaTipoPeriodo made current. The object is kept, so periods pointing to
// it see the new limits without being touched.
int TControladorConfiguracao::AlteraTipoPeriodo(const QString& nome, int tipo, const TLimites& limites)
{
    TTipoPeriodo* p = TipoPeriodoAtual;
    if (!p)
        return 0;
    TTelaTiposPeriodos* t = TelaTiposPeriodos;
    // Compares with the old name, so it must run before PreencheTipoPeriodo stores the new one.
    if (t && nome != p->PegaNome() && IndiceTipoPeriodoAtual >= 0 && IndiceTipoPeriodoAtual < t->Tipos.size()) {
        t->Tipos[IndiceTipoPeriodoAtual] = nome;
        t->IndiceTipo = IndiceTipoPeriodoAtual;
    }
    C().PreencheTipoPeriodo(p, nome, tipo, limites);
    return 0;
}

void TControladorConfiguracao::ExcluiTipoPeriodo(int indice)
{
    TConfiguracao& c = C();
    TTipoPeriodo* p = ItemVivo<TTipoPeriodo>(c.TiposPeriodos, indice);
    if (!p)
        return;
    if (TipoPeriodoEmUso(p)) {
        MostraMensagem(QStringLiteral("O Tipo de Período está sendo usado por algum período."), kPressoria,
                       TIconeMensagem::Exclamacao);
        return;
    }
    if (MostraMensagem(QStringLiteral("Deseja realmente excluir o tipo de período selecionado ?"), kPressoria,
                       TIconeMensagem::Pergunta, BotaoSim | BotaoNao)
        != BotaoSim)
        return;
    c.RemoveTipoPeriodo(p);
    if (TelaTiposPeriodos) {
        TelaTiposPeriodos->Tipos.removeAt(indice);
        TelaTiposPeriodos->IndiceTipo = TelaTiposPeriodos->Tipos.isEmpty() ? -1 : 0;
    }
    // Cleared even without a window, where MostraTipoPeriodo would return before replacing it.
    TipoPeriodoAtual = nullptr;
    MostraTipoPeriodo(0);
}

// Periods in memory are compared by pointer; the stored ones are then asked by ID, which also
// finds a period whose stored row still names this type.
bool TControladorConfiguracao::TipoPeriodoEmUso(const TTipoPeriodo* tipo)
{
    if (!tipo)
        return false;
    const TConfiguracao& c = C();
    for (int i = 0; i < c.Periodos.PegaQuantidade(); ++i)
        if (c.Periodos.Item<TPeriodo>(i)->PegaTipoPeriodo() == tipo)
            return true;
    return tipo->PegaID() != 0
           && TemLinha(QStringLiteral("SELECT FIRST 1 ID FROM PERIODOS WHERE TIPOPERIODO = :ID"), tipo->PegaID());
}

// -------------------------------------------------- period-type window

TFormTiposPeriodos::TFormTiposPeriodos() : m_anterior(Ctl().TelaTiposPeriodos)
{
    // The initializer above has already saved the screen registered before, so it must read the
    // pointer before this line replaces it.
    Ctl().TelaTiposPeriodos = &Tela;
}

// Gives the controller back the earlier screen instead of null, so a type window opened on top of
// another leaves the first one working. Such windows have to close in reverse order for m_anterior
// to remain valid.
TFormTiposPeriodos::~TFormTiposPeriodos()
{
    if (pControladorConfiguracao && Ctl().TelaTiposPeriodos == &Tela)
        Ctl().TelaTiposPeriodos = m_anterior;
}

void TFormTiposPeriodos::FormShow()
{
    Tela.ModoEdicao = 0;
    Tela.Pagina = 0;
    Tela.Tipos = Ctl().PegaListaNomesTiposPeriodos();
    Ctl().MostraTipoPeriodo(0);
}

void TFormTiposPeriodos::pComboBoxListaTiposPeriodosChange(int indice)
{
    // The current type must stay the one being edited, so selections count only while browsing.
    if (Tela.ModoEdicao == 0)
        Ctl().MostraTipoPeriodo(indice);
}

void TFormTiposPeriodos::pBotaoNovoClick()
{
    Tela.NomeTipo.clear();
    Tela.Limites = TLimitesTexto();
    Tela.Tipo = 0;
    // An earlier edit of the total type may have locked these two fields.
    Tela.NomeETipoHabilitados = true;
    Tela.ModoEdicao = 20;
    Tela.Pagina = 1;
    Tela.Foco = QStringLiteral("pEditNomeTipoPeriodo");
}

void TFormTiposPeriodos::pBotaoAlterarClick()
{
    if (!ItemVivo<TTipoPeriodo>(C().TiposPeriodos, Tela.IndiceTipo))
        return;
    Tela.ModoEdicao = 10;
    Ctl().EditaTipoPeriodo(Tela.IndiceTipo);
}

void TFormTiposPeriodos::pBotaoExcluirClick() { Ctl().ExcluiTipoPeriodo(Tela.IndiceTipo); }

void TFormTiposPeriodos::pBotaoOkEdicaoClick()
{
    TLimites limites;
    // Para turns the limit texts into numbers; if it refuses, the message is the same as for a
    // missing name. The type code is not checked here.
    if (Tela.NomeTipo.isEmpty() || !Tela.Limites.Para(limites)) {
        MostraMensagem(kCamposNaoPreenchidos, kPressoria, TIconeMensagem::Informacao);
        return;
    }
    if (Tela.ModoEdicao == 20)
        Ctl().NovoTipoPeriodo(Tela.NomeTipo, Tela.Tipo, limites);
    else
        Ctl().AlteraTipoPeriodo(Tela.NomeTipo, Tela.Tipo, limites);
    // Shows the entry just created or altered and returns to page 0; only then does browsing mode
    // let selections through again.
    Ctl().MostraTipoPeriodo(Tela.IndiceTipo);
    Tela.ModoEdicao = 0;
}

void TFormTiposPeriodos::pBotaoCancelarEdicaoClick()
{
    Tela.Pagina = 0;
    Tela.ModoEdicao = 0;
}

bool TFormTiposPeriodos::pBotaoOKClick()
{
    // Accepting this window saves the whole configuration, even when it was opened from the period
    // window.
    Ctl().GravaConfiguracao();
    return true;
}
