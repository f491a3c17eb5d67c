// The life cycle of the open exam: new, opened, copied from the pages,
// saved, closed.
#include "workflow/controladorexame.h"

#include "exam/exameafr.h"
#include "exam/exameitb.h"
#include "exam/examemrpa.h"
#include "platform/formato.h"
#include "platform/mensagens.h"
#include "settings/cursorespera.h"
#include "store/configuracao.h"
#include "store/datamodule.h"
#include "store/paciente.h"
#include "store/perfil.h"
#include "store/protocolo.h"
#include "store/solvira.h"
#include "store/usuario.h"
#include "workflow/janelasfluxo.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <stdexcept>

TControladorExame* pControladorExame = nullptr;

namespace {
const QString kAtencao = QStringLiteral("Atenção");
// Times count in days, so 15 minutes is 15/1440, about 0.0104.
constexpr TDateTime kQuinzeMinutos = 15.0 / (24 * 60);

// Null without a context; callers test the result and go on without settings.
TConfiguracao* Configuracao() { return pSolvira ? pSolvira->PegaConfiguracao() : nullptr; }

template <class T>
T* Tela(const char* nome)
{
    // Null when there is no window or no such page. Callers skip the display then, so the exam
    // logic also runs without widgets.
    return pJanelaFluxo ? pJanelaFluxo->Tela<T>(nome) : nullptr;
}

// A number typed with the decimal comma; empty is 0. A text that is no
// number raises 'mensagem'.
double LeNumeroCampo(const QString& texto, const QString& mensagem)
{
    double v = 0;
    if (!formato::LeNumero(texto, v))
        throw std::runtime_error(mensagem.toStdString());
    return v;
}

// A whole number of a masked field (blanks of the mask ignored); empty is 0.
int LeInteiroCampo(const QString& texto, const QString& mensagem)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    // toInt refuses trailing text and values beyond an int, so "12a" raises the message too.
    const int v = t.toInt(&ok);
    if (!ok)
        throw std::runtime_error(mensagem.toStdString());
    return v;
}

// "hh:mm" of a day; false for anything else.
bool LeHora(const QString& texto, TDateTime& hora)
{
    // Takes 00:00 to 23:59 with two hour digits: "07:30" is read, "7:30" is not. On a mismatch the
    // caller's value is left untouched.
    static const QRegularExpression re(QStringLiteral("^([01][0-9]|2[0-3]):([0-5][0-9])$"));
    const auto m = re.match(texto.trimmed());
    if (!m.hasMatch())
        return false;
    hora = datahora::CodificaHora(m.captured(1).toInt(), m.captured(2).toInt());
    return true;
}

// The default protocol a new MAPA (and its variants) or MRPA exam takes;
// null when the settings name none.
TProtocoloMRPA* ProtocoloPadrao(TConfiguracao& cfg, int tipo)
{
    // Anything but MRPA gets the MAPA default, so callers must leave out ITB and AFR themselves.
    return tipo == ExameMRPA ? cfg.PegaProtocoloPadrao() : cfg.PegaProtocoloPadraoMAPA();
}

bool EhMedico(const TUsuario* usuario)
{
    return usuario && usuario->PegaPerfil() && (usuario->PegaPerfil()->PegaPrivilegios() & 1) != 0;
}
} // namespace

TControladorExame::TControladorExame()
{
    // Only the first controller alive becomes the global one; a later one leaves it alone.
    if (!pControladorExame)
        pControladorExame = this;
}

TControladorExame::~TControladorExame()
{
    // Matches the constructor: a controller that never became the global one must not clear it.
    if (pControladorExame == this)
        pControladorExame = nullptr;
}

// The cast gives null both when no exam is open and when the open one is of another kind, so one
// test of the result covers both. The next two work alike.
TExameMRPA* TControladorExame::PegaExameMRPA() const { return dynamic_cast<TExameMRPA*>(Exame); }
TExameITB* TControladorExame::PegaExameITB() const { return dynamic_cast<TExameITB*>(Exame); }
TExameAFR* TControladorExame::PegaExameAFR() const { return dynamic_cast<TExameAFR*>(Exame); }

void TControladorExame::EstadoTela(int estado) const
{
    if (pJanelaFluxo)
        pJanelaFluxo->AjustaEstadoTela(estado);
}

bool TControladorExame::PodeVisualizarMedidas() const
{
    return pSolvira && pSolvira->PegaPermissoes().VisualizarMedidas;
}

