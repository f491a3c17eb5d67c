// The exam screen: the exam on its pages, the pick lists, the measurements
// grid and its editing, the screen set-up by kind, the ITB and AFR results,
// the wave form of a reading.
#include "workflow/controladorexame.h"

#include "exam/exameafr.h"
#include "exam/exameitb.h"
#include "exam/examemrpa.h"
#include "recorders/kd5093onda.h"
#include "store/configuracao.h"
#include "store/db/banco.h"
#include "store/datamodule.h"
#include "store/perfil.h"
#include "store/protocolo.h"
#include "store/solvira.h"
#include "store/usuario.h"
#include "store/medida.h"
#include "store/tipoperiodo.h"
#include "settings/controladorconfiguracao.h"
#include "settings/controladorusuarios.h"
#include "platform/formato.h"
#include "platform/mensagens.h"
#include "exam/mediamedidas.h"
#include "workflow/estatisticaspagina.h"
#include "workflow/janelasfluxo.h"

namespace {
// Null when there is no flow window, and possibly when the page is not there, so the users below
// test it before they write to the page.
TTelaDadosExame* Dados()
{
    return pJanelaFluxo ? pJanelaFluxo->Tela<TTelaDadosExame>(paginas::DadosExame) : nullptr;
}

// Titles of the stock texts of one group, in the query's order.
QStringList TitulosFrases(int grupo)
{
    // A closed connection gives an empty list instead of an error, which lets the screen open
    // without stock texts.
    QStringList r;
    if (!pDataModule || !pDataModule->pSQLConnection.Aberta())
        return r;
    db::TConsulta q(pDataModule->pSQLConnection,
                    QStringLiteral("select TITULO from FRASES where IDSUPERGRUPO=:SUPERGRUPO and IDGRUPO=:GRUPO"));
    q.Param(QStringLiteral("SUPERGRUPO")).AjustaInteiro(0);
    q.Param(QStringLiteral("GRUPO")).AjustaInteiro(grupo);
    q.Abre();
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        r << q.Campo(0).ComoTexto();
    return r;
}

// Finds a page by name and returns it as the interface the caller needs. The result may be null,
// so a caller skips the drawing and still does its work on the exam.
template <class T>
T* Pagina(const char* nome)
{
    return pJanelaFluxo ? pJanelaFluxo->Tela<T>(nome) : nullptr;
}

TTelaMedidas* PaginaMedidas() { return Pagina<TTelaMedidas>(paginas::Medidas); }

const QString kAtencao = QStringLiteral("Atenção");

// The two texts are more than display: DecideCelulaMedida compares the cell with kCelulaSim to
// tick a box or colour a row, so both sides must use the same constants.
QString Flag(bool v) { return v ? kCelulaSim : kCelulaNao; }

// Readings in the list (the exam's totals wait for a recomputation).
int Quantidade(const TExameMRPA* mrpa) { return mrpa ? mrpa->PegaMedidas().PegaQuantidade() : 0; }

// Reloads one list of the exam page with a query of its own, while CarregaListas fills them
// together from one query.
void CarregaFrases(int grupo)
{
    if (TTelaDadosExame* d = Dados())
        d->AjustaListaFrases(grupo, TitulosFrases(grupo));
}

// The stock texts of every group at once (an exam taken fills six lists),
// each group's titles in the order its own query gives them.
QHash<int, QStringList> TitulosFrasesPorGrupo()
{
    QHash<int, QStringList> r;
    if (!pDataModule || !pDataModule->pSQLConnection.Aberta())
        return r;
    db::TConsulta q(pDataModule->pSQLConnection,
                    QStringLiteral("select IDGRUPO, TITULO from FRASES where IDSUPERGRUPO=:SUPERGRUPO"));
    q.Param(QStringLiteral("SUPERGRUPO")).AjustaInteiro(0);
    q.Abre();
    // Column 0 is the group and column 1 the title. The list of a group is created at its first
    // title, so a group without titles is missing from the result; readers should use value(),
    // which then gives an empty list.
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        r[int(q.Campo(0).ComoInteiro())] << q.Campo(1).ComoTexto();
    return r;
}
} // namespace

void TControladorExame::MostraExame()
{
    // Shows fields first and then the parts that depend on the kind. For an exam with readings the
    // grid comes before the periods, because PreencheGradePeriodos may have to build the periods
    // and recompute the exam before statistics and charts have anything to show.
    if (!Exame)
        return;
    MostraCamposExame();
    if (PegaExameAFR())
        MostraResultadoAFR();
    if (PegaExameMRPA()) {
        PreencheGradeMedidas();
        PreencheGradePeriodos();
        MostraEstatisticas(0);
        MostraGraficos();
    }
}

void TControladorExame::CarregaListas()
{
    // The responsible list has its own rules and is filled apart. The stock texts follow from a
    // single query, and the protocols come last since they need an exam with readings.
    CarregaListaResponsaveis();
    const QHash<int, QStringList> frases = TitulosFrasesPorGrupo();
    // Five groups belong to the exam page; group 4, the notes of a reading, goes to the readings
    // page below.
    if (TTelaDadosExame* d = Dados())
        for (int grupo : {0, 1, 2, 5, 3})
            d->AjustaListaFrases(grupo, frases.value(grupo));
    if (TTelaMedidas* t = PaginaMedidas())
        t->AjustaListaObsMedida(frases.value(4));
    TExameMRPA* mrpa = PegaExameMRPA();
    TTelaDadosExame* d = Dados();
    if (!mrpa || !d || !pSolvira)
        return;
    // Protocols are kept in one collection for both kinds: type 1 serves ExameMRPA and type 0 the
    // others, so the list offers just those that fit the open exam.
    const int tipoProtocolo = mrpa->PegaTipoExame() == ExameMRPA ? 1 : 0;
    QStringList nomes;
    const TColecaoDeObjetosPersistentes& protocolos = pSolvira->PegaConfiguracao()->Protocolos;
    for (int i = 0; i < protocolos.PegaQuantidade(); ++i) {
        const auto* p = protocolos.Item<TProtocoloMRPA>(i);
        if (p->PegaTipo() == tipoProtocolo)
            nomes << p->PegaNome();
    }
    d->AjustaListaProtocolos(nomes);
    // The selection must come after the list is set, or there would be no matching name to select.
    if (mrpa->PegaProtocolo())
        d->SelecionaProtocolo(mrpa->PegaProtocolo()->PegaNome());
}

