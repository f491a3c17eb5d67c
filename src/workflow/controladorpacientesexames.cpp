/*
 * Keeps at most one current patient and one current exam, and runs the steps that save, load,
 * open, close and delete them. The controller owns both objects; the exam holds a plain pointer to
 * the patient, and pControladorExame and pSolvira may hold one to the exam. Methods that create or
 * open an exam therefore call LiberaExameAnterior first and stop when the user keeps the old one.
 * A new exam goes from a saved patient through NovoExame or NovoExameDaWorklist to
 * IniciaNovoExame, while a stored one goes through Recupera and AbreCarregado to AbreExame.
 * Integrator orders take the first route, with checks before anything is stored and an undo when
 * the exam does not stay.
 */
#include "workflow/controladorpacientesexames.h"

#include "exam/dicomexame.h"
#include "exam/exameafr.h"
#include "exam/exameitb.h"
#include "exam/examemrpa.h"
#include "platform/cp1252.h"
#include "platform/mensagens.h"
#include "settings/cursorespera.h"
#include "settings/selecaotipoexame.h"
#include "store/configuracao.h"
#include "store/datamodule.h"
#include "store/paciente.h"
#include "store/solvira.h"
#include "workflow/comandosprincipal.h"
#include "workflow/controladorexame.h"
#include "workflow/janelasfluxo.h"

#include <QDateTime>
#include <stdexcept>

// Set by the first instance constructed and cleared by that same instance's destructor; a second
// instance leaves it alone.
TControladorPacientesExames* pControladorPacientesExames = nullptr;

namespace {
const QString kAtencao = QStringLiteral("Atenção");
const QString kAtencaoExclamacao = QStringLiteral("Atenção!");

// Null when there is no flow window, so callers test the result before they use the form.
TTelaPaciente* TelaPaciente()
{
    return pJanelaFluxo ? pJanelaFluxo->Tela<TTelaPaciente>(paginas::Paciente) : nullptr;
}

void Estado(int estado)
{
    if (pJanelaFluxo)
        pJanelaFluxo->AjustaEstadoTela(estado);
}

bool PontoRemoto() { return pJanelaFluxo && pJanelaFluxo->PegaTelemedicinaRemota(); }

bool DicomDisponivel() { return pSolvira && pSolvira->PegaConfiguracao()->DicomDisponivel; }

// -1 is not a valid kind, which is how NovoExame turns a closed chooser into a return to the
// initial state.
bool TipoValido(int tipo)
{
    switch (tipo) {
    case ExameMAPA:
    case ExameMRPA:
    case ExameITB:
    case ExameAFR:
    case ExameMAPATR:
    case ExameMAPATC: return true;
    default: return false;
    }
}

// The register's fields into a patient. False (after telling the user) when
// the birth date is no date.
bool CopiaCadastro(const TDadosPaciente& d, TPaciente& p)
{
    // The date is parsed before any field is copied, so a refused form leaves p untouched. That
    // matters in AtualizaPaciente, where p is the loaded patient itself.
    TDateTime nascimento = 0;
    if (!datahora::LeDataHora(d.dataNascimento.trimmed(), nascimento)) {
        MostraMensagem(QStringLiteral("Data de nascimento inválida."), kAtencao, TIconeMensagem::Erro);
        if (TTelaPaciente* t = TelaPaciente())
            t->FocaDataNascimento();
        return false;
    }
    p.AjustaNome(d.nome.trimmed());
    // Only the initial is kept: "Masculino" becomes "M", the value MostraPaciente compares with
    // when it fills the form again.
    p.AjustaSexo(d.sexo.left(1));
    p.AjustaRG(d.rg.trimmed());
    p.AjustaCPF(d.cpf.trimmed());
    p.AjustaProntuario(d.prontuario.trimmed());
    p.AjustaEndereco(d.endereco.trimmed());
    p.AjustaCidade(d.cidade.trimmed());
    p.AjustaUF(d.uf.trimmed());
    p.AjustaCEP(d.cep.trimmed());
    p.AjustaFoneTrab(d.foneTrab.trimmed());
    p.AjustaFoneResidencia(d.foneResi.trimmed());
    p.AjustaDataNascimento(nascimento);
    return true;
}

// With comProntuario the record number is required too. NovoExame uses that number as the DICOM
// patient identifier, so GravaNovoPaciente asks for it when DICOM is available, and the worklist
// path asks for it in every case.
bool CamposObrigatorios(const TDadosPaciente& d, bool comProntuario)
{
    if (comProntuario) {
        if (d.nome.isEmpty() || d.sexo.isEmpty() || d.prontuario.isEmpty()) {
            MostraMensagem(QStringLiteral("Os campos Nome, Sexo e Prontuário não podem ficar em branco"), kAtencao,
                           TIconeMensagem::Informacao);
            return false;
        }
    } else if (d.nome.isEmpty() || d.sexo.isEmpty()) {
        MostraMensagem(QStringLiteral("Os campos Nome e Sexo não podem ficar em branco"), kAtencao,
                       TIconeMensagem::Informacao);
        return false;
    }
    return true;
}

void ErroGravacaoPaciente(const std::exception& e)
{
    MostraMensagem(QStringLiteral("Erro ao salvar os dados do paciente:\n") + QString::fromStdString(e.what()),
                   QStringLiteral("Pressoria"), TIconeMensagem::Erro);
}

void MensagemDuplicado(const EPacienteExistente& e)
{
    MostraMensagem(QString::fromStdString(e.what()), QStringLiteral("Pressoria"), TIconeMensagem::Nenhum);
}

TModeloConsulta* Pacientes() { return pDataModule ? &pDataModule->pSQLClientDataSetPacientes : nullptr; }

// -1 is asked of the user, except at a remote point.
bool PerguntaTipo(int tipo) { return tipo == -1 && !PontoRemoto(); }

// At a remote point an exam left to choose, and MAPA, are MAPA TR.
int TipoNoPonto(int tipo)
{
    // At a remote point -1 and ExameMAPA both give ExameMAPATR, while ExameAFR stays ExameAFR.
    // Elsewhere the kind comes back unchanged, so -1 remains -1 and can still mean that the user
    // has to choose.
    return PontoRemoto() && (tipo == -1 || tipo == ExameMAPA) ? int(ExameMAPATR) : tipo;
}

// An order's exam kind, and what its exam needs from the settings.
void ConfereTipoDoPedido(int tipo)
{
    // Throws instead of showing a box, because the reason has to reach the caller of the order.
    // Without an exam controller there is no impediment to report and only the kind is checked;
    // CriaDoPedido finds the missing controller later.
    if (!TipoValido(tipo))
        throw std::runtime_error("O exame do pedido não foi criado.");
    const QString impedimento = pControladorExame ? pControladorExame->ImpedimentoNovoExame(tipo) : QString();
    if (!impedimento.isEmpty())
        throw std::runtime_error(impedimento.toStdString());
}

// Used once to check an order and once to store it, so the values checked are the values saved.
std::unique_ptr<TPaciente> PacienteDoPedido(const QString& nome, const QString& sexo, TDateTime nascimento,
                                            int prontuario)
{
    auto paciente = std::make_unique<TPaciente>();
    paciente->AjustaNome(nome.trimmed());
    paciente->AjustaSexo(sexo.left(1));
    paciente->AjustaDataNascimento(nascimento);
    paciente->AjustaProntuario(QString::number(prontuario));
    return paciente;
}
} // namespace

