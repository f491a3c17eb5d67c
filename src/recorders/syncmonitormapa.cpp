/*
 * Runs the dialog of the RIVO-04/05 and ZozaDO-05 recorders as a chain of events: each request to
 * pMonitor returns as a signal, and that signal's handler updates m_tela, emits Mudou and, often
 * after a short pause, sends the next request. After the serial number the chain splits by m_modo,
 * either into reading the stored measurements into an exam or into programming a new one. The
 * steps run inside Protegido, where the first exception sets m_falhou and stops the steps after
 * it. Endings go through Encerra, which makes the dialog closable. AjustaOperacao and
 * AjustaDestino have to come before FormShow, whose timer starts the chain.
 */
#include "recorders/syncmonitormapa.h"

#include "recorders/abpm04.h"
#include "recorders/destinogravador.h"
#include "recorders/dialogosgravador.h"
#include "store/configuracao.h"
#include "store/solvira.h"

#include <QTimer>
#include <stdexcept>

namespace {
// In a Qt button text "&" marks the Alt shortcut letter. Error endings use the plain kTextoFechar;
// a recorder without measurements or a cancelled exam choice uses the one with the shortcut.
const QString kTextoOk = QStringLiteral("&OK");
const QString kTextoFecharAtalho = QStringLiteral("&Fechar");
const QString kTextoFechar = QStringLiteral("Fechar");
} // namespace

TSyncMonitorMapa::TSyncMonitorMapa(QObject* dono) : QObject(dono), pMonitor(new TABPM04(this)), m_start(new QTimer(this))
{
    m_start->setSingleShot(true);
    connect(m_start, &QTimer::timeout, this, &TSyncMonitorMapa::StartTimer);

    // From here to the LEV signals is the opening and reading path; the EV signals further down
    // belong to the start of an exam. The handlers don't check m_modo, so the path followed
    // depends only on which request was sent.
    connect(pMonitor, &TABPM04::OEV0_MonitorNaoResponde, this, &TSyncMonitorMapa::pMonitorOEV0_MonitorNaoResponde);
    connect(pMonitor, &TABPM04::OEV2_NumeroSerieMonitor, this, &TSyncMonitorMapa::pMonitorOEV2_NumeroSerieMonitor);
    connect(pMonitor, &TABPM04::LEV1_IdentidadeExame, this, &TSyncMonitorMapa::pMonitorLEV1_IdentidadeExame);
    connect(pMonitor, &TABPM04::LEV2_ProntoPraLerMedidas, this, &TSyncMonitorMapa::pMonitorLEV2_ProntoPraLerMedidas);
    connect(pMonitor, &TABPM04::LEV3_TemMedidasPronta, this, &TSyncMonitorMapa::pMonitorLEV3_TemMedidasPronta);
    connect(pMonitor, &TABPM04::LEV4_NovaMedida, this, &TSyncMonitorMapa::pMonitorLEV4_NovaMedida);
    connect(pMonitor, &TABPM04::LEV5_TerminouTratarMedidas, this,
            &TSyncMonitorMapa::pMonitorLEV5_TerminouTratarMedidas);
    connect(pMonitor, &TABPM04::EV1_DataAtualizada, this, &TSyncMonitorMapa::pMonitorEV1_DataAtualizada);
    connect(pMonitor, &TABPM04::EV2_EscreveuPacienteExame, this, &TSyncMonitorMapa::pMonitorEV2_EscreveuPacienteExame);
    connect(pMonitor, &TABPM04::EV3_HistoricoAtualizado, this, &TSyncMonitorMapa::pMonitorEV3_HistoricoAtualizado);
    connect(pMonitor, &TABPM04::EV4_MedidaIncluida, this, &TSyncMonitorMapa::pMonitorEV4_MedidaIncluida);
    connect(pMonitor, &TABPM04::IncrementaProgresso, this, &TSyncMonitorMapa::pMonitorIncrementaProgresso);
}

TSyncMonitorMapa::~TSyncMonitorMapa() = default;

// FormShow picks the model name and the port from tipoGravador, so this must run first. In a
// reading the two ids are replaced later by those stored in the recorder.
void TSyncMonitorMapa::AjustaOperacao(int modo, int idPaciente, int idExame, bool mostraMedidas, int pressaoMaxima,
                                      int tipoManguito, TDateTime inicio, int tipoGravador)
{
    m_modo = modo;
    m_idPaciente = idPaciente;
    m_idExame = idExame;
    m_mostraMedidas = mostraMedidas;
    m_pressaoMaxima = pressaoMaxima;
    m_tipoManguito = tipoManguito;
    m_dataHoraInicio = inicio;
    m_tipoGravador = tipoGravador;
    if (pSolvira)
        pSolvira->AjustaTipoExameAtual(0);
}