void TControladorExame::CarregaListaResponsaveis()
{
    TTelaDadosExame* d = Dados();
    if (!d || !pSolvira)
        return;
    QStringList nomes = pControladorUsuarios ? pControladorUsuarios->PegaListaMedicos() : QStringList();
    // Decided before the exam's own responsible is appended below, so a list that holds nothing
    // but a former physician is shown disabled.
    bool habilitado = !nomes.isEmpty();
    // In a remote session the responsible of an exam with readings can be seen but not changed.
    if (habilitado && pJanelaFluxo && pJanelaFluxo->PegaTelemedicinaRemota() && PegaExameMRPA())
        habilitado = false;
    // A former physician stays the exam's responsible.
    const TUsuario* responsavel = Exame ? Exame->PegaResponsavel() : nullptr;
    if (responsavel && !nomes.contains(responsavel->PegaNome()))
        nomes << responsavel->PegaNome();
    d->AjustaListaResponsaveis(nomes, habilitado);
    if (responsavel)
        d->SelecionaResponsavel(responsavel->PegaNome());
}

void TControladorExame::CarregaListaIndicacoes() { CarregaFrases(0); }
void TControladorExame::CarregaListaMedicamentos() { CarregaFrases(1); }
void TControladorExame::CarregaListaMedicosSolicitantes() { CarregaFrases(2); }
void TControladorExame::CarregaListaObsPaciente() { CarregaFrases(3); }
// Unlike its neighbours this one returns the titles instead of writing them to a page, because the
// reading form takes them as part of its data.
QStringList TControladorExame::CarregaListaObsMedida() { return TitulosFrases(4); }
void TControladorExame::CarregaListaConvenios() { CarregaFrases(5); }


// ------------------------------------------------------------------ measurements grid

void TControladorExame::PreencheGradeMedidas()
{
    TExameMRPA* mrpa = PegaExameMRPA();
    if (!mrpa)
        return;
    // Rebuilds the whole grid from the exam, then decides which buttons and tabs may be seen. The
    // grid kept in GradeMedidas is also what DecideCelulaMedida reads, so it must be refreshed
    // whenever the readings change.
    const int tipo = mrpa->PegaTipoExame();
    const TLeiauteGradeMedidas leiaute = LeiauteGradeMedidas(tipo);
    const bool r = PodeVisualizarMedidas();
    const bool remota = pJanelaFluxo && pJanelaFluxo->PegaTelemedicinaRemota();
    auto aba = [](const char* nome, bool visivel) {
        if (pJanelaFluxo)
            pJanelaFluxo->MostraAba(QLatin1String(nome), visivel);
    };
    // Emptied first, as titles, widths and rows are appended below and would otherwise pile up at
    // each refresh.
    GradeMedidas = {};
    for (const TColunaGrade& c : leiaute.colunas) {
        GradeMedidas.titulos << c.titulo;
        GradeMedidas.larguras << c.largura;
    }
    const int n = mrpa->PegaMedidas().PegaQuantidade();
    if (n == 0) {
        // An empty exam still gets one blank row with a cell for each column. The tabs that need
        // readings are hidden, and the wave flag is carried over until AjustaMenuOnda sets it.
        GradeMedidas.linhas << QStringList(QList<QString>(leiaute.colunas.size()));
        BotoesMedidas = {r, false, false, BotoesMedidas.ondaVisivel};
        for (const char* nome : {"pTabSheetEstatisticas", "pTabSheetGraficos", "pTabSheetIARA"})
            aba(nome, false);
    } else {
        // Adding and deleting need the right to see readings and a session that is not remote;
        // changing a reading needs the right alone.
        BotoesMedidas.novaVisivel = r && !remota;
        BotoesMedidas.alterarHabilitado = r;
        BotoesMedidas.excluirHabilitado = r && !remota;
        if (r)
            aba("pTabSheetMedidas", true);
        // The sleep periods are collected once, before the loop over the readings. The search
        // starts at index 1, so period 0 is not considered, and for a kind that is not ambulatory
        // the list stays empty.
        QList<const TMediaMedidas*> sono;
        if (EhTipoAmbulatorial(tipo))
            for (int i = 1; i < mrpa->PegaPeriodos().PegaQuantidade(); ++i)
                if (mrpa->PegaPeriodo(i)->PegaTipoPeriodo() == TTipoPeriodo::Sono)
                    sono << mrpa->PegaPeriodo(i);
        for (int i = 0; i < n; ++i) {
            const TMedida* m = mrpa->PegaMedida(i);
            // The cells must follow the column order of LeiauteGradeMedidas for the same kind.
            // ExameMRPA gets 2 + 5 + 2 + 2 + 1 = 12 cells, ExameMAPATR gets 2 + 2 + 1 = 5 as its
            // values are left out, and another kind gets 2 + 5 + 2 + 1 = 10. A cell added here
            // needs its column there.
            QStringList l{datahora::FormataData(m->PegaDataHora()), datahora::FormataHora(m->PegaDataHora())};
            if (tipo != ExameMAPATR)
                l << QString::number(m->PegaPAS()) << QString::number(m->PegaPAD()) << QString::number(m->PegaMAP())
                  << QString::number(m->PegaPP()) << QString::number(m->PegaFC());
            if (tipo == ExameMRPA)
                l << Flag(m->PegaMAM()) << Flag(m->PegaArritmia());
            l << Flag(m->PegaEstatisticas()) << m->PegaObs();
            // The last cell marks the row: for ExameMRPA a reading taken at the office, otherwise
            // one that falls in a sleep period. DecideCelulaMedida turns it into the green
            // background.
            bool marcada = false;
            if (tipo == ExameMRPA)
                marcada = m->PegaConsultorio();
            else
                for (const TMediaMedidas* p : sono)
                    marcada = marcada || mrpa->EstaNoPeriodo(*p, *m);
            l << Flag(marcada);
            GradeMedidas.linhas << l;
        }
        // In a remote session these two tabs are left as they were, neither shown nor hidden.
        if (!remota) {
            aba("pTabSheetEstatisticas", r);
            aba("pTabSheetGraficos", r);
        }
    }
    // Comes before the buttons are sent, because it works out the wave flag from the recorder of
    // the exam.
    AjustaMenuOnda();
    if (TTelaMedidas* t = PaginaMedidas()) {
        t->MostraGradeMedidas(GradeMedidas, leiaute);
        t->AjustaBotoesMedidas(BotoesMedidas);
    }
    if (n == 0)
        return;
    // This tab needs at least four valid readings: with 3 it is hidden, with 4 it appears if
    // thumbnails are off, IARAPermitido is set, the user may see readings and the session is not
    // remote. Chart 6 is drawn in any case from four on.
    if (PegaTotalMedidasValidas() < 4) {
        aba("pTabSheetIARA", false);
    } else {
        const bool thumbs = pSolvira && pSolvira->PegaConfiguracao()->PegaMostrarGraficosThumb();
        aba("pTabSheetIARA", !thumbs && IARAPermitido && r && !remota);
        if (pJanelaFluxo)
            pJanelaFluxo->MostraGrafico(6);
    }
    if (pJanelaFluxo)
        pJanelaFluxo->MostraGrafico(1);
}