TControladorPacientesExames::TControladorPacientesExames()
{
    if (!pControladorPacientesExames)
        pControladorPacientesExames = this;
}

// Members are destroyed after this body runs, so the plain pointers to m_exame are cleared here
// while the exam still exists. A pointer to some other exam is left as it is.
TControladorPacientesExames::~TControladorPacientesExames()
{
    if (pControladorExame && pControladorExame->Exame == m_exame.get())
        pControladorExame->Exame = nullptr;
    if (pSolvira && pSolvira->PegaExameAtual() && pSolvira->PegaExameAtual() == m_exame.get())
        pSolvira->AjustaExameAtual(nullptr);
    if (pControladorPacientesExames == this)
        pControladorPacientesExames = nullptr;
}

// Takes ownership of an exam that serves only as a carrier of worklist data:
// GravaPacienteDaWorklist reads it and NovoExameDaWorklist releases it.
void TControladorPacientesExames::AjustaExamePreparado(std::unique_ptr<TExameMRPA> exame)
{
    m_examePreparado = std::move(exame);
}

// NovoExame takes its patient from the current row of this model, not from m_paciente. Callers
// must therefore position the row before they call it.
void TControladorPacientesExames::LocalizaPaciente(int id)
{
    TModeloConsulta* pacientes = Pacientes();
    if (pacientes && !pacientes->Vazio())
        pacientes->Localiza(QStringLiteral("ID"), id);
}

void TControladorPacientesExames::AjustaLegenda()
{
    if (pJanelaFluxo && m_paciente)
        pJanelaFluxo->AjustaLegendaJanela(QStringLiteral("Pressoria - ") + m_paciente->PegaNome());
}

// ------------------------------------------------------------------ patients

void TControladorPacientesExames::GravaNovoPaciente(bool novoExame)
{
    // Saves the form as a new patient and, with novoExame, goes straight on to an exam. Each
    // refusal returns early, before the state change and before NovoExame.
    TTelaPaciente* tela = TelaPaciente();
    if (!tela)
        return;
    const TDadosPaciente d = tela->PegaDadosPaciente();
    if (!CamposObrigatorios(d, DicomDisponivel()))
        return;
    auto paciente = std::make_unique<TPaciente>();
    if (!CopiaCadastro(d, *paciente))
        return;
    // From here until the save succeeds no patient is loaded. A duplicate or a database error thus
    // leaves m_paciente empty instead of keeping the previous patient.
    m_paciente.reset();
    try {
        paciente->Grava();
    } catch (const EPacienteExistente& e) {
        // Handlers are tried in order, so the duplicate has to be caught ahead of the general one
        // to get its own message.
        MensagemDuplicado(e);
        return;
    } catch (const std::exception& e) {
        ErroGravacaoPaciente(e);
        return;
    }
    m_paciente = std::move(paciente);
    Estado(estados::Cadastro);
    // Must come before NovoExame(-1), which reads the patient's ID from the current row.
    LocalizaPaciente(m_paciente->PegaID());
    if (novoExame)
        NovoExame(-1);
}