// Wrapper for the steps. It covers only what runs before passo returns: a lambda handed to Aguarda
// runs later, outside this try, and so needs a Protegido of its own.
template <class F>
void TSyncMonitorMapa::Protegido(F&& passo)
{
    // After a failure, answers still arriving from the recorder are dropped here, so they can't
    // overwrite the error text or send another request.
    if (m_falhou)
        return;
    QString erro;
    try {
        passo();
        return;
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    } catch (...) {
        erro = QStringLiteral("Erro desconhecido.");
    }
    // Nothing more of this operation runs; the exam keeps what it had.
    m_falhou = true;
    // May already be true: the final handlers set it before calling AjustaGravador, and an
    // exception there must turn the result back into a failure.
    m_operacaoConcluida = false;
    m_tela.concluido = true;
    m_tela.status.clear();
    Encerra(erro, kTextoFechar);
}

// Emits Mudou itself, so callers set concluido and status first and the window sees the final
// screen in one update. It leaves m_operacaoConcluida to the caller.
void TSyncMonitorMapa::Encerra(const QString& informacao, const QString& textoBotao)
{
    m_tela.informacao = informacao;
    m_tela.textoBotao = textoBotao;
    m_tela.botaoHabilitado = true;
    m_fechavel = true;
    Avisa();
}

// Changes only the stored values; the bar is redrawn at the caller's next Avisa.
void TSyncMonitorMapa::Progresso(int valor, int maximo)
{
    m_tela.progresso = valor;
    m_tela.progressoMaximo = maximo;
}

// Kind and serial are joined without a separator: kind 2 with serial "0457" gives "20457".
QString TSyncMonitorMapa::IdentidadeGravador() const { return QString::number(m_tipoGravador) + m_numeroSerie; }

void TSyncMonitorMapa::FormShow()
{
    Progresso(0, 2);
    m_tela.status = QStringLiteral("Iniciando a comunicação. Aguarde ...");
    m_tela.informacao = QStringLiteral("Por favor não interrompa a comunicação com o gravador.");
    const TConfiguracao* config = pSolvira ? pSolvira->PegaConfiguracao() : nullptr;
    QString porta;
    if (m_tipoGravador == GravadorZozaDO05) {
        m_tela.modelo = QStringLiteral("VELANTIS ZozaDO-05");
        if (config)
            porta = config->PegaPortaComBlueBP05();
    } else {
        m_tela.modelo = QStringLiteral("VELANTIS RIVO-04/05");
        if (config)
            porta = config->PegaPortaComABPM04();
    }
    pMonitor->AlteraPorta(porta);
    Avisa();
    m_start->start(m_tempos.inicioMs);
}

// Opens the port and, after a pause, asks for the serial number, whose answer starts the real work
// in pMonitorOEV2_NumeroSerieMonitor.
void TSyncMonitorMapa::StartTimer()
{
    m_start->stop();
    try {
        // The identification block holds six hexadecimal digits per id:
        // refuse before anything reaches the recorder.
        if (m_modo == ModoInicio && (m_idPaciente < 0 || m_idPaciente > abpm04::kMaiorIdentificador ||
                                     m_idExame < 0 || m_idExame > abpm04::kMaiorIdentificador)) {
            // With this flag false, ContinuaAposNumeroSerie returns at once, so neither a reading
            // nor a start goes on.
            m_portaValida = false;
            m_tela.status.clear();
            Encerra(QStringLiteral("O número do paciente ou do exame é grande demais para este gravador."),
                    kTextoFechar);
            return;
        }
        if (pMonitor->AbrirConexao(0)) {
            m_tela.conectado = true;
        } else {
            m_tela.status.clear();
            m_portaValida = false;
            Encerra(QStringLiteral("O gravador está sendo usado por outro processo ou não está conectado."),
                    kTextoFechar);
        }
        Avisa();
        pMonitor->Aguarda(m_tempos.pausaMs, [this] {
            Protegido([this] {
                ++m_tela.progresso;
                Avisa();
                pMonitor->LerNumeroSerie(); // a closed port writes nothing
            });
        });
    } catch (...) {
    }
}

void TSyncMonitorMapa::pMonitorOEV2_NumeroSerieMonitor(const QString& serial, bool)
{
    Protegido([&] {
        m_numeroSerie = serial;
        ++m_tela.progresso;
        m_tela.status = QStringLiteral("Identificando o gravador...");
        Avisa();
        ContinuaAposNumeroSerie();
    });
}