void TControladorExame::AjustaPermissaoIARA()
{
    // Starts from refused, so a path below that grants nothing leaves no permission over from the
    // exam before. Exame must already be set when this is called.
    IARAPermitido = false;
    auto* dados = Tela<TTelaDadosExame>(paginas::DadosExame);
    if (Exame && PodeVisualizarMedidas() && EhTipoAmbulatorial(Exame->PegaTipoExame())) {
        if (dados)
            dados->MostraPerguntaHipertenso(true);
        // Needs the settings as well; without them the permission stays false although the
        // question is shown.
        IARAPermitido = Configuracao() && Configuracao()->PegaVwkarai();
    } else {
        // The tab is only hidden here; the other branch does not bring it back.
        if (pJanelaFluxo)
            pJanelaFluxo->MostraAba(QStringLiteral("pTabSheetIARA"), false);
        if (dados)
            dados->MostraPerguntaHipertenso(false);
    }
}

QString TControladorExame::ImpedimentoNovoExame(int tipo) const
{
    TConfiguracao* cfg = Configuracao();
    // An empty answer means nothing stands in the way: ITB and AFR take no protocol, and without
    // settings there is no default to ask for.
    if (!cfg || tipo == ExameITB || tipo == ExameAFR || ProtocoloPadrao(*cfg, tipo))
        return {};
    return tipo == ExameMRPA ? QStringLiteral("Não há protocolo padrão de MRPA nas configurações.\n"
                                              "Escolha um protocolo padrão em Configuração > Ambiente antes de "
                                              "criar o exame.")
                             : QStringLiteral("Não há protocolo padrão de MAPA nas configurações.\n"
                                              "Escolha um protocolo padrão em Configuração > Ambiente antes de "
                                              "criar o exame.");
}

bool TControladorExame::IniciaNovoExame(TExame* exame)
{
    TConfiguracao* cfg = Configuracao();
    const int tipo = exame->PegaTipoExame();
    auto* mrpa = dynamic_cast<TExameMRPA*>(exame);
    TProtocoloMRPA* protocolo = nullptr;
    if (mrpa && cfg) {
        // Checked before anything is assigned, so a refusal leaves the exam open until now, and
        // its pages, untouched.
        const QString impedimento = ImpedimentoNovoExame(tipo);
        if (!impedimento.isEmpty()) {
            MostraMensagem(impedimento, kAtencao, TIconeMensagem::Exclamacao);
            return false;
        }
        protocolo = ProtocoloPadrao(*cfg, tipo);
    }

    TCursorEspera espera;
    Exame = exame;
    MedidaAtual = nullptr;
    // Drops the cached intervals, so the table is read again at the next use.
    m_intervalos = TIntervalos();
    const TDateTime agora = datahora::Agora();
    exame->AjustaDataExame(datahora::Data(agora));
    // Looks at Exame, so it has to follow the assignment above.
    AjustaPermissaoIARA();
    if (mrpa) {
        mrpa->AjustaProtocolo(protocolo);
        // Cuff, maximum pressure and the display of readings are set for the ambulatory variants,
        // not for MRPA.
        if (tipo != ExameMRPA && cfg) {
            mrpa->AjustaTipoManguito(cfg->PegaTipoManguito());
            mrpa->AjustaPressaoMaxima(cfg->PegaPressaoMaxima());
            mrpa->AjustaMostraMedidas(cfg->PegaMostraMedidas());
        }
        // Proposes a start a quarter of an hour ahead: at 14:20 the field reads 14:35.
        mrpa->AjustaHoraInicialMonitorizacao(datahora::FormataHora(agora + kQuinzeMinutos));
        mrpa->AjustaObsExame(protocolo ? protocolo->PegaObservacoes() : QString());
        // Status 0 is what makes PerguntaInicializarGravador offer to start the recorder.
        mrpa->AjustaStatusExame(0);
        if (pJanelaFluxo)
            pJanelaFluxo->AjustaTimerPopupResumo(PodeVisualizarMedidas());
    } else if (auto* itb = dynamic_cast<TExameITB*>(exame); itb && cfg) {
        itb->AjustaMetodoMedida(cfg->PegaMetodoITB());
    }
    // Must precede AtualizaExame and RecalculaExame, which take the kind and the exam from the
    // context when there is one.
    if (pSolvira)
        pSolvira->AjustaExameAtual(exame);
    exame->MontaListaVariaveis();
    // Covers an exam that arrives with weight and height already filled in.
    if (exame->PegaPeso() > 0 && exame->PegaAltura() > 0)
        exame->AjustaIMC(CalculaIMC(exame->PegaPeso(), exame->PegaAltura()));
    AjustaTelaPorTipoExame();
    AjustaResponsavelPadrao();
    CarregaListas();
    if (pJanelaFluxo)
        pJanelaFluxo->AjustaLegendaPainelExame(QStringLiteral("O exame ainda não foi salvo"));
    // The page has to show this exam before AtualizaExame reads it back; the other way round, the
    // fields of the exam shown before would be written into the new one.
    MostraExame();
    AtualizaExame();
    // Comes last to replace the modified state that AtualizaExame may have set.
    EstadoTela(estados::NovoExame);
    return true;
}