void TControladorPacientesExames::GravaPacienteDaWorklist(bool criaExame)
{
    TTelaPaciente* tela = TelaPaciente();
    if (!tela)
        return;
    const TDadosPaciente d = tela->PegaDadosPaciente();
    // The record number is required here whatever the DICOM setting says.
    if (!CamposObrigatorios(d, true))
        return;
    auto paciente = std::make_unique<TPaciente>();
    if (!CopiaCadastro(d, *paciente))
        return;
    m_paciente.reset();
    // Becomes true after either the plain insert or the confirmed update, the two outcomes that
    // let the method go on.
    bool gravado = false;
    try {
        paciente->Grava();
        gravado = true;
    } catch (const EPacienteExistente& e) {
        // The refused patient carries the registered one's identifier.
        const int r = MostraMensagem(QString::fromStdString(e.what()) +
                                         QStringLiteral("\nO paciente cadastrado terá seus dados atualizados.\n"
                                                        "Deseja continuar?"),
                                     kAtencaoExclamacao, TIconeMensagem::Pergunta, BotaoSim | BotaoNao);
        if (r == BotaoSim) {
            try {
                // The object already has the registered identifier. Moving its state from new to
                // stored and then to modified makes the next Grava update that row instead of
                // trying the insert again.
                paciente->AjustaEstado(TObjetoPersistente::Gravado);
                paciente->AjustaEstado(TObjetoPersistente::Modificado);
                paciente->Grava();
                gravado = true;
            } catch (const std::exception&) {
                MostraMensagem(QStringLiteral("Erro ao atualizar os dados do paciente."), kAtencaoExclamacao,
                               TIconeMensagem::Erro);
            }
        }
    } catch (const std::exception& e) {
        ErroGravacaoPaciente(e);
    }
    // A general error, a "No" to the question and a failed update all end here, with m_paciente
    // still empty.
    if (!gravado)
        return;
    m_paciente = std::move(paciente);
    Estado(estados::Cadastro);
    LocalizaPaciente(m_paciente->PegaID());
    // The values are gathered in w because NovoExameDaWorklist releases m_examePreparado. The
    // reference p is dead after that call and must not be used there.
    if (criaExame && m_examePreparado) {
        const TExameMRPA& p = *m_examePreparado;
        TDadosWorklist w;
        w.dcmPatientId = p.PegaDcmPatientId();
        w.accessionNumber = p.PegaDcmAccessionNumber();
        w.dcmPatientName = p.PegaDcmPatientName();
        w.studyInstanceUID = p.PegaDcmStudyInstanceUID();
        w.reqProcDesc = p.PegaDcmReqProcDesc();
        w.modality = p.PegaDcmModality();
        w.medicoSolicitante = p.PegaMedicoSolicitante();
        w.patientSize = p.PegaDcmPatientSize();
        w.patientWeight = p.PegaDcmPatientWeight();
        w.exameDicom = p.PegaDcmExameDicom();
        NovoExameDaWorklist(m_paciente->PegaID(), w);
    }
}

bool TControladorPacientesExames::ConferePedidoDoIntegrador(const QString& nome, const QString& sexo,
                                                             TDateTime nascimento, int prontuario, int tipoExame)
{
    // Runs the checks of an order without storing anything and throws on the first that fails. The
    // result is true when the kind is still to be chosen by the user, in which case the caller has
    // to check the chosen kind itself.
    if (!comandos::DataNascimentoAceita(nascimento))
        throw std::runtime_error("Data de nascimento inválida.");
    // A tab or a line end in a name would go on into the window's title,
    // the reports and the DICOM objects.
    const QString aparado = nome.trimmed();
    if (aparado.isEmpty())
        throw std::runtime_error("O campo \"Nome\" do paciente não pode ficar em branco.");
    // Trimming has already removed white space at both ends, so this loop finds what is left
    // inside. A tab between two names is refused, while a line end after the last one was trimmed
    // away and passes.
    for (const QChar c : aparado) {
        if (c.category() == QChar::Other_Control)
            throw std::runtime_error(
                QStringLiteral("O campo \"Nome\" do paciente contém um caractere de controle (código %1), que não "
                               "é aceito.")
                    .arg(c.unicode())
                    .toStdString());
    }
    // A temporary patient, built only so that its own value checks run; it is gone at the end of
    // the statement.
    PacienteDoPedido(nome, sexo, nascimento, prontuario)->ConfereValores();
    if (PerguntaTipo(tipoExame))
        return true;
    // Checks the kind the exam will really have: at a remote point an order with -1 is checked as
    // ExameMAPATR.
    ConfereTipoDoPedido(TipoNoPonto(tipoExame));
    return false;
}