// Tells the painting code how one cell looks, without painting. Row 0 holds the titles, so row 1
// is reading 0. A row or kind that does not qualify gets the default decision, with no special
// look.
TDecisaoCelula TControladorExame::DecideCelulaMedida(int coluna, int linha) const
{
    TDecisaoCelula d;
    const TExameMRPA* mrpa = PegaExameMRPA();
    // The kind comes from the application while it exists, and from the exam only as a fallback;
    // the two are kept equal when a recorder is read.
    const int tipo = pSolvira ? pSolvira->PegaTipoExameAtual() : PegaTipoExame();
    if (!mrpa || !(tipo == ExameMRPA || EhTipoAmbulatorial(tipo)) || linha <= 0 || !TemMedidasValidas())
        return d;
    // Both limits are tested because the grid is a copy of the readings: if one has just been
    // removed and the grid not yet rebuilt, a row could point past the end of the list.
    if (linha - 1 >= GradeMedidas.linhas.size() || linha - 1 >= mrpa->PegaMedidas().PegaQuantidade())
        return d;
    const TLeiauteGradeMedidas leiaute = LeiauteGradeMedidas(tipo);
    const QString texto = GradeMedidas.Texto(linha, coluna);
    // The reading's own moment; the period rule works on its minute.
    const TDateTime momento = mrpa->PegaMedida(linha - 1)->PegaDataHora();
    if (tipo != ExameMAPATR && (coluna == leiaute.colunaPAS || coluna == leiaute.colunaPAD))
        d.vermelho = texto.toInt() > mrpa->PegaLimitePorHorario(momento, coluna == leiaute.colunaPAS);
    // Read from the marker cell of the row, not from the cell being asked about, so the whole row
    // gets the same background.
    d.fundoVerde = GradeMedidas.Texto(linha, leiaute.colunaMarcador) == kCelulaSim;
    if (leiaute.colunasCaixa.contains(coluna)) {
        d.caixa = true;
        d.marcada = texto == kCelulaSim;
    }
    return d;
}

// ------------------------------------------------------------------ period grids