void TControladorExame::AbreExame(TExame* exame)
{
    TCursorEspera espera;
    // Unlike a new exam, an opened one gets no defaults and the page is not copied back into it;
    // it is only loaded, recalculated where that applies, and shown.
    Exame = exame;
    MedidaAtual = nullptr;
    m_intervalos = TIntervalos();
    if (pSolvira)
        pSolvira->AjustaExameAtual(exame);
    AjustaPermissaoIARA();
    exame->MontaListaVariaveis();
    if (pJanelaFluxo)
        pJanelaFluxo->AjustaLegendaPainelExame(QStringLiteral("Exame N.º ") + QString::number(exame->PegaID()));
    AjustaTelaPorTipoExame();
    CarregaListas();
    const int tipo = exame->PegaTipoExame();
    // MAPATR, ITB and AFR are not recalculated on opening, nor is an exam whose readings this user
    // may not see.
    const bool recalcula = (tipo == ExameMRPA || tipo == ExameMAPA || tipo == ExameMAPATC) && PodeVisualizarMedidas();
    // Leaves the screen in the modified state, which ExameAberto below replaces.
    if (recalcula)
        RecalculaExame();
    MostraExame();
    {
        // The state's choice of page fills the charts again; MostraExame
        // has just filled them for this exam.
        m_graficosRecemMostrados = PegaExameMRPA() != nullptr;
        // Resets the flag on every way out, an exception from the state change included, so later
        // chart refreshes are not skipped by mistake.
        const auto fim = qScopeGuard([this] { m_graficosRecemMostrados = false; });
        EstadoTela(estados::ExameAberto);
    }
    if (recalcula && pJanelaFluxo)
        pJanelaFluxo->AjustaTimerPopupResumo(true);
}

// Stores the start 15 minutes before the chosen time. For day 10 at 07:30 it keeps day 10, 07:15;
// for day 10 at 00:05 it keeps day 9, 23:50. Passing that stored start in again gives 23:50 + 15
// minutes, day 10 once more, so repeated calls do not drift. A bad time, or an exam that is not a
// TExameMRPA, raises before anything is stored.
void TControladorExame::AjustaInicioAmbulatorial(TDateTime data, const QString& hora)
{
    TExameMRPA* mrpa = PegaExameMRPA();
    TDateTime h = 0;
    if (!mrpa || !LeHora(hora, h))
        throw std::runtime_error("A hora de início da monitorização não é válida.");
    // The start keeps its calendar day: a start from 00:00 to 00:14 lies on
    // the day before, and adding the 15 minutes back finds the chosen day.
    const TDateTime inicio = datahora::Data(data + kQuinzeMinutos) + h - kQuinzeMinutos;
    mrpa->AjustaDataExame(inicio);
    // The end follows the start just stored; without a protocol it is left as it was.
    if (mrpa->PegaProtocolo())
        mrpa->AjustaDataFinalExame(mrpa->FimPeloProtocolo(mrpa->PegaDataExame()));
}

void TControladorExame::AlteraDataInicio(TDateTime data)
{
    if (!Exame)
        return;
    auto* dados = Tela<TTelaDadosExame>(paginas::DadosExame);
    const int tipo = Exame->PegaTipoExame();
    TExameMRPA* mrpa = PegaExameMRPA();
    if (mrpa && EhTipoAmbulatorial(tipo)) {
        // Only the day is new; the time comes from the exam, and the stored start falls 15 minutes
        // earlier.
        AjustaInicioAmbulatorial(datahora::Data(data), mrpa->PegaHoraInicialMonitorizacao());
    } else {
        Exame->AjustaDataExame(data);
        if (mrpa && mrpa->PegaProtocolo())
            mrpa->AjustaDataFinalExame(mrpa->FimPeloProtocolo(mrpa->PegaDataExame()));
    }
    if (dados) {
        dados->MostraDataInicial(datahora::FormataData(Exame->PegaDataExame()));
        if (mrpa)
            dados->MostraDataFinal(datahora::FormataData(mrpa->PegaDataFinalExame()));
    }
    // An exam in another persistence state keeps the present screen state.
    if (Exame->PegaEstado() == TObjetoPersistente::Modificado)
        EstadoTela(estados::ExameModificado);
}