bool TControladorPacientesExames::CriaPacienteExameDoIntegrador(const QString& nome, const QString& sexo,
                                                                 TDateTime nascimento, int prontuario,
                                                                 int idIntegrador, int tipoExame,
                                                                 const std::function<bool()>& aceito)
{
    // Comes before the state change, so when the user keeps the open exam its screen stays as it
    // is and the order alone fails.
    if (!LiberaExameAnterior())
        throw std::runtime_error("O exame aberto não foi fechado.");
    Estado(estados::PedidoIntegrador);
    try {
        return CriaDoPedido(nome, sexo, nascimento, prontuario, idIntegrador, tipoExame, aceito);
    } catch (...) {
        // A refused order leaves the window home, where the next is served.
        Estado(estados::Inicial);
        // Rethrown unchanged, so the caller still learns why the order was refused.
        throw;
    }
}

bool TControladorPacientesExames::CriaDoPedido(const QString& nome, const QString& sexo, TDateTime nascimento,
                                                int prontuario, int idIntegrador, int tipoExame,
                                                const std::function<bool()>& aceito)
{
    // An order passes the register's checks, and its kind is known and its
    // exam possible, before anything is stored: a refused order leaves
    // PACIENTES as it was, whatever box then shows why.
    const bool perguntado = ConferePedidoDoIntegrador(nome, sexo, nascimento, prontuario, tipoExame);
    // The kind is settled once, here. If an order brings -1 and the user picks ExameAFR, NovoExame
    // later receives ExameAFR and does not open the chooser a second time.
    const int tipo = TipoDoNovoExame(tipoExame);
    // The user closed the chooser: nothing is made, and that is no error.
    if (perguntado && tipo == -1) {
        // Returning false skips the handler in CriaPacienteExameDoIntegrador, so the window has to
        // be sent back to its initial state here.
        Estado(estados::Inicial);
        return false;
    }
    // A kind the order carried was checked above; the one the user chose is
    // checked now.
    if (perguntado)
        ConfereTipoDoPedido(tipo);
    std::unique_ptr<TPaciente> paciente = PacienteDoPedido(nome, sexo, nascimento, prontuario);
    m_paciente.reset();
    // Tells a patient stored by this order from one already registered; descarta deletes only the
    // former.
    bool novo = true;
    try {
        paciente->Grava();
    } catch (const EPacienteExistente&) {
        // A registered patient: the refused insert carries its identifier;
        // the exam is made for it, as it stands.
        if (paciente->PegaID() == 0)
            throw;
        // The identifier is copied out before the object holding it is replaced. The new object is
        // loaded from the register, so nothing of the order's name, sex or birth date overwrites
        // the registered data.
        const int id = paciente->PegaID();
        paciente = std::make_unique<TPaciente>();
        paciente->Recupera(id);
        novo = false;
    }
    m_paciente = std::move(paciente);
    // Closing and reopening the model brings in a patient just stored, or drops one just deleted.
    // The row has to be there before LocalizaPaciente can find it.
    const auto recarrega = [] {
        if (TModeloConsulta* pacientes = Pacientes()) {
            pacientes->Fecha();
            pacientes->Abre();
            if (pDataModule)
                pDataModule->pSQLClientDataSetPacientesAfterScroll();
        }
    };
    // When its exam does not stay, the patient this order stored goes too.
    const auto descarta = [&] {
        if (novo && m_paciente) {
            // The identifier is read before m_paciente is released; a bare object carrying only
            // that identifier then does the deletion.
            const int id = m_paciente->PegaID();
            m_paciente.reset();
            TPaciente feito;
            feito.AjustaID(id);
            feito.Apaga();
            recarrega();
        }
    };
    recarrega();
    LocalizaPaciente(m_paciente->PegaID());
    // NovoExame returns nothing, so success is judged from what it leaves behind: an exam that is
    // held here and is also the one open in the exam controller.
    NovoExame(tipo);
    if (!m_exame || !pControladorExame || pControladorExame->Exame != m_exame.get()) {
        descarta();
        throw std::runtime_error("O exame do pedido não foi criado.");
    }
    // Set before the status is sent below, so the exam already carries the order's identifier by
    // then.
    m_exame->AjustaIdIntegrador(idIntegrador);
    // An empty aceito counts as acceptance. On a refusal the exam goes first, since it points to
    // the patient that descarta deletes. LiberaExame is used rather than FechaExame, so the user
    // is not asked to confirm.
    if (aceito && !aceito()) {
        // Its client has gone: undone as a refused order is.
        LiberaExame();
        descarta();
        Estado(estados::Inicial);
        return false;
    }
    pControladorExame->EnviaStatusIntegrador(1);
    return true;
}