void TControladorExame::PreencheGradePeriodos()
{
    TExameMRPA* mrpa = PegaExameMRPA();
    if (!mrpa)
        return;
    // An exam without periods has them built from its protocol and recomputed, and then this
    // method calls itself. The second call finds the periods and takes the other branch, so the
    // grids are filled from computed values. Without the test after building, an exam with no
    // protocol would call itself without end.
    if (mrpa->PegaPeriodos().PegaQuantidade() == 0) {
        mrpa->MontaPeriodos();
        if (mrpa->PegaPeriodos().PegaQuantidade() == 0)
            return; // no protocol to build them from
        RecalculaExame();
        PreencheGradePeriodos();
        MostraEstatisticas(0);
        MostraGraficos();
    } else {
        // The summary grids come ready from MontaGradesResumo; the table of periods gets its
        // titles and rows here, one row for each period, with the interval turned into words.
        TGradesPeriodos g = MontaGradesResumo(*mrpa);
        g.periodos.titulos = {QStringLiteral("Período"), QStringLiteral("Hora Inicial"), QStringLiteral("Hora Final"),
                              QStringLiteral("Intervalo")};
        for (int i = 0; i < mrpa->PegaPeriodos().PegaQuantidade(); ++i) {
            const TMediaMedidas* p = mrpa->PegaPeriodo(i);
            g.periodos.linhas << QStringList{p->PegaNome(), p->PegaHoraInicial(), p->PegaHoraFinal(),
                                             DescricaoIntervalo(p->PegaIntervalo())};
        }
        GradesPeriodos = g;
        // Both pages receive the same grids, so they agree on the figures. A page that is absent
        // is skipped.
        for (const char* nome : {paginas::Periodos, paginas::Estatisticas})
            if (auto* t = Pagina<TTelaGradesPeriodos>(nome))
                t->MostraGradesPeriodos(GradesPeriodos);
        MostraPeriodo(0);
    }
    // Building periods may have changed the exam; if so, the screen must show it as modified so
    // that the change can be saved.
    if (Exame->PegaEstado() == TObjetoPersistente::Modificado)
        EstadoTela(estados::ExameModificado);
}

// ------------------------------------------------------------------ measurement operations

void TControladorExame::SelecionaMedida(int indice)
{
    // The index counts from 0. Outside the list, or with no exam, the selection becomes null
    // instead of keeping the former reading, so the methods that act on MedidaAtual then do
    // nothing.
    TExameMRPA* mrpa = PegaExameMRPA();
    MedidaAtual = mrpa && indice >= 0 && indice < mrpa->PegaMedidas().PegaQuantidade() ? mrpa->PegaMedida(indice)
                                                                                       : nullptr;
}

bool TControladorExame::MostraMedidaNoFormulario(int indice)
{
    // For callers that just want the reading selected and to know whether it exists: the filled
    // form is thrown away.
    TFormularioMedida f;
    return MostraMedidaNoFormulario(indice, f);
}

bool TControladorExame::MostraMedidaNoFormulario(int indice, TFormularioMedida& f)
{
    // Besides filling the form this selects the reading, and AlteraMedidaSelecionada later works
    // on that selection. On false the form is left untouched; an index out of range also clears
    // the selection.
    if (Quantidade(PegaExameMRPA()) == 0)
        return false;
    SelecionaMedida(indice);
    if (!MedidaAtual)
        return false;
    const TMedida& m = *MedidaAtual;
    f.data = datahora::FormataData(m.PegaDataHora());
    f.hora = datahora::FormataHora(m.PegaDataHora());
    f.pas = QString::number(m.PegaPAS());
    f.pad = QString::number(m.PegaPAD());
    f.map = QString::number(m.PegaMAP());
    f.pp = QString::number(m.PegaPP());
    f.fc = QString::number(m.PegaFC());
    // For ExameMAPATR the values are to be hidden, yet they are filled in above all the same, so a
    // form sent back unchanged still carries them.
    f.valoresVisiveis = PegaTipoExame() != ExameMAPATR;
    f.mam = m.PegaMAM();
    f.consultorio = m.PegaConsultorio();
    f.arritmia = m.PegaArritmia();
    f.valida = m.PegaEstatisticas();
    f.notas = CarregaListaObsMedida();
    f.obs = m.PegaObs();
    return true;
}

void TControladorExame::AdicionaMedidaManual(TDateTime dataHora, int pas, int pad, int fc, int map, int pp, bool mam,
                                             bool consultorio, bool arritmia, bool estatisticas, const QString& obs)
{
    TExameMRPA* mrpa = PegaExameMRPA();
    if (!mrpa)
        return;
    // The type \"M\" sets a reading entered by hand apart from those a recorder delivers with a
    // type of their own; ExcluiMedidasComErro selects by it. The statistics flag is the caller's
    // choice here, whereas AdicionaMedidaGravador works it out.
    mrpa->AdicionaMedida(dataHora, pas, pad, fc, map, pp, mam, consultorio, arritmia, estatisticas, obs,
                         QStringLiteral("M"));
    AtualizaExame();
}

void TControladorExame::AlteraMedidaSelecionada(TDateTime dataHora, int pas, int pad, int fc, int map, int pp,
                                                bool mam, bool consultorio, bool arritmia, bool estatisticas,
                                                const QString& obs)
{
    TExameMRPA* mrpa = PegaExameMRPA();
    // Works on the reading last selected, so SelecionaMedida or MostraMedidaNoFormulario must have
    // run before; with no selection nothing happens.
    if (!mrpa || !MedidaAtual)
        return;
    mrpa->AlteraMedida(MedidaAtual, dataHora, pas, pad, fc, map, pp, mam, consultorio, arritmia, estatisticas, obs);
    AtualizaExame();
}

void TControladorExame::RemoveMedidaSelecionada()
{
    TExameMRPA* mrpa = PegaExameMRPA();
    if (!mrpa || !MedidaAtual)
        return;
    mrpa->RemoveMedida(MedidaAtual);
    // The pointer is cleared at once, because the reading is no longer in the list and the refresh
    // below must not find it selected.
    MedidaAtual = nullptr;
    AtualizaExame();
}

void TControladorExame::RemoveMedidas(const QList<TMedida*>& medidas)
{
    TExameMRPA* mrpa = PegaExameMRPA();
    if (!mrpa)
        return;
    // Readings are removed by pointer, so the shifting of positions in the list does no harm. The
    // selection is compared before the removal, while the pointer still stands for a reading, and
    // the exam is refreshed once after the last one.
    for (TMedida* m : medidas) {
        if (m == MedidaAtual)
            MedidaAtual = nullptr;
        mrpa->RemoveMedida(m);
    }
    AtualizaExame();
}