// Copies the data page into the exam in three stages: read and check every field, write them, then
// recalculate and refresh what is derived. A bad field raises in the first stage. It depends on
// the page already showing this exam.
void TControladorExame::AtualizaExame()
{
    if (!Exame)
        return;
    TConfiguracao* cfg = Configuracao();
    auto* dados = Tela<TTelaDadosExame>(paginas::DadosExame);
    // The context's kind wins over the exam's own, so the two must agree; the branches below also
    // test the class of the exam.
    const int tipo = pSolvira ? pSolvira->PegaTipoExameAtual() : Exame->PegaTipoExame();

    // Every value is read before anything changes: a bad one leaves the
    // exam as it was.
    const TCamposExame c = dados ? dados->PegaCamposExame() : CamposDoExame();
    const float peso = float(LeNumeroCampo(c.peso, QStringLiteral("O peso informado não é um valor válido.")));
    const float altura = float(LeNumeroCampo(c.altura, QStringLiteral("A altura informada não é um valor válido.")));
    TDateTime hora = 0;
    int tempo = -1;
    TExameMRPA* mrpa = PegaExameMRPA();
    const bool ambulatorial = mrpa && EhTipoAmbulatorial(tipo);
    // With status 2 the start time and duration on the page are not read: the start and end come
    // from the readings instead.
    if (ambulatorial && mrpa->PegaStatusExame() != 2) {
        if (!LeHora(c.horaInicioMonitorizacao, hora))
            throw std::runtime_error("A hora de início da monitorização não é válida.");
        // The field holds text such as "24 Horas", as CamposDoExame writes it. Two characters give
        // 24, and "8 Horas" gives "8 ", trimmed to 8. An empty field leaves -1, which keeps the
        // exam's duration.
        if (!c.tempoMonitorizacao.isEmpty())
            tempo = LeInteiroCampo(c.tempoMonitorizacao.left(2),
                                   QStringLiteral("O tempo de monitorização não é válido."));
    }
    TCamposITB itb;
    TResultadoITB resultadoItb;
    std::array<int, 8> pressoes{};
    // -1 stands for an empty index field, so the index in the exam is not overwritten with 0.
    float itbDireito = -1, itbEsquerdo = -1;
    TExameITB* exameItb = PegaExameITB();
    if (exameItb && tipo == ExameITB) {
        if (auto* t = Tela<TTelaMedidasITB>(paginas::MedidasITB))
            itb = t->PegaCamposITB();
        if (auto* t = Tela<TTelaResultadosITB>(paginas::ResultadosITB))
            resultadoItb = t->PegaResultadoITB();
        const QString m = QStringLiteral("A pressão informada não é um valor válido.");
        // This order is also the order of pressoes, and the setters below pick values by position,
        // so the two lists must change together.
        const QString* textos[] = {&itb.pasBraDir, &itb.pasBraEsq, &itb.pasTibDir, &itb.pasTibEsq,
                                   &itb.pasPedDir, &itb.pasPedEsq, &itb.pasTorDir, &itb.pasTorEsq};
        for (size_t i = 0; i < pressoes.size(); ++i)
            pressoes[i] = LeInteiroCampo(*textos[i], m);
        const QString mi = QStringLiteral("O índice informado não é um valor válido.");
        if (!resultadoItb.itbDireito.trimmed().isEmpty())
            itbDireito = float(LeNumeroCampo(resultadoItb.itbDireito, mi));
        if (!resultadoItb.itbEsquerdo.trimmed().isEmpty())
            itbEsquerdo = float(LeNumeroCampo(resultadoItb.itbEsquerdo, mi));
    }
    TCamposAFR afr;
    float creatinina = 0, albumina = 0;
    TExameAFR* exameAfr = PegaExameAFR();
    if (exameAfr && tipo == ExameAFR) {
        if (auto* t = Tela<TTelaAFR>(paginas::AFR))
            afr = t->PegaCamposAFR();
        // Not above 0 (empty included) counts as none.
        creatinina = std::max(0.0f, float(LeNumeroCampo(afr.creatinina,
                                                        QStringLiteral("A creatinina informada não é um valor válido."))));
        albumina = std::max(0.0f, float(LeNumeroCampo(afr.albumina,
                                                      QStringLiteral("A albumina informada não é um valor válido."))));
    }

    // The fields have all been read by now; from here on the exam changes.
    Exame->AjustaObsPaciente(c.obsPaciente);
    Exame->AjustaObsExame(c.obsExame);
    // The page gives only a name, which the settings turn into a user; without settings the
    // responsible is cleared.
    Exame->AjustaResponsavel(cfg ? cfg->PegaUsuarioPorNome(c.responsavel) : nullptr);
    Exame->AjustaIndicacao(c.indicacao);
    Exame->AjustaMedicamentosEmUso(c.medicamentos);
    Exame->AjustaMedicoSolicitante(c.medicoSolicitante);
    Exame->AjustaConvenio(c.convenio);
    Exame->AjustaPeso(peso);
    Exame->AjustaAltura(altura);
    Exame->AjustaIMC(CalculaIMC(peso, altura));

    if (mrpa && (ambulatorial || tipo == ExameMRPA)) {
        if (ambulatorial) {
            // An ambulatory exam without a responsible falls back to the default one; MRPA, ITB
            // and AFR stay without.
            if (!Exame->PegaResponsavel() && cfg)
                Exame->AjustaResponsavel(cfg->PegaResponsavelPadrao());
            if (mrpa->PegaStatusExame() == 2) {
                AjustaInicioFimPelasMedidas();
            } else {
                if (tempo >= 0)
                    mrpa->AjustaTempoMonitorizacao(tempo);
                mrpa->AjustaHoraInicialMonitorizacao(c.horaInicioMonitorizacao.trimmed());
                mrpa->AjustaTipoManguito(c.tipoManguito);
                mrpa->AjustaPressaoMaxima(c.pressaoMaxima);
                mrpa->AjustaMostraMedidas(c.mostraMedidas != 0);
                // Hands in the stored start, already 15 minutes early; the method adds them back,
                // so each field exit gives the same result.
                AjustaInicioAmbulatorial(mrpa->PegaDataExame(), mrpa->PegaHoraInicialMonitorizacao());
            }
            if (dados)
                dados->MostraDataInicioExame(datahora::FormataData(mrpa->PegaDataExame()));
        }
        mrpa->AjustaHipertensoPrimario(c.hipertensoPrimario);
        // Before the grids, statistics and charts, which then show the new results.
        RecalculaExame();
        PreencheGradeMedidas();
        PreencheGradePeriodos();
        MostraEstatisticas(0);
        MostraGraficos();
    } else if (exameItb && tipo == ExameITB) {
        exameItb->AjustaPASBraquialDireita(pressoes[0]);
        exameItb->AjustaPASBraquialEsquerda(pressoes[1]);
        exameItb->AjustaPASTibialDireita(pressoes[2]);
        exameItb->AjustaPASTibialEsquerda(pressoes[3]);
        exameItb->AjustaPASPediosaDireita(pressoes[4]);
        exameItb->AjustaPASPediosaEsquerda(pressoes[5]);
        exameItb->AjustaPASTornozeloDireito(pressoes[6]);
        exameItb->AjustaPASTornozeloEsquerdo(pressoes[7]);
        if (resultadoItb.direito)
            exameItb->AjustaTipoResultado(TExameITB::LadoDireito);
        if (resultadoItb.esquerdo)
            exameItb->AjustaTipoResultado(TExameITB::LadoEsquerdo);
        // 0 is a typed value and is stored; only the -1 of an empty field is skipped.
        if (itbDireito >= 0)
            exameItb->AjustaITBDireito(itbDireito);
        if (itbEsquerdo >= 0)
            exameItb->AjustaITBEsquerdo(itbEsquerdo);
        // The results tab shows only while at least one side has an index above 0.
        if (pJanelaFluxo)
            pJanelaFluxo->MostraAba(QLatin1String(paginas::ResultadosITB),
                                    exameItb->PegaITBDireito() > 0 || exameItb->PegaITBEsquerdo() > 0);
    } else if (exameAfr && tipo == ExameAFR) {
        exameAfr->AjustaRaca(afr.raca);
        exameAfr->AjustaCreatinina(creatinina);
        exameAfr->AjustaAlbumina(albumina);
        CalculaResultadoAFR();
        MostraResultadoAFR();
    }
    // For TExameMRPA exams RecalculaExame has already set this screen state; for ITB and AFR this
    // is where it happens.
    if (Exame->PegaEstado() == TObjetoPersistente::Modificado)
        EstadoTela(estados::ExameModificado);
}