void TControladorPacientesExames::MostraPaciente(int idPaciente)
{
    // The patient is loaded even when there is no form to show it in, so m_paciente is set either
    // way.
    CarregaPaciente(idPaciente);
    TTelaPaciente* tela = TelaPaciente();
    if (!tela)
        return;
    TDadosPaciente d;
    d.nome = m_paciente->PegaNome();
    d.prontuario = m_paciente->PegaProntuario();
    d.rg = m_paciente->PegaRG();
    d.cpf = m_paciente->PegaCPF();
    d.endereco = m_paciente->PegaEndereco();
    d.cidade = m_paciente->PegaCidade();
    d.foneTrab = m_paciente->PegaFoneTrab();
    d.foneResi = m_paciente->PegaFoneResidencia();
    // Turns the stored initial back into the word the form uses.
    d.sexo = m_paciente->PegaSexo() == QLatin1String("M") ? QStringLiteral("Masculino") : QStringLiteral("Feminino");
    d.dataNascimento = datahora::FormataData(m_paciente->PegaDataNascimento());
    d.uf = m_paciente->PegaUF();
    d.cep = m_paciente->PegaCEP();
    tela->MostraDadosPaciente(d);
}

void TControladorPacientesExames::AtualizaPaciente(bool novoExame)
{
    TTelaPaciente* tela = TelaPaciente();
    if (!tela)
        return;
    const TDadosPaciente d = tela->PegaDadosPaciente();
    if (!CamposObrigatorios(d, false))
        return;
    if (!m_paciente)
        return;
    // Writes into the loaded object instead of replacing it, so an exam that points to this
    // patient keeps a valid pointer.
    if (!CopiaCadastro(d, *m_paciente))
        return;
    try {
        m_paciente->Grava();
    } catch (const EPacienteExistente& e) {
        MensagemDuplicado(e);
        return;
    } catch (const std::exception& e) {
        ErroGravacaoPaciente(e);
        return;
    }
    Estado(estados::Cadastro);
    LocalizaPaciente(m_paciente->PegaID());
    if (novoExame)
        NovoExame(-1);
}

bool TControladorPacientesExames::ExcluiPaciente(int idPaciente)
{
    if (MostraMensagem(QStringLiteral("Deseja excluir o paciente selecionado?\n"
                                      "Todos os exames deste paciente também serão excluídos."),
                       kAtencaoExclamacao, TIconeMensagem::Pergunta, BotaoSim | BotaoNao) != BotaoSim)
        return false;
    TCursorEspera espera;
    // The loaded patient is released before the deletion, whichever patient it is. The deletion
    // works on a separate object that has only the identifier set.
    m_paciente.reset();
    TPaciente paciente;
    paciente.AjustaID(idPaciente);
    paciente.Apaga();
    return true;
}

void TControladorPacientesExames::CarregaPaciente(int idPaciente)
{
    // The old patient is released first and the new one is kept only once Recupera has returned,
    // so a failed load leaves m_paciente empty, not half filled. An exam pointing to the old
    // object would be left with a dead pointer, which is why the methods that open exams close the
    // previous one beforehand.
    m_paciente.reset();
    auto paciente = std::make_unique<TPaciente>();
    paciente->Recupera(idPaciente);
    m_paciente = std::move(paciente);
}

// ------------------------------------------------------------------ exams

std::unique_ptr<TExame> TControladorPacientesExames::CriaExamePorTipo(int tipo) const
{
    // MAPA, MRPA, MAPA TR and MAPA TC share one class and are told apart by the kind set on it. An
    // unknown kind also lands in the default branch, so NovoExame tests TipoValido before calling.
    switch (tipo) {
    case ExameITB: return std::make_unique<TExameITB>();
    case ExameAFR: return std::make_unique<TExameAFR>();
    default: {
        auto e = std::make_unique<TExameMRPA>();
        e->AjustaTipoExame(tipo);
        return e;
    }
    }
}

// True means m_exame is empty and may be filled. False means the user kept the exam open, and the
// caller must stop before touching the patient or the exam.
bool TControladorPacientesExames::LiberaExameAnterior()
{
    if (!m_exame)
        return true;
    return FechaExame();
}

int TControladorPacientesExames::TipoDoNovoExame(int tipo)
{
    if (PerguntaTipo(tipo)) {
        // Leaves the window in the selection state; the caller has to move it on, also when the
        // chooser is closed.
        Estado(estados::SelecaoTipoExame);
        return EscolheTipoExame(ModoTodosExames);
    }
    return TipoNoPonto(tipo);
}