void TControladorExame::ApagaMedidasDoGravador()
{
    if (TExameMRPA* mrpa = PegaExameMRPA()) {
        // The selection is dropped without asking which reading it was, as most of the list may
        // go; readings taken at the office stay in the exam.
        MedidaAtual = nullptr;
        mrpa->RemoveMedidasExcetoConsultorio();
        AtualizaExame();
    }
}

void TControladorExame::AlteraProtocolo(const QString& nome)
{
    TExameMRPA* mrpa = PegaExameMRPA();
    TConfiguracao* cfg = pSolvira ? pSolvira->PegaConfiguracao() : nullptr;
    if (!mrpa || !cfg)
        return;
    const TProtocoloMRPA* escolhido = cfg->PegaProtocoloPorNome(nome);
    // An exam without a protocol counts as id 0. Together with the test below this means that an
    // unknown name, a protocol with id 0 or the one already in use ends the method before the user
    // is asked.
    const int atual = mrpa->PegaProtocolo() ? mrpa->PegaProtocolo()->PegaID() : 0;
    if (!escolhido || escolhido->PegaID() == 0 || escolhido->PegaID() == atual)
        return;
    TTelaDadosExame* d = Dados();
    if (MostraMensagem(QStringLiteral("A alteração de protocolo refletirá em todos os períodos do exames.\n"
                                      "Qualquer alteração realizada será perdida.\ntem certeza que deseja continuar ?"),
                       kAtencao, TIconeMensagem::Exclamacao, BotaoSim | BotaoNao) != BotaoSim) {
        // The list on the page already shows the new name, so after a refusal the old one is
        // selected again; otherwise page and exam would disagree.
        if (d)
            d->SelecionaProtocolo(mrpa->PegaProtocolo() ? mrpa->PegaProtocolo()->PegaNome() : QString());
        return;
    }
    // The choice above is held as const, so the protocol given to the exam is fetched again by its
    // id.
    TProtocoloMRPA* protocolo = cfg->PegaProtocoloPorId(escolhido->PegaID());
    mrpa->AjustaProtocolo(protocolo);
    if (d) {
        // The final date and the notes are read back from the exam, since a new protocol can
        // change them.
        d->MostraDataFinal(datahora::FormataData(mrpa->PegaDataFinalExame()));
        d->MostraObsExame(mrpa->PegaObsExame());
    }
    if (EhTipoAmbulatorial(mrpa->PegaTipoExame())) {
        // A protocol that unifies its periods leaves no room for one added by hand, so the
        // new-period button is enabled just when it does not.
        LeiauteTela.novoPeriodoHabilitado = !protocolo->PegaUnificarPeriodos();
        AplicaLeiauteTela();
    }
    if (Exame->PegaEstado() == TObjetoPersistente::Modificado)
        EstadoTela(estados::ExameModificado);
}

// ------------------------------------------------------------------ screen by exam kind

void TControladorExame::AjustaTelaPorTipoExame()
{
    if (!Exame || !pJanelaFluxo)
        return;
    // Prepares an empty screen for the kind of exam: layout worked out, pages and charts cleared,
    // then the parts of this kind shown. It draws no readings, so MostraExame has to follow for
    // the data to appear.
    const int tipo = Exame->PegaTipoExame();
    const TExameMRPA* mrpa = PegaExameMRPA();
    const bool unificar = mrpa && mrpa->PegaProtocolo() && mrpa->PegaProtocolo()->PegaUnificarPeriodos();
    // The protocol and the ITB method also shape the layout. The method is asked for only when the
    // kind is ITB, and an exam without a protocol counts as not unified.
    LeiauteTela =
        LeiauteTelaPorTipo(tipo, unificar, tipo == ExameITB && MetodoITBTornozelo(), PodeVisualizarMedidas());
    // Only the first page until the kind asks for more (the screen states
    // show the pages of the ambulatory and home exams).
    static const char* const kFolhas[] = {"pTabSheetGraficos", "pTabSheetEstatisticas", "pTabSheetIARA",
                                          "pTabSheetEvolucao", "pTabSheetMedidas", "pTabSheetPeriodos",
                                          paginas::MedidasITB, paginas::ResultadosITB, paginas::AFR};
    for (const char* f : kFolhas)
        pJanelaFluxo->MostraAba(QLatin1String(f), false);
    for (int painel : {5, 4, 3, 2, 1})
        pJanelaFluxo->MostraGrafico(painel);
    // Panel 6 is left out of the loop above and refreshed just for ambulatory exams.
    if (LeiauteTela.ambulatorial)
        pJanelaFluxo->MostraGrafico(6);
    if (TTelaDadosExame* d = Dados())
        d->AjustaLeiaute(LeiauteTela.intervalo, LeiauteTela.ambulatorial, LeiauteTela.protocoloHabilitado);
    if (LeiauteTela.intervalo) {
        // A blank grid with the columns of this kind replaces what the previous exam left, until
        // PreencheGradeMedidas fills in the readings.
        GradeMedidas = {};
        for (const TColunaGrade& c : LeiauteTela.grade.colunas) {
            GradeMedidas.titulos << c.titulo;
            GradeMedidas.larguras << c.largura;
        }
        GradeMedidas.linhas << QStringList(QList<QString>(LeiauteTela.grade.colunas.size()));
        if (TTelaMedidas* t = PaginaMedidas()) {
            t->MostraGradeMedidas(GradeMedidas, LeiauteTela.grade);
            t->MostraLegendaTipoMedida(LeiauteTela.legendaTipoMedida);
        }
        // The rights step: the statistics groups of the side channel or
        // "Dados do Exame", never both.
        pJanelaFluxo->MostraAba(QStringLiteral("pTabSheetEvolucao"), LeiauteTela.gruposEstatisticas);
        for (const char* g : {"pGroupMediaTotal", "pGroupDescenso", "pGroupAscensao"})
            pJanelaFluxo->MostraControle(QLatin1String(g), LeiauteTela.gruposEstatisticas);
        pJanelaFluxo->MostraControle(QStringLiteral("pGroupQualidade"), !LeiauteTela.gruposEstatisticas);
    } else if (tipo == ExameITB) {
        // Default values clear what a former ITB exam left in both pages. Only the measurements
        // page is shown; the results page stays hidden until CalculaResultadoITB finds an index.
        if (auto* t = Pagina<TTelaMedidasITB>(paginas::MedidasITB))
            t->MostraCamposITB({});
        if (auto* t = Pagina<TTelaResultadosITB>(paginas::ResultadosITB))
            t->MostraResultadoITB({});
        pJanelaFluxo->MostraAba(QLatin1String(paginas::MedidasITB), true);
    } else if (tipo == ExameAFR) {
        pJanelaFluxo->MostraAba(QLatin1String(paginas::AFR), true);
    }
    // The ITB pictures, the trend legend, the new-period button.
    pJanelaFluxo->MostraControle(QStringLiteral("pImageITBLaudo"), LeiauteTela.imagensITB);
    AplicaLeiauteTela();
}