void TControladorExame::GravaExame()
{
    if (!Exame)
        return;
    TCursorEspera espera;
    // Saves what the exam holds and does not read the page; callers that need the latest fields
    // run AtualizaExame first.
    Exame->Grava();
    // Set after saving, so the number shown is the ID the exam has once stored.
    if (pJanelaFluxo)
        pJanelaFluxo->AjustaLegendaPainelExame(QStringLiteral("Exame n.º ") + QString::number(Exame->PegaID()));
}

void TControladorExame::AjustaResponsavelPadrao()
{
    if (!Exame)
        return;
    TConfiguracao* cfg = Configuracao();
    auto* dados = Tela<TTelaDadosExame>(paginas::DadosExame);
    Exame->AjustaResponsavel(nullptr);
    const bool central = pJanelaFluxo && pJanelaFluxo->PegaTelemedicinaCentral();
    TUsuario* logado = pSolvira ? pSolvira->PegaUsuarioAtual() : nullptr;
    TUsuario* responsavel = nullptr;
    // For MAPATC, or at the telemedicine centre, the logged-in physician signs; a user without
    // that privilege falls through to the default of the settings.
    if ((Exame->PegaTipoExame() == ExameMAPATC || central) && EhMedico(logado))
        responsavel = logado;
    else if (cfg)
        responsavel = cfg->PegaResponsavelPadrao();
    Exame->AjustaResponsavel(responsavel);
    // The page must show the same name, since AtualizaExame takes the responsible back from it. An
    // empty name stands for none.
    if (dados)
        dados->SelecionaResponsavel(responsavel ? responsavel->PegaNome() : QString());
}

