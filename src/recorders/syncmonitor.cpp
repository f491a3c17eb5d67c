/*
 * Takes a home recorder through one operation, each signal from pMonitor starting the next step.
 * IniciaComunicacao connects; a connected recorder has its serial number read, and a valid number
 * lets the operation chosen in AjustaOperacao run. A start goes on through the reset result to
 * initialisation and status 20. A download takes the ids from the recorder, collects its readings
 * in m_medidas and, after two short timers, imports them into m_destino. The outcome flags are
 * shared by the handlers: once m_falhou is set, later steps stop. AjustaOperacao and AjustaDestino
 * must come before IniciaComunicacao.
 */
#include "recorders/syncmonitor.h"

#include "recorders/destinogravador.h"
#include "recorders/importacaogravador.h"
#include "recorders/microlife3ac1pc.h"
#include "recorders/microlife3ac1pctransporte.h"
#include "settings/controladorconfiguracao.h"
#include "store/datamodule.h"
#include "store/solvira.h"

#include <QTimer>
#include <cmath>
#include <stdexcept>

using namespace microlife;

namespace {
const QString kTextoOk = QStringLiteral("&Ok");
const QString kIniciando = QStringLiteral("Iniciando a comunicação...");
// A start whose read-back differs is tried again this many times.
constexpr int kReiniciosExame = 2;

TTextosImportacao TextosImportacao()
{
    TTextosImportacao t;
    t.perguntaNaoEncontrado = QStringLiteral(
        "Paciente ou exame não encontrado.\nDeseja importar as medidas para um outro Paciente ou Exame?");
    t.tituloNaoEncontrado = QStringLiteral("Pressoria");
    t.fimNaoEncontrado = QStringLiteral("Paciente ou exame não encontrado.");
    t.tituloSubstituir = QStringLiteral("Atenção");
    t.fimCancelada = QStringLiteral("A importação foi cancelada.");
    return t;
}

// The stored exam's start date (the exam the import opened).
TDateTime DataDoExame(int idExame)
{
    // Thrown inside ImportaMedidas, whose catch turns this message into the dialog's final text.
    if (!pDataModule)
        throw std::runtime_error("Não há conexão com a base de dados.");
    db::TConsulta q(pDataModule->pSQLConnection, QStringLiteral("SELECT DATAEXAME FROM EXAMES WHERE ID=:ID"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(idExame);
    q.Abre();
    // With no such exam the date is 0, so readings taken on real days match no first day and none
    // becomes an office reading.
    return q.Eof() ? 0 : q.Campo(QStringLiteral("DATAEXAME")).ComoDataHora();
}

// Drops the time of day so that two moments compare by date: 45000.25 and 45000.90 both give
// 45000.
long long Dia(TDateTime v) { return std::llround(std::floor(v)); }
} // namespace

TSyncMonitor::TSyncMonitor(QObject* dono, std::unique_ptr<TTransporteMicrolife> transporte)
    : QObject(dono),
      pMonitor(new TMICROLIFE3AC1PC(this, std::move(transporte))),
      m_timerTerminaProcesso(new QTimer(this)),
      m_timerImporta(new QTimer(this))
{
    m_timerTerminaProcesso->setSingleShot(true);
    connect(m_timerTerminaProcesso, &QTimer::timeout, this, &TSyncMonitor::timerterminaprocessoTimer);
    m_timerImporta->setSingleShot(true);
    connect(m_timerImporta, &QTimer::timeout, this, [this] { ImportaMedidas(); });

    connect(pMonitor, &TMICROLIFE3AC1PC::MonitorConectadoUSB, this, &TSyncMonitor::pMonitorMonitorConectadoUSB);
    connect(pMonitor, &TMICROLIFE3AC1PC::NumeroSerieValido, this, &TSyncMonitor::pMonitorNumeroSerieValido);
    connect(pMonitor, &TMICROLIFE3AC1PC::MonitorID, this, &TSyncMonitor::pMonitorMonitorID);
    connect(pMonitor, &TMICROLIFE3AC1PC::NovaMedida, this, &TSyncMonitor::pMonitorNovaMedida);
    connect(pMonitor, &TMICROLIFE3AC1PC::StatusResetMonitor, this, &TSyncMonitor::pMonitorStatusResetMonitor);
    connect(pMonitor, &TMICROLIFE3AC1PC::StatusComunicacao, this, &TSyncMonitor::pMonitorStatusComunicacao);
    connect(pMonitor, &TMICROLIFE3AC1PC::MedidasForaDaLeitura, this, [this] {
        Falha(QStringLiteral("Não foi possível ler todas as medidas.\nSaia do exame sem salvar e repita a operação."));
    });
    connect(pMonitor, &TMICROLIFE3AC1PC::MonitorDesconectadoRepentinamente, this, [this] {
        if (!m_recebendo)
            Falha(QStringLiteral("O gravador foi desconectado repentinamente.\nA comunicação foi encerrada. Repita o "
                                 "procedimento."));
    });
    connect(pMonitor, &TMICROLIFE3AC1PC::MonitorNaoPossuiMedidas, this,
            [this] { Falha(QStringLiteral("Não existem medidas a ser importadas.")); });
    connect(pMonitor, &TMICROLIFE3AC1PC::MonitorEstaSendoUsado, this, [this] {
        Falha(QStringLiteral("O gravador está sendo usado por outro processo ou pode ter perdido a conexão.\nPor favor "
                             "verifique."));
    });
    // With false, Encerra leaves the button alone, so it keeps the "&Cancelar" that
    // IniciaComunicacao gave it.
    connect(pMonitor, &TMICROLIFE3AC1PC::DriverMonitorNaoInstalado, this, [this] {
        Falha(QStringLiteral("O driver do gravador não instalado ou não foi configurado."), false);
    });
}

TSyncMonitor::~TSyncMonitor() = default;

// Must run before IniciaComunicacao, which reads the operation. For a start the ids are what gets
// written to the recorder; for a download pMonitorMonitorID replaces them with those the recorder
// holds.
void TSyncMonitor::AjustaOperacao(int idPaciente, int idExame, int operacao)
{
    m_idPaciente = idPaciente;
    m_idExame = idExame;
    m_operacao = operacao;
    if (pSolvira)
        pSolvira->AjustaTipoExameAtual(1);
}

// The handlers are called from Qt signals, which an exception must not cross. Only std::exception
// is turned into an ending, through Falha, so its rules on success and a running import hold here
// too.
template <class F>
void TSyncMonitor::Protegido(F&& passo)
{
    try {
        passo();
    } catch (const std::exception& e) {
        Falha(QString::fromUtf8(e.what()));
    }
}

// Unconditional, unlike Falha: ImportaMedidas ends through here for both its good and its bad
// results. The button is enabled again because the import disables it.
void TSyncMonitor::Encerra(const QString& informacao, bool botaoOk)
{
    m_tela.concluido = true;
    m_tela.statusVisivel = false;
    m_tela.informacao = informacao;
    if (botaoOk) {
        m_tela.textoBotao = kTextoOk;
        m_tela.botaoHabilitado = true;
    }
    Avisa();
}

void TSyncMonitor::Falha(const QString& informacao, bool botaoOk)
{
    if (m_operacaoConcluida || m_importando)
        return;
    // Set before the ending is shown, so signals that still arrive find the flag and neither
    // change the texts nor send another command.
    m_falhou = true;
    m_timerTerminaProcesso->stop();
    m_timerImporta->stop();
    Encerra(informacao, botaoOk);
}

void TSyncMonitor::IniciaComunicacao()
{
    // The flags are cleared before anything else because Falha returns early while
    // m_operacaoConcluida is still true from an earlier run, and the id check below would then end
    // without a word.
    m_fechavel = false;
    m_operacaoConcluida = false;
    m_recebendo = false;
    m_importando = false;
    m_falhou = false;
    m_reinicios = 0;
    m_tela.textoBotao = QStringLiteral("&Cancelar");
    m_tela.botaoHabilitado = true;
    m_tela.status = kIniciando;
    m_tela.statusVisivel = true;
    Avisa();
    // Ids the recorder cannot hold are refused before anything is written.
    if (m_operacao == OperacaoIniciarExame && !IdentificacaoCabe(m_idPaciente, m_idExame)) {
        Falha(QStringLiteral("O número do paciente ou do exame é grande demais para este gravador."));
        return;
    }
    pMonitor->Conectar();
}

// Shared by the user's chosen operation and the internal steps: 444 runs first on every
// connection, 111 follows 222, and 555 follows an accepted 333. An unknown code, such as the
// initial 0, does nothing.
void TSyncMonitor::ExecutaOperacao(int codigo)
{
    switch (codigo) {
    case OperacaoLerMedidas: pMonitor->LerMedidasExame(); break;
    case OperacaoLerIdentificacao:
        m_tela.status = QStringLiteral("Lendo identificação...");
        m_tela.statusVisivel = true;
        Avisa();
        pMonitor->LerIdentificacaoPacienteExame();
        break;
    case OperacaoIniciarExame: {
        m_tela.status = QStringLiteral("Iniciando um novo exame...");
        m_tela.statusVisivel = true;
        Avisa();
        // Without a configuration the answer is false, so the recorder's data is kept.
        const bool apagar = pControladorConfiguracao && pControladorConfiguracao->PegaApagarDadosMonitorMRPA();
        pMonitor->IniciarNovoExame(m_idPaciente, m_idExame, apagar ? kParametroApagar : kParametroManter);
        break;
    }
    case OperacaoLerBloco: pMonitor->LerNroSerieMonitor(); break;
    case OperacaoInicializar: pMonitor->InicializarMonitor(); break;
    default: break;
    }
}

void TSyncMonitor::pMonitorMonitorConectadoUSB(bool value)
{
    if (m_falhou)
        return;
    if (!value) {
        // Blinks with the connect poll until the recorder is plugged in.
        m_tela.status = QStringLiteral("Aguardando o gravador ser conectado...");
        m_tela.statusVisivel = !m_tela.statusVisivel;
        m_tela.informacao = QStringLiteral("Conecte o gravador ao seu computador agora.");
        Avisa();
        return;
    }
    m_tela.conectado = true;
    m_tela.status = kIniciando;
    m_tela.statusVisivel = true;
    m_tela.informacao = QStringLiteral("Não remova o cabo do gravador.");
    Avisa();
    // The chosen operation does not run yet: it waits for pMonitorNumeroSerieValido to confirm the
    // number read here.
    Protegido([this] { ExecutaOperacao(OperacaoLerBloco); });
}

void TSyncMonitor::pMonitorNumeroSerieValido(bool value)
{
    if (!value || m_falhou)
        return;
    m_tela.tarefas = true;
    Avisa();
    Protegido([this] { ExecutaOperacao(m_operacao); });
}

void TSyncMonitor::pMonitorMonitorID(int idPaciente, int idExame)
{
    // From here on the recorder's own ids count, since the import looks for the exam they name.
    // They are stored before the readings are requested.
    m_idPaciente = idPaciente;
    m_idExame = idExame;
    Protegido([this] { ExecutaOperacao(OperacaoLerMedidas); });
}

void TSyncMonitor::pMonitorNovaMedida(int numero, TDateTime dataHora, int pulso, int pad, int pas, int map, int pp,
                                      bool mam, bool arritmia, int total)
{
    // Numbers run from 1 to total, so the index numero - 1 stays between 0 and total - 1, and
    // kMaximoMedidas bounds the memory taken.
    if (m_falhou || total <= 0 || total > kMaximoMedidas || numero < 1 || numero > total)
        return;
    // Number 1 begins a fresh table, dropping what an earlier pass left. With a total of 12 the
    // table gets 12 slots and reading 12 goes to index 11.
    if (numero == 1 || m_medidas.empty()) {
        m_numeroMedidas = total;
        m_medidas.assign(size_t(total), TMedidaLida{});
        m_recebendo = true;
    }
    m_tela.status = QStringLiteral("Lendo medida n.º %1 de %2...").arg(numero).arg(total);
    m_tela.statusVisivel = true;
    // The signal brings pulse, pad, pas, while the struct is filled as pas, pad, pulse; the braces
    // go by position, so swapping two of them would compile and mix the pressures.
    m_medidas[size_t(numero - 1)] = TMedidaLida{dataHora, pas, pad, pulso, map, pp, mam, arritmia};
    Avisa();
    // Starting a running QTimer restarts it, so a last reading that comes twice still leads to a
    // single import.
    if (numero == total)
        m_timerTerminaProcesso->start(m_tempos.terminaProcessoMs);
}

// Second half of the wait, 500 + 50 ms by default. In either half Falha or FormCloseQuery can
// still stop the import.
void TSyncMonitor::timerterminaprocessoTimer()
{
    m_timerTerminaProcesso->stop();
    m_timerImporta->start(m_tempos.antesImportarMs);
}

void TSyncMonitor::ImportaMedidas()
{
    if (m_fechavel || m_falhou)
        return; // cancelled, or the link failed before the import
    // Set before the import step, which may ask the user questions: a signal that reaches Falha
    // meanwhile must not end the dialog. The button is disabled for the same span.
    m_importando = true;
    m_tela.botaoHabilitado = false;
    m_tela.status = QStringLiteral("Selecionando o paciente...");
    m_tela.statusVisivel = true;
    Avisa();
    QString texto;
    try {
        if (!m_destino)
            throw std::logic_error("leitura sem destino");
        TImportacaoGravador importacao(m_destino, TextosImportacao());
        // Anything but Pronto means no exam is open to receive readings. The step supplies the
        // closing text and m_operacaoConcluida stays false.
        if (importacao.PreparaExame(m_idPaciente, m_idExame) != TImportacaoGravador::Pronto) {
            texto = importacao.TextoFinal();
        } else {
            // The user may have picked another patient or exam, so the ids are read back before
            // DataDoExame uses them.
            m_idPaciente = importacao.PegaIdPaciente();
            m_idExame = importacao.PegaIdExame();
            // First-day readings become office readings when the settings ask.
            const bool marcar = pControladorConfiguracao && pControladorConfiguracao->PegaMarcarMedidasDefaultMRPA();
            // The day comes from the exam actually opened. If it started at 45000.35, a reading at
            // 45000.90 counts as an office one and a reading at 45001.30 does not. The -1 is never
            // compared, because marcar is tested first.
            const long long primeiroDia = marcar ? Dia(DataDoExame(m_idExame)) : -1;
            for (const TMedidaLida& m : m_medidas) {
                const bool consultorio = marcar && Dia(m.dataHora) == primeiroDia;
                importacao.AdicionaMedida(m.dataHora, m.pas, m.pad, m.fc, m.map, m.pp, QString(), QStringLiteral("M"),
                                          QByteArray(), m.mam, consultorio, m.arritmia);
            }
            m_destino->AjustaGravador(QStringLiteral("2"));
            m_destino->TerminouLeituraGravador();
            m_medidas.clear();
            m_recebendo = false;
            // Reached only when every call above returned. An exception leaves it false and keeps
            // m_medidas.
            m_operacaoConcluida = true;
            texto = QStringLiteral("A leitura das medidas foi realizada com sucesso.");
        }
    } catch (const std::exception& e) {
        texto = QString::fromUtf8(e.what());
    }
    m_importando = false;
    Encerra(texto);
}

void TSyncMonitor::pMonitorStatusResetMonitor(bool value)
{
    if (m_falhou)
        return;
    if (value) {
        m_tela.status = QStringLiteral("Ajustando data/hora gravador de MRPA...");
        m_tela.statusVisivel = true;
        Avisa();
        Protegido([this] { ExecutaOperacao(OperacaoInicializar); });
        return;
    }
    // With a limit of 2, the first and second refusals each start the exam again and the third
    // ends it, which makes three attempts in all.
    if (m_reinicios >= kReiniciosExame) {
        Falha(QStringLiteral("Erro - O exame não foi iniciado."));
        return;
    }
    ++m_reinicios;
    m_tela.status = QStringLiteral("Erro - O exame não foi iniciado.");
    m_tela.statusVisivel = true;
    m_tela.informacao = QStringLiteral("O exame será iniciado novamente. Não desconecte o gravador.");
    Avisa();
    // Retries pass kParametroManter whatever the settings say.
    Protegido([this] { pMonitor->IniciarNovoExame(m_idPaciente, m_idExame, kParametroManter); });
}

void TSyncMonitor::pMonitorStatusComunicacao(int erro)
{
    switch (erro) {
    case -3:
        // Must precede Fechar: the window's attempt to close asks FormCloseQuery, which refuses
        // while this is false.
        m_fechavel = true;
        emit Fechar();
        break;
    case 20:
        if (m_falhou)
            break;
        // Set before the ending so that a later Falha, for instance from a disconnect, cannot
        // replace the success.
        m_operacaoConcluida = true;
        Encerra(QStringLiteral("O exame foi iniciado com sucesso."));
        break;
    case 5: Falha(QStringLiteral("O gravador não responde. Erro de comunicação. Tente novamente.")); break;
    default: break;
    }
}

void TSyncMonitor::pBotaoCancelarClick()
{
    m_fechavel = true;
    emit Fechar();
}

bool TSyncMonitor::FormCloseQuery()
{
    if (!m_fechavel)
        return false;
    m_timerTerminaProcesso->stop();
    m_timerImporta->stop();
    // Cut before cancelling, so that a status or reading raised by CancelarConexao cannot ask for
    // another close or start the import timer again.
    disconnect(pMonitor, &TMICROLIFE3AC1PC::StatusComunicacao, this, nullptr);
    disconnect(pMonitor, &TMICROLIFE3AC1PC::NovaMedida, this, nullptr);
    pMonitor->CancelarConexao();
    return true;
}