// The fork between the two modes. The button is disabled from here until Encerra enables it again;
// before this point the user can still cancel.
void TSyncMonitorMapa::ContinuaAposNumeroSerie()
{
    if (!m_portaValida)
        return;
    Progresso(1, 2);
    m_tela.tarefas = true;
    m_tela.botaoHabilitado = false;
    if (m_modo == ModoLeitura) {
        m_tela.status = QStringLiteral("Iniciando a leitura do exame. Aguarde...");
        pMonitor->LerIdentificacaoPacienteExame();
    } else if (m_modo == ModoInicio) {
        // The recorder goes into the exam only once the start succeeded.
        m_tela.status = QStringLiteral("Iniciando um novo exame... Atualizando data e hora.");
        // First link of the start: clock, then identification, then history, then measurement
        // schedule, each sent only when the previous write was confirmed.
        pMonitor->AtualizarDataHoraMonitor();
    }
    ++m_tela.progresso;
    Avisa();
}

// ----------------------------------------------------------------- reading

void TSyncMonitorMapa::pMonitorLEV1_IdentidadeExame(const QString& paciente, const QString& exame)
{
    Protegido([&] {
        Progresso(1, 2);
        // toInt gives 0 for text that isn't a number, so an unreadable id reaches PreparaExame as
        // 0.
        m_idPaciente = paciente.toInt();
        m_idExame = exame.toInt();
        pMonitor->LerHistoricoMedidasMonitor();
        ++m_tela.progresso;
        Avisa();
    });
}

void TSyncMonitorMapa::pMonitorLEV2_ProntoPraLerMedidas(bool value, int medidas, int blocos)
{
    Protegido([&] {
        // The bar counts blocks here, moved on by pMonitorIncrementaProgresso; during the import
        // its maximum becomes the number of measurements.
        Progresso(0, blocos);
        if (value) {
            m_numeroMedidas = medidas;
            m_tela.status = QStringLiteral("Verificando e lendo as medidas disponiveis no gravador. Aguarde...");
            Avisa();
            pMonitor->Aguarda(m_tempos.pausaMs, [this] { Protegido([this] { pMonitor->LerMedidasAutomaticas(); }); });
        } else {
            m_tela.status.clear();
            Encerra(QStringLiteral("Não existem medidas para ser importadas."), kTextoFecharAtalho);
        }
    });
}

void TSyncMonitorMapa::pMonitorIncrementaProgresso()
{
    ++m_tela.progresso;
    Avisa();
}

void TSyncMonitorMapa::pMonitorLEV3_TemMedidasPronta(bool value)
{
    Protegido([&] {
        m_tela.progresso = 0;
        Avisa();
        if (!value)
            return;
        m_tela.status = QStringLiteral("Recebendo as medidas lidas do gravador. Aguarde ...");
        Avisa();
        pMonitor->Aguarda(m_tempos.pausaMs, [this] { Protegido([this] { ImportaMedidas(); }); });
    });
}

// Settles which exam receives the data before asking for the measurements, because
// pMonitorLEV4_NovaMedida needs m_importacao to exist.
void TSyncMonitorMapa::ImportaMedidas()
{
    if (m_numeroMedidas <= 0) {
        m_tela.concluido = true;
        m_tela.status.clear();
        Encerra(QStringLiteral("Não existem medidas a ser importadas."), kTextoFecharAtalho);
        return;
    }
    m_tela.status = QStringLiteral("Selecionando o paciente e exame...");
    Avisa();
    m_importacao = std::make_unique<TImportacaoGravador>(m_destino);
    const TImportacaoGravador::TResultado r = m_importacao->PreparaExame(m_idPaciente, m_idExame);
    if (r != TImportacaoGravador::Pronto) {
        m_tela.concluido = true;
        m_tela.status.clear();
        Encerra(m_importacao->TextoFinal(), r == TImportacaoGravador::Cancelado ? kTextoFecharAtalho : kTextoFechar);
        return;
    }
    // PreparaExame may settle on another patient or exam than the ids read from the recorder, so
    // the final ones are taken back.
    m_idPaciente = m_importacao->PegaIdPaciente();
    m_idExame = m_importacao->PegaIdExame();
    pMonitor->ReceberMedidasAgora();
}

void TSyncMonitorMapa::pMonitorLEV4_NovaMedida(int qtdMedidas, TDateTime dataHora, int pas, int pad, int pulso, int pp,
                                               int pam, const QString& nota, const QString& tipo)
{
    Protegido([&] {
        m_tela.progressoMaximo = qtdMedidas;
        m_tela.status = QStringLiteral("Lendo as medidas para o exame. Aguarde ...");
        Avisa();
        if (!m_importacao)
            throw std::logic_error("medida recebida sem exame aberto");
        // The signal delivers pp before pam, while AdicionaMedida takes pam before pp. All are
        // plain ints, so a swap here would compile and silently exchange the two values.
        m_importacao->AdicionaMedida(dataHora, pas, pad, pulso, pam, pp, nota, tipo);
    });
}