bool TControladorExame::ConfirmaFechamentoExame()
{
    // Anything but Gravado asks, so an exam never saved is covered too. "Sim" saves, "Não" goes on
    // without saving, and "Cancelar" returns false with the exam still open.
    if (Exame && Exame->PegaEstado() != TObjetoPersistente::Gravado) {
        const int r = MostraMensagem(QStringLiteral("O exame foi alterado.\nDeseja salvar as alterações?"), kAtencao,
                                     TIconeMensagem::Pergunta, BotaoSim | BotaoNao | BotaoCancelar);
        if (r == BotaoCancelar)
            return false;
        if (r == BotaoSim)
            GravaExame();
    }
    // Reached only after the save has returned, so a save that throws keeps the exam open.
    // Reading, charts and context all let go of the exam here; none may keep a pointer to it after
    // closing.
    Exame = nullptr;
    MedidaAtual = nullptr;
    Graficos.AjustaExame(nullptr);
    if (pSolvira)
        pSolvira->AjustaExameAtual(nullptr);
    return true;
}

// With no exam open there is nothing to save, which counts as saved.
bool TControladorExame::ExameEstaSalvo() const { return !Exame || Exame->PegaEstado() == TObjetoPersistente::Gravado; }

void TControladorExame::ImprimeDiario(int tipoDiario, const QByteArray& diario)
{
    // Without a report object the request is dropped silently.
    if (m_relatorios)
        m_relatorios->ImprimeDiario(tipoDiario, diario);
}

void TControladorExame::AbreRelatorios()
{
    if (!Exame)
        return;
    if (!ExameEstaSalvo()) {
        // There is no cancel button here: any answer but "Sim" stops, so the reports do not open
        // on unsaved changes.
        if (MostraMensagem(QStringLiteral("O exame foi alterado.\nDeseja salvar as alterações?"), kAtencao,
                           TIconeMensagem::Pergunta, BotaoSim | BotaoNao) != BotaoSim)
            return;
        GravaExame();
        EstadoTela(estados::ExameSalvo);
    }
    if (m_relatorios)
        m_relatorios->AbreOpcoesRelatorio();
}

void TControladorExame::RecalculaExame()
{
    // Works on the context's exam and uses Exame only when there is no context; callers must have
    // set the current exam before.
    auto* mrpa = dynamic_cast<TExameMRPA*>(pSolvira ? pSolvira->PegaExameAtual() : Exame);
    if (!mrpa)
        return;
    // Marks the exam as needing it first, so that Recalcula runs even when nothing was flagged as
    // changed.
    mrpa->AjustaPrecisaRecalcular(true);
    mrpa->Recalcula();
    EstadoTela(estados::ExameModificado);
}

