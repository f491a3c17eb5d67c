/*
 * Turns what the user does on the patient and exam pages into controller calls and screen states.
 * A handler checks its input, calls pControladorPacientesExames or pControladorExame, and sets the
 * next state through Estado. The state is also read back: it tells OkPaciente and OkENovoExame
 * whether to insert or update, and FecharExame what to leave. Without a flow window the page and
 * state helpers do nothing or give null, but the patient commands use their controller and the
 * data module unchecked, so both must exist first.
 */
#include "workflow/comandosprincipal.h"

#include "exam/exame.h"
#include "platform/formato.h"
#include "platform/mensagens.h"
#include "settings/cursorespera.h"
#include "store/configuracao.h"
#include "store/datamodule.h"
#include "store/perfil.h"
#include "store/solvira.h"
#include "store/usuario.h"
#include "workflow/controladorexame.h"
#include "workflow/controladorpacientesexames.h"
#include "workflow/janelasfluxo.h"

namespace comandos {

namespace {
const QString kAtencao = QStringLiteral("Atenção");

void Estado(int estado)
{
    if (pJanelaFluxo)
        pJanelaFluxo->AjustaEstadoTela(estado);
}

// Without a window the state reads as 0.
int EstadoAtual() { return pJanelaFluxo ? pJanelaFluxo->EstadoTela() : 0; }

TTelaPaciente* TelaPaciente()
{
    return pJanelaFluxo ? pJanelaFluxo->Tela<TTelaPaciente>(paginas::Paciente) : nullptr;
}

TTelaDadosExame* TelaDados()
{
    return pJanelaFluxo ? pJanelaFluxo->Tela<TTelaDadosExame>(paginas::DadosExame) : nullptr;
}

TModeloConsulta& ListaPacientes() { return pDataModule->pSQLClientDataSetPacientes; }

// The ID of the row the patients list stands on, so the answer follows the list's position.
int IdPacienteSelecionado() { return int(ListaPacientes().Campo(QStringLiteral("ID")).ComoInteiro()); }

// The ambulatory and home kinds (the context's current kind).
bool ExameDeIntervalo()
{
    // Without a context the kind is ExameNenhum and the answer is false.
    const int tipo = pSolvira ? pSolvira->PegaTipoExameAtual() : ExameNenhum;
    return tipo == ExameMAPA || tipo == ExameMRPA || tipo == ExameMAPATR || tipo == ExameMAPATC;
}

bool ValidaDataDaTela()
{
    TTelaPaciente* t = TelaPaciente();
    // A missing page counts as invalid, with no message; a bad date gets its message from
    // ValidaDataNascimento.
    return t && ValidaDataNascimento(t->PegaDadosPaciente().dataNascimento);
}

// Weight or height left: the field formatted, then the index and the exam.
void SaidaPesoAltura(bool peso)
{
    TTelaDadosExame* t = TelaDados();
    if (!t)
        return;
    TCamposExame c = t->PegaCamposExame();
    // A reference into the local copy, so the index below is worked out from the formatted text.
    QString& texto = peso ? c.peso : c.altura;
    if (!(peso ? FormataPeso(texto) : FormataAltura(texto))) {
        MostraMensagem(peso ? QStringLiteral("O peso informado não é um valor válido.")
                            : QStringLiteral("A altura informada não é um valor válido."),
                       kAtencao, TIconeMensagem::Exclamacao);
        // Returns before AtualizaExame, so a refused value does not reach the exam.
        t->FocaCampo(peso ? QStringLiteral("pEditPeso") : QStringLiteral("pEditAltura"));
        return;
    }
    if (peso)
        t->MostraPeso(texto);
    else
        t->MostraAltura(texto);
    double p = 0, a = 0;
    // The index needs both values; when one is empty or "0" the shown index is cleared.
    if (TextoPositivo(c.peso) && TextoPositivo(c.altura) && formato::LeNumero(c.peso, p) &&
        formato::LeNumero(c.altura, a))
        t->MostraIMC(formato::FormataNumero(TControladorExame::CalculaIMC(float(p), float(a)),
                                            QStringLiteral("##.##")));
    else
        t->MostraIMC(QString());
    // Comes after the page shows the formatted value, because the controller reads the fields back
    // from the page.
    AtualizaExame();
}

bool FormataNumeroCampo(QString& texto, const QString& mascara)
{
    // An empty text or "0" is accepted and left as typed. "abc" compares greater than "0", gets
    // past this test and is refused by LeNumero.
    if (!TextoPositivo(texto))
        return true;
    double v = 0;
    if (!formato::LeNumero(texto, v))
        return false;
    texto = formato::FormataNumero(v, mascara);
    return true;
}
} // namespace

// ---------------------------------------------------------------- patients

void NovoPaciente()
{
    TCursorEspera espera;
    if (TTelaPaciente* t = TelaPaciente())
        t->LimpaCampos();
    Estado(17);
}

void Pacientes() { Estado(estados::Cadastro); }

void OkCadastro() { Estado(estados::Inicial); }

void EditarPaciente()
{
    pControladorPacientesExames->MostraPaciente(IdPacienteSelecionado());
    // State 20 is what OkPaciente and OkENovoExame later take as "update this patient".
    Estado(20);
}

void ExcluirPaciente()
{
    if (pControladorPacientesExames->ExcluiPaciente(IdPacienteSelecionado()))
        Estado(estados::Cadastro);
}

bool DataNascimentoAceita(TDateTime data)
{
    // Both ends are included, and the upper one carries the time of day, so a birth date of today
    // is accepted.
    return data >= datahora::CodificaData(1900, 1, 1) && data <= datahora::Agora();
}

bool ValidaDataNascimento(const QString& texto)
{
    TDateTime data = 0;
    // The range is tested only after the text has been read as a date.
    const bool valida = datahora::LeDataHora(texto.trimmed(), data) && DataNascimentoAceita(data);
    if (!valida) {
        MostraMensagem(QStringLiteral("Data de nascimento inválida."), kAtencao, TIconeMensagem::Erro);
        if (TTelaPaciente* t = TelaPaciente())
            t->FocaDataNascimento();
    }
    return valida;
}

void OkPaciente()
{
    if (!ValidaDataDaTela())
        return;
    // State 20 means an existing patient; another state inserts a new one.
    if (EstadoAtual() == 20)
        pControladorPacientesExames->AtualizaPaciente(false);
    else
        pControladorPacientesExames->GravaNovoPaciente(false);
}

void OkENovoExame()
{
    if (!ValidaDataDaTela())
        return;
    const int estado = EstadoAtual();
    // Unlike OkPaciente, this handler has a branch for state 6, which saves the patient from the
    // worklist.
    if (estado == 6)
        pControladorPacientesExames->GravaPacienteDaWorklist(true);
    else if (estado == 20)
        pControladorPacientesExames->AtualizaPaciente(true);
    else
        pControladorPacientesExames->GravaNovoPaciente(true);
}

void CancelarPaciente() { Estado(estados::Cadastro); }

void OrdenaPacientes(const QString& coluna)
{
    TCursorEspera espera;
    ListaPacientes().OrdenaPor(coluna);
}

void LocalizaPorNome(const QString& texto)
{
    if (!ListaPacientes().Vazio())
        ListaPacientes().Localiza(QStringLiteral("NOME"), texto, TModeloConsulta::TBusca::Parcial);
}

void LocalizaPorNascimento(const QString& texto)
{
    TDateTime data = 0;
    // Until the text is a whole date nothing moves.
    if (ListaPacientes().Vazio() || !datahora::LeDataHora(texto.trimmed(), data))
        return;
    ListaPacientes().Localiza(QStringLiteral("DATANASCIMENTO"), datahora::ParaQDate(data), TModeloConsulta::TBusca::Parcial);
}

void LocalizaPorProntuario(const QString& texto)
{
    if (!ListaPacientes().Vazio())
        ListaPacientes().Localiza(QStringLiteral("PRONTUARIO"), texto, TModeloConsulta::TBusca::Parcial);
}

void NovoExame() { pControladorPacientesExames->NovoExame(-1); }

void EditarExame() { pControladorPacientesExames->AbreExameSelecionado(); }

void ExamesDuploClique()
{
    EditarExame();
    if (pJanelaFluxo)
        pJanelaFluxo->VerificaEnviosTelemedicina();
}

void ExcluirExame()
{
    // Taken before the deletion, while the list still stands on the patient, so the same row can
    // be found again after the register is shown.
    const int id = IdPacienteSelecionado();
    if (!pControladorPacientesExames->ExcluiExameSelecionado())
        return;
    Estado(estados::Cadastro);
    if (!ListaPacientes().Vazio())
        ListaPacientes().Localiza(QStringLiteral("ID"), id);
}

// ---------------------------------------------------------------- exam data page

void AtualizaExame()
{
    if (pControladorExame)
        pControladorExame->AtualizaExame();
}

void ProtocoloAlterado(const QString& nome)
{
    // The protocol needs its own call, since the controller's AtualizaExame does not take it from
    // the page fields.
    pControladorExame->AlteraProtocolo(nome);
    pControladorExame->AtualizaExame();
}

// "" and "-5" give false, "0,5" and "abc" give true: this is a text comparison, so a number must
// still be read with LeNumero.
bool TextoPositivo(const QString& texto) { return QString::compare(texto, QStringLiteral("0")) > 0; }

bool FormataPeso(QString& texto) { return FormataNumeroCampo(texto, QStringLiteral("###.###")); }

bool FormataAltura(QString& texto) { return FormataNumeroCampo(texto, QStringLiteral("###.##")); }

void SaidaPeso() { SaidaPesoAltura(true); }

void SaidaAltura() { SaidaPesoAltura(false); }

void DataInicioEscolhida(const QDate& data)
{
    TControladorExame* c = pControladorExame;
    if (!c || !c->Exame)
        return;
    // The date goes into the exam first; for ambulatory kinds AtualizaExame works out the start
    // from the date it finds there.
    c->AlteraDataInicio(datahora::DeQDate(data));
    c->AtualizaExame();
    // An exam with no readings yet gets no warning, only one whose readings all fall out as not
    // valid.
    if (ExameDeIntervalo() && c->TemMedidas() && !c->TemMedidasValidas())
        MostraMensagem(QStringLiteral("Não existem medidas válidas no exame para o período selecionado."), kAtencao,
                       TIconeMensagem::Informacao);
}

void PerguntaInicializarGravador()
{
    TControladorExame* c = pControladorExame;
    // PegaStatusExame also answers 0 for kinds that have no status, so the kind is tested as well.
    if (!c || !c->Exame || !ExameDeIntervalo() || c->PegaStatusExame() != 0)
        return;
    if (MostraMensagem(QStringLiteral("O gravador não inicializado.\nDeseja inicializá-lo agora?"), kAtencao,
                       TIconeMensagem::Pergunta, BotaoSim | BotaoNao) == BotaoSim)
        c->InicializaGravador();
}

void OkExame()
{
    if (!pControladorExame || !pControladorExame->Exame)
        return;
    const int tipo = pSolvira ? pSolvira->PegaTipoExameAtual() : ExameNenhum;
    if (ExameDeIntervalo()) {
        pControladorExame->AtualizaExame();
        // Set after AtualizaExame, which may itself switch the screen to the modified state.
        Estado(estados::ExameEscolhido);
        PerguntaInicializarGravador();
        if (pJanelaFluxo)
            pJanelaFluxo->VerificaEnviosTelemedicina();
    } else if (tipo == ExameITB || tipo == ExameAFR) {
        pControladorExame->AtualizaExame();
        Estado(estados::ExameEscolhido);
    }
}

void CancelarExame() { Estado(estados::ExameEscolhido); }

void SalvarExame()
{
    TControladorExame* c = pControladorExame;
    if (!c || !c->Exame)
        return;
    const TUsuario* usuario = pSolvira ? pSolvira->PegaUsuarioAtual() : nullptr;
    // The same lowest-bit test as EhMedico in the exam controller.
    const bool medico = usuario && usuario->PegaPerfil() && (usuario->PegaPerfil()->PegaPrivilegios() & 1) != 0;
    const bool remota = pJanelaFluxo && pJanelaFluxo->PegaTelemedicinaRemota();
    // Fills in a missing responsible only, from the name chosen on the page. A true medico implies
    // pSolvira is set, so it is used unchecked inside.
    if (medico && !c->Exame->PegaResponsavel() && !remota)
        if (TTelaDadosExame* t = TelaDados())
            c->Exame->AjustaResponsavel(pSolvira->PegaConfiguracao()->PegaUsuarioPorNome(t->PegaCamposExame().responsavel));
    // Saves the exam as it stands: the page is not copied again here, the field exits have done
    // that through AtualizaExame.
    c->GravaExame();
    Estado(estados::ExameSalvo);
    if (ExameDeIntervalo()) {
        PerguntaInicializarGravador();
        if (pJanelaFluxo)
            pJanelaFluxo->VerificaEnviosTelemedicina();
    }
}

void EnviarLaudoIntegrador()
{
    if (pControladorExame && pControladorExame->Exame)
        pControladorExame->EnviaLaudoIntegrador();
}

void FecharExame()
{
    if (ExameDeIntervalo()) {
        // Asked while the exam is still open, because the question looks at the controller's
        // Exame.
        PerguntaInicializarGravador();
        if (pJanelaFluxo)
            pJanelaFluxo->VerificaEnviosTelemedicina();
    }
    const int estado = EstadoAtual();
    // An open report is closed by the window, which is given the state to go to; states not named
    // here stay as they are.
    if (estado == estados::Laudo) {
        if (pJanelaFluxo)
            pJanelaFluxo->FechaLaudo(estados::ExameEscolhido);
    } else if (estado == estados::NovoExame || estado == estados::ExameAberto || estado == estados::Analise) {
        Estado(estados::ExameEscolhido);
    }
    if (pJanelaFluxo)
        pJanelaFluxo->ProcessaEventos();
    // Last, so that the events processed just before still find the exam open.
    pControladorPacientesExames->FechaExame();
}

void SaidaPressaoITB()
{
    // The typed pressures must reach the exam before the result is asked for.
    pControladorExame->AtualizaExame();
    pControladorExame->CalculaResultadoITB();
}

void LadoITB() { pControladorExame->AjustaLadoITB(); }

} // namespace comandos