void TControladorExame::AplicaLeiauteTela()
{
    // One layout goes to five pages, and each takes from it what concerns it. A page that is
    // missing is passed over, so this can also be called after a single field of LeiauteTela
    // changes, as AlteraProtocolo does.
    for (const char* nome :
         {paginas::DadosExame, paginas::MedidasITB, paginas::Periodos, paginas::Graficos, paginas::Estatisticas})
        if (auto* t = Pagina<TTelaLeiaute>(nome))
            t->AjustaLeiauteTela(LeiauteTela);
}

// The grid's painting asks DecideCelulaMedida; the hourly-means grid asks
// CorClasseMediaHoraria. Nothing is painted here.
void TControladorExame::DesenhaCelulaMedida(int, int, const QRect&) {}
void TControladorExame::DesenhaCelulaMediaHoraria(int, int, const QRect&) {}

void TControladorExame::ImprimeDiarioDoExame()
{
    // The first argument picks the diary by kind: 1 for ambulatory exams, 0 for the others.
    if (Exame)
        ImprimeDiario(EhTipoAmbulatorial(PegaTipoExame()) ? 1 : 0, QByteArray());
}

// With no exam open the kind is -1, so callers can compare it without testing the exam first.
int TControladorExame::PegaTipoExame() const { return Exame ? Exame->PegaTipoExame() : -1; }

void TControladorExame::ExcluiMedidasComErro()
{
    TExameMRPA* mrpa = PegaExameMRPA();
    if (!mrpa)
        return;
    if (MostraMensagem(QStringLiteral("Deseja excluir todos os erros agora?"), kAtencao, TIconeMensagem::Pergunta,
                       BotaoSim | BotaoNao) != BotaoSim)
        return;
    // The readings are gathered first and removed afterwards; removing inside the loop would shift
    // the positions and skip the reading after each one removed. The walk moves the selection,
    // which ends on the last reading, or on none if that one is removed.
    QList<TMedida*> erros;
    for (int i = 0; i < mrpa->PegaMedidas().PegaQuantidade(); ++i) {
        SelecionaMedida(i);
        // Counts as an error just a reading of type \"M\" whose PAS is zero or negative; those
        // with another type stay whatever their value.
        if (MedidaAtual->PegaTipo() == QLatin1String("M") && MedidaAtual->PegaPAS() <= 0)
            erros << MedidaAtual;
    }
    RemoveMedidas(erros);
}

void TControladorExame::ExcluiMedidasSelecionadas()
{
    TExameMRPA* mrpa = PegaExameMRPA();
    TTelaMedidas* t = PaginaMedidas();
    if (!t || Quantidade(mrpa) == 0)
        return;
    // The rows come from the grid, where row 0 is the title, so reading indexes below are the row
    // minus one.
    const TSelecaoGrade s = t->PegaSelecao();
    const int n = s.Quantidade();
    if (MostraMensagem(n <= 1 ? QStringLiteral("Deseja excluir a medida selecionada?")
                              : QStringLiteral("Deseja excluir todas as medidas selecionadas?"),
                       kAtencao, TIconeMensagem::Pergunta, BotaoSim | BotaoNao) != BotaoSim)
        return;
    // A selection of one row or none uses the current row instead of the range. If that is the
    // title row, index -1 clears the selection and nothing is removed.
    if (n <= 1) {
        SelecionaMedida(s.atual - 1);
        RemoveMedidaSelecionada();
    } else {
        QList<TMedida*> medidas;
        // The range includes both ends, and rows without a reading are passed over. Rows 2 to 4
        // give readings 1, 2 and 3; a range that starts at row 0 begins with reading 0.
        for (int r = s.topo; r <= s.base; ++r)
            if (TMedida* m = r - 1 >= 0 && r - 1 < mrpa->PegaMedidas().PegaQuantidade() ? mrpa->PegaMedida(r - 1)
                                                                                         : nullptr)
                medidas << m;
        RemoveMedidas(medidas);
    }
    AtualizaExame();
}