void TControladorPacientesExames::NovoExame(int tipo)
{
    // For an integrator order this passes at once, because the previous exam was closed before the
    // order was handled.
    if (!LiberaExameAnterior())
        return;
    tipo = TipoDoNovoExame(tipo);
    if (!TipoValido(tipo)) {
        Estado(estados::Inicial);
        return;
    }
    TModeloConsulta* pacientes = Pacientes();
    if (!pacientes)
        throw std::runtime_error("Nenhum paciente selecionado.");
    // Loads a fresh object from the current row, replacing the one a save may have just put in
    // m_paciente.
    CarregaPaciente(int(pacientes->Campo(QStringLiteral("ID")).ComoInteiro()));
    AjustaLegenda();

    std::unique_ptr<TExame> exame = CriaExamePorTipo(tipo);
    if (auto* mrpa = dynamic_cast<TExameMRPA*>(exame.get()); mrpa && DicomDisponivel()) {
        mrpa->AjustaDcmExameDicom(1);
        // Eight digits, an underscore and six digits make 15 characters, which fits the 16 that
        // DICOM allows for an accession number. The resolution is one second.
        mrpa->AjustaDcmAccessionNumber(
            datahora::ParaQDateTime(datahora::Agora()).toString(QStringLiteral("yyyyMMdd_HHmmss")));
        mrpa->AjustaDcmPatientName(NomeDicomDoCadastro(m_paciente->PegaNome()));
        mrpa->AjustaDcmPatientId(m_paciente->PegaProntuario());
        // A fixed text, not a real UID. Exams made this way share it, so it cannot identify one of
        // them.
        mrpa->AjustaDcmStudyInstanceUID(QStringLiteral("Exame sem worklist"));
        // A Code String: stored as it goes out, in upper case.
        mrpa->AjustaDcmModality(MaiusculasAZ(pSolvira->PegaConfiguracao()->PegaModalityDicom().trimmed()));
    }
    exame->AjustaPaciente(m_paciente.get());
    exame->AjustaIdPaciente(m_paciente->PegaID());
    // Ownership moves here before the exam controller gets its plain pointer, so the exam outlives
    // this method.
    m_exame = std::move(exame);
    if (!pControladorExame || !pControladorExame->IniciaNovoExame(m_exame.get())) {
        // Refused (no protocol for its family): nothing is left open.
        m_exame.reset();
        Estado(estados::Inicial);
    }
}

void TControladorPacientesExames::NovoExameDaWorklist(int idPaciente, const TDadosWorklist& dados)
{
    // Unlike NovoExame, this takes the patient by identifier and never asks for a kind: it is
    // MAPA, or MAPA TR at a remote point.
    if (!LiberaExameAnterior())
        return;
    CarregaPaciente(idPaciente);
    AjustaLegenda();
    auto exame = std::make_unique<TExameMRPA>();
    exame->AjustaTipoExame(PontoRemoto() ? ExameMAPATR : ExameMAPA);
    exame->AjustaPaciente(m_paciente.get());
    exame->AjustaIdPaciente(m_paciente->PegaID());
    // Both start from the new exam's own values, which therefore stand wherever the conversion
    // sets nothing. The worklist's original size and weight are stored separately below.
    float peso = exame->PegaPeso(), altura = exame->PegaAltura();
    ConvertePesoAlturaWorklist(dados.patientWeight, peso, dados.patientSize, altura);
    exame->AjustaDcmPatientId(dados.dcmPatientId);
    exame->AjustaDcmPatientName(dados.dcmPatientName);
    exame->AjustaDcmAccessionNumber(dados.accessionNumber);
    exame->AjustaDcmStudyInstanceUID(dados.studyInstanceUID);
    exame->AjustaDcmModality(dados.modality);
    exame->AjustaDcmReqProcDesc(dados.reqProcDesc);
    exame->AjustaMedicoSolicitante(dados.medicoSolicitante);
    exame->AjustaDcmPatientSize(dados.patientSize);
    exame->AjustaDcmPatientWeight(dados.patientWeight);
    exame->AjustaAltura(altura);
    exame->AjustaPeso(peso);
    exame->AjustaDcmExameDicom(dados.exameDicom);
    // The carrier of the worklist data is released only now; when the previous exam is not closed,
    // the early return keeps it for another attempt.
    m_examePreparado.reset();
    m_exame = std::move(exame);
    if (!pControladorExame || !pControladorExame->IniciaNovoExame(m_exame.get())) {
        m_exame.reset();
        Estado(estados::Inicial);
    }
}

void TControladorPacientesExames::AbreCarregado(std::unique_ptr<TExame> exame)
{
    // Expects m_paciente to be loaded already. For an exam found by table this is the first time
    // it receives its patient, because there the exam is read before the patient.
    exame->AjustaPaciente(m_paciente.get());
    m_exame = std::move(exame);
    AjustaLegenda();
    if (pControladorExame)
        pControladorExame->AbreExame(m_exame.get());
}

void TControladorPacientesExames::AbreExameSelecionado()
{
    if (!LiberaExameAnterior() || !pDataModule)
        return;
    TCursorEspera espera;
    const TModeloConsulta& exames = pDataModule->pSQLClientDataSetExames;
    // The patient is loaded first because the exam is given its pointer before Recupera runs.
    CarregaPaciente(int(pDataModule->pSQLClientDataSetPacientes.Campo(QStringLiteral("ID")).ComoInteiro()));
    AjustaLegenda();
    // The row's TIPOEXAME selects the class, and with it the exam's own way of loading.
    std::unique_ptr<TExame> exame = CriaExamePorTipo(int(exames.Campo(QStringLiteral("TIPOEXAME")).ComoInteiro()));
    exame->AjustaPaciente(m_paciente.get());
    exame->Recupera(int(exames.Campo(QStringLiteral("ID")).ComoInteiro()));
    AbreCarregado(std::move(exame));
}