int TControladorExame::PegaStatusExame() const
{
    const TExameMRPA* mrpa = PegaExameMRPA();
    // 0 is also the answer for ITB, AFR and no exam at all, so a caller must test the kind before
    // reading it as a new exam.
    return mrpa ? mrpa->PegaStatusExame() : 0;
}

bool TControladorExame::HorarioDentroDoExame(TDateTime dataHora) const
{
    const TExameMRPA* mrpa = PegaExameMRPA();
    return mrpa && mrpa->EstaDentroDoExame(dataHora);
}

int TControladorExame::PegaTotalMedidasValidas() const
{
    const TExameMRPA* mrpa = PegaExameMRPA();
    // Kinds without readings count as 0, which makes TemMedidasValidas false for them.
    return mrpa ? mrpa->PegaTotalMedidasValidas() : 0;
}

bool TControladorExame::TemMedidasValidas() const { return PegaTotalMedidasValidas() >= 1; }

bool TControladorExame::TemMedidas() const
{
    const TExameMRPA* mrpa = PegaExameMRPA();
    return mrpa && mrpa->PegaTotalMedidas() >= 1;
}

float TControladorExame::CalculaIMC(float peso, float altura)
{
    // Missing values give 0 and keep the division below away from zero.
    if (peso <= 0 || altura <= 0)
        return 0;
    const float h = float(altura * 0.01);
    double v = 0;
    // Goes through text so the stored index equals the one shown. With 72.5 and a height of 170, h
    // is 1.7 and 72.5 / 2.89 = 25.087, kept as 25.09.
    formato::LeNumero(formato::FormataNumero(peso / (h * h), QStringLiteral("##.##")), v);
    return float(v);
}

// ------------------------------------------------------------------ the data page

TCamposExame TControladorExame::CamposDoExame() const
{
    // The way back from AtualizaExame: the exam's values in the form the page shows. AtualizaExame
    // also uses it as its input when there is no page, so what is written here must be readable
    // there.
    TCamposExame c;
    if (!Exame)
        return c;
    if (const TPaciente* p = Exame->PegaPaciente()) {
        c.nomePaciente = p->PegaNome();
        c.prontuarioPaciente = p->PegaProntuario();
        c.rgPaciente = p->PegaRG();
        c.cpfPaciente = p->PegaCPF();
        c.nascimentoPaciente = datahora::FormataData(p->PegaDataNascimento());
        c.idadePaciente = QString::number(Exame->PegaIdadePaciente()) + QStringLiteral(" anos");
        c.sexoPaciente =
            p->PegaSexo() == QLatin1String("M") ? QStringLiteral("Masculino") : QStringLiteral("Feminino");
    }
    c.obsPaciente = Exame->PegaObsPaciente();
    c.peso = formato::FormataNumero(Exame->PegaPeso(), QStringLiteral("###.###"));
    c.altura = formato::FormataNumero(Exame->PegaAltura(), QStringLiteral("###.##"));
    c.imc = formato::FormataNumero(Exame->PegaIMC(), QStringLiteral("##.##"));
    c.responsavel = Exame->PegaResponsavel() ? Exame->PegaResponsavel()->PegaNome() : QString();
    c.indicacao = Exame->PegaIndicacao();
    c.medicamentos = Exame->PegaMedicamentosEmUso();
    c.medicoSolicitante = Exame->PegaMedicoSolicitante();
    c.convenio = Exame->PegaConvenio();
    c.obsExame = Exame->PegaObsExame();
    c.dataInicial = datahora::FormataData(Exame->PegaDataExame());
    if (const TExameMRPA* mrpa = PegaExameMRPA()) {
        c.hipertensoPrimario = mrpa->PegaHipertensoPrimario();
        c.dataFinal = datahora::FormataData(mrpa->PegaDataFinalExame());
        c.protocolo = mrpa->PegaProtocolo() ? mrpa->PegaProtocolo()->PegaNome() : QString();
        if (mrpa->PegaTipoExame() != ExameMRPA) {
            // AtualizaExame reads only the first two characters back, so the number must stay in
            // front.
            c.tempoMonitorizacao = QString::number(mrpa->PegaTempoMonitorizacao()) + QStringLiteral(" Horas");
            c.horaInicioMonitorizacao = mrpa->PegaHoraInicialMonitorizacao();
            c.tipoManguito = mrpa->PegaTipoManguito();
            c.pressaoMaxima = mrpa->PegaPressaoMaxima();
            c.mostraMedidas = mrpa->PegaMostraMedidas() ? 1 : 0;
            // Status 2 disables the recorder fields, in step with AtualizaExame, which ignores
            // them then.
            c.gravadorHabilitado = mrpa->PegaStatusExame() != 2;
        }
    }
    return c;
}