void TControladorExame::InsereObsMedidasSelecionadas()
{
    TTelaMedidas* t = PaginaMedidas();
    if (Quantidade(PegaExameMRPA()) > 0 && t) {
        const TSelecaoGrade s = t->PegaSelecao();
        const QString obs = t->PegaObsMedida();
        // A single row is treated as a range of one, so the same loop serves both cases.
        const int topo = s.Quantidade() > 1 ? s.topo : s.atual;
        const int base = s.Quantidade() > 1 ? s.base : s.atual;
        for (int r = topo; r <= base; ++r) {
            SelecionaMedida(r - 1);
            // The note goes only to readings that count for the statistics; others in the range
            // are skipped without a message and keep their own note. The last row visited remains
            // the selection.
            if (MedidaAtual && MedidaAtual->PegaEstatisticas())
                MedidaAtual->AjustaObs(obs);
        }
    }
    AtualizaExame();
}

bool TControladorExame::MetodoITBTornozelo() const
{
    // Any method other than 0 counts as the ankle one; without an ITB exam the answer is false.
    const TExameITB* itb = PegaExameITB();
    return itb && itb->PegaMetodoMedida() != 0;
}

// ------------------------------------------------------------------ ITB and AFR results

void TControladorExame::CalculaResultadoITB()
{
    TExameITB* itb = PegaExameITB();
    if (!itb)
        return;
    // The chosen side is put back to none before the calculation, so that a choice made for
    // earlier pressures does not carry over to the new ones.
    itb->AjustaITBSelecionado(TExameITB::LadoNaoEscolhido);
    itb->CalculaITB();
    // One side above zero is enough for a result; the results page is shown or hidden by the same
    // test below.
    const bool temIndice = itb->PegaITBDireito() > 0 || itb->PegaITBEsquerdo() > 0;
    TResultadoITB r;
    // Without a brachial pressure there is no index: the fields stay empty.
    if (temIndice) {
        r.itbDireito = formato::FormataNumero(itb->PegaITBDireito(), QStringLiteral("##0.00"));
        r.itbEsquerdo = formato::FormataNumero(itb->PegaITBEsquerdo(), QStringLiteral("##0.00"));
        // With an index exactly one of the two sides is marked: anything but the right counts as
        // left. Without an index both stay unmarked.
        r.direito = itb->PegaTipoResultado() == TExameITB::LadoDireito;
        r.esquerdo = !r.direito;
    }
    if (auto* t = Pagina<TTelaResultadosITB>(paginas::ResultadosITB))
        t->MostraResultadoITB(r);
    if (pJanelaFluxo)
        pJanelaFluxo->MostraAba(QLatin1String(paginas::ResultadosITB), temIndice);
    if (Exame->PegaEstado() == TObjetoPersistente::Modificado)
        EstadoTela(estados::ExameModificado);
}

void TControladorExame::AjustaLadoITB()
{
    TExameITB* itb = PegaExameITB();
    auto* t = Pagina<TTelaResultadosITB>(paginas::ResultadosITB);
    if (!itb || !t)
        return;
    // Takes the side the user marked on the page back into the exam. The right is tested first,
    // and with neither marked the exam keeps its side.
    const TResultadoITB r = t->PegaResultadoITB();
    if (r.direito)
        itb->AjustaTipoResultado(TExameITB::LadoDireito);
    else if (r.esquerdo)
        itb->AjustaTipoResultado(TExameITB::LadoEsquerdo);
    if (Exame->PegaEstado() == TObjetoPersistente::Modificado)
        EstadoTela(estados::ExameModificado);
}

void TControladorExame::CalculaResultadoAFR()
{
    TExameAFR* afr = PegaExameAFR();
    if (!afr)
        return;
    // The calculation needs a race chosen, where a negative value means none, and a creatinine
    // above zero. MostraResultadoAFR repeats the test, so both must change together.
    if (afr->PegaRaca() >= 0 && afr->PegaCreatinina() > 0) {
        afr->CalculaRFG();
    } else {
        // Results of values no longer typed would be shown, saved and printed.
        afr->AjustaResultadoCockroft(0);
        afr->AjustaResultadoMDRD(0);
        afr->AjustaResultadoSanaka(0);
        afr->AjustaClassificacaoMDRD(0);
    }
    if (Exame->PegaEstado() == TObjetoPersistente::Modificado)
        EstadoTela(estados::ExameModificado);
}

void TControladorExame::MostraResultadoAFR()
{
    const TExameAFR* afr = PegaExameAFR();
    if (!afr)
        return;
    const QString nada = QStringLiteral(" ------ ");
    auto f = [](float v) { return formato::FormataNumero(v, QStringLiteral("##.#")); };
    const TConfiguracao* cfg = pSolvira ? pSolvira->PegaConfiguracao() : nullptr;
    // Starts with dashes in the three results and stage 0, and replaces just what has its inputs.
    // It calculates nothing: the figures are those CalculaResultadoAFR left in the exam.
    TResultadoAFR r{nada, nada, nada, 0};
    if (afr->PegaRaca() >= 0 && afr->PegaCreatinina() > 0) {
        // Without a weight all three results stay as dashes. Cockroft and Sanaka must also be
        // switched on in the configuration, and Sanaka needs albumin as well.
        const bool peso = afr->PegaPeso() > 0;
        if (peso && cfg && cfg->PegaMostrarCockoft())
            r.cockroft = f(afr->PegaResultadoCockroft());
        if (peso && afr->PegaAlbumina() > 0 && cfg && cfg->PegaMostrarSanaka())
            r.sanaka = f(afr->PegaResultadoSanaka());
        if (peso)
            r.mdrd = f(afr->PegaResultadoMDRD());
    }
    const int estagio = afr->PegaClassificacaoMDRD();
    // Only 1 to 5 are passed on as stages; anything else becomes 0, which is also the value stored
    // when the inputs are missing.
    r.estagio = estagio >= 1 && estagio <= 5 ? estagio : 0;
    if (auto* t = Pagina<TTelaAFR>(paginas::AFR))
        t->MostraResultadoAFR(r);
}