void TControladorPacientesExames::AbreExameEmAndamento()
{
    if (!LiberaExameAnterior() || !pDataModule)
        return;
    TCursorEspera espera;
    const TModeloConsulta& andamento = pDataModule->pSQLClientDataSetAndamento;
    // The row names its own patient, so the current row of the patients' model plays no part here.
    CarregaPaciente(int(andamento.Campo(QStringLiteral("IDPACIENTE")).ComoInteiro()));
    AjustaLegenda();
    auto exame = std::make_unique<TExameMRPA>();
    exame->AjustaPaciente(m_paciente.get());
    exame->Recupera(int(andamento.Campo(QStringLiteral("ID")).ComoInteiro()));
    AbreCarregado(std::move(exame));
}

int TControladorPacientesExames::ProcuraTabelaExame(int idPaciente, int idExame, bool comPaciente) const
{
    // The position in this list is the result: 1, 2 or 3, with 0 for not found. AbrePorTabela maps
    // those numbers to classes, so the order here, the loop's limit and its switch must change
    // together.
    static const char* const kTabelas[] = {"EXAMES", "EXAMESAFR", "EXAMESITB"};
    TModeloConsulta& q = pDataModule->pSQLSelecionaExame;
    for (int i = 0; i < 3; ++i) {
        // Fixed statements: only the table name, from the list above, varies.
        const QString tabela = QLatin1String(kTabelas[i]);
        q.Fecha();
        q.AjustaSql(comPaciente ? QStringLiteral("SELECT * FROM %1 WHERE IDPACIENTE = :IDPACIENTE AND ID=:IDEXAME")
                                      .arg(tabela)
                                : QStringLiteral("SELECT * FROM %1 WHERE ID=:IDEXAME").arg(tabela));
        // The statement without the patient has no such parameter, so it is set only when the
        // patient takes part in the search.
        if (comPaciente)
            q.Param(QStringLiteral("IDPACIENTE")).AjustaInteiro(idPaciente);
        q.Param(QStringLiteral("IDEXAME")).AjustaInteiro(idExame);
        q.Abre();
        const bool achou = !q.Vazio();
        // Closed before the result is returned, so the shared query is never left open. The first
        // table with a match wins: an ID present in both EXAMES and EXAMESITB gives 1 when the
        // patient is not part of the search.
        q.Fecha();
        if (achou)
            return i + 1;
    }
    return 0;
}

bool TControladorPacientesExames::AbrePorTabela(int idPaciente, int idExame, bool comPaciente)
{
    if (!LiberaExameAnterior() || !pDataModule)
        return false;
    std::unique_ptr<TExame> exame;
    {
        // The inner block ends the wait cursor before the message below is shown.
        TCursorEspera espera;
        switch (ProcuraTabelaExame(idPaciente, idExame, comPaciente)) {
        case 1: exame = std::make_unique<TExameMRPA>(); break;
        case 2: exame = std::make_unique<TExameAFR>(); break;
        case 3: exame = std::make_unique<TExameITB>(); break;
        default: break;
        }
        if (exame) {
            // The exam is read first because its row says who the patient is; a search by exam
            // alone has no patient identifier to offer.
            exame->Recupera(idExame);
            CarregaPaciente(exame->PegaIdPaciente());
            AbreCarregado(std::move(exame));
            return true;
        }
    }
    MostraMensagem(QStringLiteral("Exame não encontrado na base de dados!"), kAtencaoExclamacao,
                   TIconeMensagem::Exclamacao);
    return false;
}

bool TControladorPacientesExames::AbreExameDoPaciente(int idPaciente, int idExame)
{
    return AbrePorTabela(idPaciente, idExame, true);
}

// The 0 is a filler: with comPaciente false the patient identifier is not used.
bool TControladorPacientesExames::AbreExamePorId(int idExame) { return AbrePorTabela(0, idExame, false); }

bool TControladorPacientesExames::ExcluiExameSelecionado()
{
    if (MostraMensagem(QStringLiteral("Deseja excluir o exame selecionado?"), kAtencaoExclamacao,
                       TIconeMensagem::Pergunta, BotaoSim | BotaoNao) != BotaoSim)
        return false;
    // The open exam may be the very one to be deleted, so it is closed first; if the user keeps
    // it, nothing is deleted.
    if (!LiberaExameAnterior() || !pDataModule)
        return false;
    TCursorEspera espera;
    const TModeloConsulta& exames = pDataModule->pSQLClientDataSetExames;
    // The class has to match the stored kind for Apaga to act on the right sort of exam. Only the
    // identifier is set; the exam is not loaded.
    std::unique_ptr<TExame> exame = CriaExamePorTipo(int(exames.Campo(QStringLiteral("TIPOEXAME")).ComoInteiro()));
    exame->AjustaID(int(exames.Campo(QStringLiteral("ID")).ComoInteiro()));
    exame->Apaga();
    // Called by hand because the patient row has not moved, though its exams have changed.
    pDataModule->pSQLClientDataSetPacientesAfterScroll();
    return true;
}