void TControladorExame::MostraCamposExame()
{
    if (auto* dados = Tela<TTelaDadosExame>(paginas::DadosExame)) {
        const TCamposExame c = CamposDoExame();
        dados->MostraCamposExame(c);
        if (const TExameMRPA* mrpa = PegaExameMRPA(); mrpa && mrpa->PegaTipoExame() != ExameMRPA)
            dados->MostraDataInicioExame(c.dataInicial);
    }
    if (const TExameITB* itb = PegaExameITB()) {
        if (auto* t = Tela<TTelaMedidasITB>(paginas::MedidasITB)) {
            auto f = [](int v) { return formato::FormataNumero(v, QStringLiteral("###")); };
            // Filled by position: right before left, and arm, tibial, pedal, ankle, as the fields
            // of TCamposITB are read in AtualizaExame.
            t->MostraCamposITB({f(itb->PegaPASBraquialDireita()), f(itb->PegaPASBraquialEsquerda()),
                                f(itb->PegaPASTibialDireita()), f(itb->PegaPASTibialEsquerda()),
                                f(itb->PegaPASPediosaDireita()), f(itb->PegaPASPediosaEsquerda()),
                                f(itb->PegaPASTornozeloDireito()), f(itb->PegaPASTornozeloEsquerdo())});
        }
        if (auto* t = Tela<TTelaResultadosITB>(paginas::ResultadosITB)) {
            // Starts from what the page holds, so a side whose index is not above 0 keeps its
            // present text and mark.
            TResultadoITB r = t->PegaResultadoITB();
            if (itb->PegaITBDireito() > 0) {
                r.itbDireito = formato::FormataNumero(itb->PegaITBDireito(), QStringLiteral("##0.00"));
                r.direito = itb->PegaTipoResultado() == TExameITB::LadoDireito;
            }
            if (itb->PegaITBEsquerdo() > 0) {
                r.itbEsquerdo = formato::FormataNumero(itb->PegaITBEsquerdo(), QStringLiteral("##0.00"));
                r.esquerdo = itb->PegaTipoResultado() == TExameITB::LadoEsquerdo;
            }
            t->MostraResultadoITB(r);
        }
        // The same rule for the tab as in AtualizaExame, applied here when an exam is shown.
        if (pJanelaFluxo)
            pJanelaFluxo->MostraAba(QLatin1String(paginas::ResultadosITB),
                                    itb->PegaITBDireito() > 0 || itb->PegaITBEsquerdo() > 0);
    }
    if (const TExameAFR* afr = PegaExameAFR()) {
        if (auto* t = Tela<TTelaAFR>(paginas::AFR))
            t->MostraCamposAFR({afr->PegaRaca(), formato::FormataNumero(afr->PegaCreatinina(), QStringLiteral("0.00")),
                                formato::FormataNumero(afr->PegaAlbumina(), QStringLiteral("0.00"))});
    }
}

// ------------------------------------------------------------------ intervals

const TControladorExame::TIntervalos& TControladorExame::Intervalos()
{
    TIntervalos& t = m_intervalos;
    // Read once and kept until a new or opened exam resets the cache. While the database is not
    // open the empty lists are returned without being marked as read, so a later call tries again.
    if (t.lidos || !pDataModule || !pDataModule->pSQLConnection.Aberta())
        return t;
    db::TConsulta q(pDataModule->pSQLConnection, QStringLiteral("SELECT MINUTOS, DESCRICAO FROM INTERVALOS"));
    q.Abre();
    for (; !q.Eof(); q.Proximo()) {
        const QString descricao = q.Campo(1).ComoTexto();
        // The list keeps every row, while the map keeps one text per number of minutes: rows (30,
        // "A") and (30, "B") list both, and 30 looks up "A".
        t.descricoes << descricao;
        // The first row of some minutes answers for them, as a look-up does.
        t.porMinutos.insert(int(q.Campo(0).ComoInteiro()), t.porMinutos.value(int(q.Campo(0).ComoInteiro()), descricao));
    }
    t.lidos = true;
    return t;
}

// Minutes not in the table give an empty text.
QString TControladorExame::DescricaoIntervalo(int minutos) { return Intervalos().porMinutos.value(minutos); }

QStringList TControladorExame::ListaIntervalos() { return Intervalos().descricoes; }