// ------------------------------------------------------------------ wave form

void TControladorExame::AjustaMenuOnda()
{
    const TExameMRPA* mrpa = PegaExameMRPA();
    const QString g = mrpa ? mrpa->PegaGravador() : QString();
    // The command shows for recorders whose text begins with 4. The empty test must come first, as
    // reading character 0 of an empty text is not allowed.
    BotoesMedidas.ondaVisivel = !g.isEmpty() && g.at(0) == u'4';
    if (TTelaMedidas* t = PaginaMedidas())
        t->AjustaBotoesMedidas(BotoesMedidas);
}

bool TControladorExame::MedidaTemOnda(int linha)
{
    if (Quantidade(PegaExameMRPA()) == 0)
        return false;
    // Here the row is already the index from 0, with no title row to take off. Asking has a side
    // effect: the reading becomes the selected one. More than 16 bytes are needed, so a block of
    // exactly 16 counts as no wave.
    SelecionaMedida(linha);
    return MedidaAtual && MedidaAtual->PegaFormaDeOnda() && MedidaAtual->PegaTamanhoFormaDeOnda() > 16;
}

void TControladorExame::MostraOndaMedida(int linha)
{
    SelecionaMedida(linha);
    if (!MedidaAtual || !OndaDisponivel())
        return;
    // The flag is remembered because the wave dialog can change whether the reading counts. The
    // exam is recomputed only if it did, so just looking at a wave leaves the exam alone.
    const bool antes = MedidaAtual->PegaEstatisticas();
    // A display set in ExibeOnda takes precedence; the KD5093 dialog is used when there is none.
    // OndaDisponivel has made sure that one of them exists.
    if (ExibeOnda)
        ExibeOnda(*MedidaAtual);
    else
        MostraOndaMedidaKD5093(*MedidaAtual);
    // The selection is tested again, as it is a member that may have changed while the dialog was
    // open.
    if (MedidaAtual && MedidaAtual->PegaEstatisticas() != antes)
        AtualizaExame();
}

bool TControladorExame::OndaDisponivel() const { return ExibeOnda || DialogoOndaKD5093Instalado(); }

void TControladorExame::AjustaInicioFimPelasMedidas()
{
    if (TExameMRPA* mrpa = PegaExameMRPA())
        mrpa->AjustaInicioFimPelasMedidas();
}

// ------------------------------------------------------------------ the commands' view

namespace {
// Gives the commands a narrow view of the exam controller. It keeps no state and looks at the
// global controller at each call, so it stays valid when the controller is created later or goes
// away; without one the answers are -1, false or an empty list, and changes are ignored.
class TMedidasControlador : public TExameMedidas {
public:
    int TipoExame() const override { return pControladorExame ? pControladorExame->PegaTipoExame() : -1; }
    bool TemOnda(int indice) override { return pControladorExame && pControladorExame->MedidaTemOnda(indice); }
    QStringList NotasMedida() override
    {
        return pControladorExame ? pControladorExame->CarregaListaObsMedida() : QStringList();
    }
    // Must come before Altera: filling the form is also what selects the reading that Altera then
    // changes.
    bool PreencheFormulario(int indice, TFormularioMedida& f) override
    {
        return pControladorExame && pControladorExame->MostraMedidaNoFormulario(indice, f);
    }
    // The form holds its numbers as text, so they are converted here; its valid mark becomes the
    // statistics flag of the reading. The order of the arguments is pas, pad, fc, map, pp, and a
    // swap would compile unnoticed since all are integers.
    void Adiciona(const TFormularioMedida& f) override
    {
        if (pControladorExame)
            pControladorExame->AdicionaMedidaManual(f.DataHora(), f.Inteiro(f.pas), f.Inteiro(f.pad), f.Inteiro(f.fc),
                                                    f.Inteiro(f.map), f.Inteiro(f.pp), f.mam, f.consultorio,
                                                    f.arritmia, f.valida, f.obs);
    }
    // The form carries no index; the change goes to the reading the controller has selected, and
    // is dropped if there is none.
    void Altera(const TFormularioMedida& f) override
    {
        if (pControladorExame)
            pControladorExame->AlteraMedidaSelecionada(f.DataHora(), f.Inteiro(f.pas), f.Inteiro(f.pad),
                                                       f.Inteiro(f.fc), f.Inteiro(f.map), f.Inteiro(f.pp), f.mam,
                                                       f.consultorio, f.arritmia, f.valida, f.obs);
    }
    // The controller asks for confirmation itself, so a command that calls this need not ask
    // again.
    void ExcluiSelecionadas() override
    {
        if (pControladorExame)
            pControladorExame->ExcluiMedidasSelecionadas();
    }
    bool DentroDoExame(TDateTime t) const override
    {
        return pControladorExame && pControladorExame->HorarioDentroDoExame(t);
    }
};
} // namespace

TExameMedidas& MedidasDoControladorExame()
{
    // Created at the first call and kept until the program ends, so callers may hold the
    // reference; it owns nothing of the controller.
    static TMedidasControlador medidas;
    return medidas;
}