bool TControladorPacientesExames::FechaExame()
{
    // The user is asked only while Solvira reports a kind of exam in progress; otherwise the exam
    // is released without a question.
    const bool aberto = pSolvira && pSolvira->PegaTipoExameAtual() != ExameNenhum;
    if (aberto && pControladorExame && !pControladorExame->ConfirmaFechamentoExame())
        return false;
    LiberaExame();
    Estado(estados::Inicial);
    return true;
}

void TControladorPacientesExames::LiberaExame()
{
    // Asks nothing and leaves the window's state to the caller, so it also serves to undo an
    // order. The patient stays loaded.
    if (!m_exame)
        return;
    // The summary timer is stopped before the exam goes, so it does not fire on an exam that no
    // longer exists.
    if (pJanelaFluxo)
        pJanelaFluxo->AjustaTimerPopupResumo(false);
    // The other holders are detached before the exam is destroyed, and only if they point to this
    // one.
    if (pControladorExame && pControladorExame->Exame == m_exame.get()) {
        pControladorExame->Exame = nullptr;
        pControladorExame->MedidaAtual = nullptr;
        pControladorExame->Graficos.AjustaExame(nullptr);
    }
    if (pSolvira && pSolvira->PegaExameAtual() == m_exame.get())
        pSolvira->AjustaExameAtual(nullptr);
    m_exame.reset();
}

// ------------------------------------------------------------------ look-ups

int TControladorPacientesExames::PegaIdPacientePorNomeNascimento(const QString& nome, TDateTime nascimento)
{
    // Returns 0 when nobody matches and the first row's ID otherwise. The name is compared as
    // passed, while the register stores it trimmed, and the birth date is compared without its
    // time of day.
    db::TConsulta q(pDataModule->pSQLConnection,
                    QStringLiteral("SELECT ID FROM PACIENTES WHERE (NOME = :NOME AND DATANASCIMENTO = :NASCIMENTO)"));
    q.Param(QStringLiteral("NOME")).AjustaTexto(nome);
    q.Param(QStringLiteral("NASCIMENTO")).AjustaDataHora(datahora::Data(nascimento));
    q.Abre();
    return q.Vazia() ? 0 : int(q.Campo(QStringLiteral("ID")).ComoInteiro());
}

int TControladorPacientesExames::PegaIdExamePorStudyUID(const QString& studyInstanceUID)
{
    // Searches EXAMES alone and returns 0 when no row has this UID.
    db::TConsulta q(pDataModule->pSQLConnection,
                    QStringLiteral("SELECT * FROM EXAMES WHERE (DCM_STUDYINSTANCEUID = :STUDY)"));
    q.Param(QStringLiteral("STUDY")).AjustaTexto(studyInstanceUID);
    q.Abre();
    return q.Vazia() ? 0 : int(q.Campo(QStringLiteral("ID")).ComoInteiro());
}

bool TControladorPacientesExames::EnviaExameDicom(int idExame)
{
    // Objects of their own: the controller's patient and exam stay as they are.
    auto paciente = std::make_unique<TPaciente>();
    auto exame = std::make_unique<TExameMRPA>();
    // The exam gets its pointer while the patient is still empty; the patient is filled once the
    // exam's row has told whose it is.
    exame->AjustaPaciente(paciente.get());
    bool enviado = false;
    try {
        exame->Recupera(idExame);
        // A missing row loads nothing: no exam is without its patient.
        if (exame->PegaIdPaciente() == 0)
            throw std::runtime_error("O exame não foi encontrado na base de dados.");
        paciente->Recupera(exame->PegaIdPaciente());
        if (pControladorExame)
            pControladorExame->EnviaExameDicom(exame.get());
        // The outcome is read from the exam's status after the call, with 2 counting as sent.
        enviado = exame->PegaDcmStatusExame() == 2;
    } catch (...) {
        if (pSolvira) {
            // Both ways out clear Solvira's current exam, so it cannot go on pointing to the local
            // one that is about to be destroyed.
            pSolvira->AjustaExameAtual(nullptr);
            pSolvira->AjustaTipoExameAtual(-1);
        }
        throw;
    }
    if (pJanelaFluxo)
        pJanelaFluxo->ProcessaEventos();
    // The exam goes before the patient it points to.
    exame.reset();
    paciente.reset();
    if (pSolvira) {
        pSolvira->AjustaExameAtual(nullptr);
        pSolvira->AjustaTipoExameAtual(-1);
    }
    return enviado;
}