void TSyncMonitorMapa::pMonitorLEV5_TerminouTratarMedidas()
{
    Protegido([&] {
        if (!m_destino)
            throw std::logic_error("leitura sem destino");
        // Comes before the success flag, so an exception here leaves the operation marked as not
        // concluded.
        m_destino->TerminouLeituraGravador();
        m_tela.concluido = true;
        m_operacaoConcluida = true;
        QString texto = QStringLiteral("Os dados foram importados com sucesso.");
        const int invalidos = pMonitor->PegaRegistrosDataInvalida();
        if (invalidos > 0)
            texto += QStringLiteral("\n%1 registro(s) com data/hora inválida não foram importados.").arg(invalidos);
        m_tela.status.clear();
        m_destino->AjustaGravador(IdentidadeGravador());
        Encerra(texto, kTextoOk);
    });
}

// ---------------------------------------------------------------- starting

void TSyncMonitorMapa::PassoDoInicio(bool value, int maximo, const QString& status, std::function<void()> passo)
{
    Protegido([&] {
        Progresso(1, maximo);
        if (value) {
            m_tela.status = status;
            // The step runs after this function has returned, so passo is moved into the lambda; a
            // reference to the parameter would dangle. The inner lambda may capture by reference
            // because Protegido calls it immediately.
            pMonitor->Aguarda(m_tempos.pausaMs, [this, passo = std::move(passo)] {
                Protegido([&] {
                    passo();
                    // Counted only if passo didn't throw: with maximo 2 the bar goes from 1 to 2,
                    // full.
                    ++m_tela.progresso;
                    Avisa();
                });
            });
        }
        Avisa();
    });
}

void TSyncMonitorMapa::pMonitorEV1_DataAtualizada(bool value)
{
    PassoDoInicio(value, 2, QStringLiteral("Iniciando um novo exame. Gravando identificações."),
                  [this] { pMonitor->IniciarNovoExame(m_idPaciente, m_idExame, m_dataHoraInicio); });
}

void TSyncMonitorMapa::pMonitorEV2_EscreveuPacienteExame(bool value)
{
    PassoDoInicio(value, 2, QStringLiteral("Identificação do exame gravada com sucesso. Atualizando dados ..."), [this] {
        if (!m_destino)
            throw std::logic_error("início sem destino");
        // The count returned by the destination says how many entries of ListaMedidas
        // GeraMedidasMonitor works with, so the order of these two calls matters.
        const int n = m_destino->ProgramaHorariosABPM(pMonitor->ListaMedidas);
        pMonitor->GeraMedidasMonitor(pMonitor->ListaMedidas, n);
        // The exam keeps the position in "200 mmHg" ... "300 mmHg".
        const int mmHg = 200 + 20 * qBound(0, m_pressaoMaxima, 5);
        pMonitor->AtualizarHistoricoMonitor(m_mostraMedidas, mmHg, m_tipoManguito);
    });
}

void TSyncMonitorMapa::pMonitorEV3_HistoricoAtualizado(bool value)
{
    PassoDoInicio(value, 246, QStringLiteral("Gravando parâmetros no gravador. Aguarde ..."),
                  [this] { pMonitor->GravarMedidas(); });
}

void TSyncMonitorMapa::pMonitorEV4_MedidaIncluida(bool value)
{
    Protegido([&] {
        m_operacaoConcluida = value;
        // A failed start leaves the exam as it was.
        if (value && m_destino)
            m_destino->AjustaGravador(IdentidadeGravador());
        m_tela.concluido = true;
        m_tela.status.clear();
        Encerra(value ? QStringLiteral("Exame iniciado com sucesso.")
                      : QStringLiteral("Não foi possível iniciar o exame. Tente novamente."),
                kTextoOk);
    });
}

// ----------------------------------------------------------------- failure

void TSyncMonitorMapa::pMonitorOEV0_MonitorNaoResponde(bool value)
{
    // Only false means no answer. After an earlier failure the first error text stays on the
    // screen.
    if (value || m_falhou)
        return;
    m_operacaoConcluida = false;
    m_tela.status = QStringLiteral("Erro de comunicação.");
    m_tela.concluido = true;
    m_tela.tarefas = true;
    Encerra(m_tipoGravador == GravadorZozaDO05
                ? QStringLiteral("O gravador não responde. Verifique a conexão Bluetooth ou se as pilhas não estão fracas.")
                : QStringLiteral(
                      "O gravador não responde. Verifique se o mesmo está conectado ou se as pilhas não estão fracas."),
            kTextoFechar);
}

void TSyncMonitorMapa::pBotaoCancelarClick()
{
    // Set before the signal, because a window that closes in response asks FormCloseQuery, which
    // refuses while this is false.
    m_fechavel = true;
    emit Fechar();
}

bool TSyncMonitorMapa::FormCloseQuery()
{
    if (!m_fechavel)
        return false;
    // The connection is dropped only when closing is really allowed; a refused attempt leaves the
    // exchange running.
    pMonitor->Desconectar();
    return true;
}
