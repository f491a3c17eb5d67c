/*
 * Runs one session with the recorder, either programming a new exam or reading a stored one and
 * importing it, and keeps the state its screen shows. The caller picks the mode, then FormShow
 * sets the port and starts a timer; connecting, identification and the chosen task follow, each
 * begun by the end of the one before. Errors reported by the recorder end in Encerra, which allows
 * closing. That permission, m_fechavel, also stops steps that were still queued when the session
 * ended.
 */
#include "recorders/kd5093syncmonitor.h"

#include "recorders/destinogravador.h"
#include "recorders/dialogosgravador.h"
#include "recorders/kd5093.h"
#include "recorders/kd5093importacao.h"
#include "store/configuracao.h"
#include "store/solvira.h"

#include <QTimer>
#include <exception>

namespace {
const QString kFecharAtalho = QStringLiteral("&Fechar");
const QString kNaoResponde = QStringLiteral(
    "O gravador não responde.\nEstá mal posicionado ou as pilhas estão fracas (neste caso, substitua as pilhas).");

// Null when there is no pSolvira; the callers then use an empty port name and leave the waves out.
const TConfiguracao* Configuracao() { return pSolvira ? pSolvira->PegaConfiguracao() : nullptr; }
} // namespace

TSyncMonitorKD5093::TSyncMonitorKD5093(QObject* dono) : QObject(dono), pGravador(new TKD5093(this)) { Liga(); }

TSyncMonitorKD5093::TSyncMonitorKD5093(TLinhaKD5093* linha, QObject* dono)
    : QObject(dono), pGravador(new TKD5093(linha, this))
{
    Liga();
}

TSyncMonitorKD5093::~TSyncMonitorKD5093() = default;

// Both constructors end here, so a recorder on a given line is wired exactly like one that makes
// its own. pGravador must already be set, as the initialiser lists do.
void TSyncMonitorKD5093::Liga()
{
    TimerInicio = new QTimer(this);
    TimerInicio->setSingleShot(true);
    connect(TimerInicio, &QTimer::timeout, this, &TSyncMonitorKD5093::TimerInicioTimer);
    connect(pGravador, &TKD5093::OnConectado, this, &TSyncMonitorKD5093::Conectado);
    connect(pGravador, &TKD5093::OnErro, this, &TSyncMonitorKD5093::pGravadorErro);
    connect(pGravador, &TKD5093::OnProgresso, this, &TSyncMonitorKD5093::pGravadorProgresso);
    connect(pGravador, &TKD5093::OnIdentificado, this, &TSyncMonitorKD5093::pGravadorIdentificado);
    connect(pGravador, &TKD5093::OnExameLido, this, &TSyncMonitorKD5093::pGravadorExameLido);
    connect(pGravador, &TKD5093::OnExameIniciado, this, &TSyncMonitorKD5093::pGravadorExameIniciado);
}

void TSyncMonitorKD5093::ProgramarGravador(const KD5093_DADOS_EXAME* dados)
{
    m_modo = ModoPrograma;
    // Only the pointer is kept: the record must live until ExecutaTarefas uses it, after the start
    // delay and the identification.
    m_dados = dados;
    if (pSolvira)
        pSolvira->AjustaTipoExameAtual(0);
}

void TSyncMonitorKD5093::LerGravador()
{
    m_modo = ModoLeitura;
    if (pSolvira)
        pSolvira->AjustaTipoExameAtual(0);
}

void TSyncMonitorKD5093::GravaLog(const QString& texto) { kd5093::GravaLog(texto); }

void TSyncMonitorKD5093::Encerra(const QString& informacao, const QString& textoBotao)
{
    m_tela.informacao = informacao;
    m_tela.textoBotao = textoBotao;
    m_tela.botaoHabilitado = true;
    // Set before Avisa, so that whoever reacts to the update finds closing already allowed.
    m_fechavel = true;
    Avisa();
}

// ------------------------------------------------------------------- start

void TSyncMonitorKD5093::FormShow()
{
    m_tela.informacao = QStringLiteral("Posicione o gravador com a janela do infravermelho a aprox. 5 cm do leitor "
                                       "e não o mova mais até o final do processo.");
    const TConfiguracao* config = Configuracao();
    // The port is set at each showing, before the timer leads to Conectar, so a changed
    // configuration takes effect.
    pGravador->AlteraPorta(config ? config->PegaPortaComKD5093() : QString());
    Avisa();
    TimerInicio->start(m_tempos.inicioMs);
}

void TSyncMonitorKD5093::TimerInicioTimer()
{
    TimerInicio->stop();
    ++m_tela.progresso;
    m_tela.status = QStringLiteral("Iniciando a comunicação com o gravador...");
    m_tela.conectado = true;
    Avisa();
    // False is an immediate failure; otherwise the outcome arrives through Conectado.
    if (!pGravador->Conectar())
        NaoResponde();
}

void TSyncMonitorKD5093::Conectado(bool sucesso)
{
    // The user may have cancelled while the connection was being made; a late answer must not
    // start the identification.
    if (m_fechavel)
        return;
    if (!sucesso) {
        NaoResponde();
        return;
    }
    // Raised before LerDados, so that pGravadorErro sees it even if the error comes from inside
    // that call.
    m_identificando = true;
    if (!pGravador->LerDados())
        NaoResponde();
}

// Shared ending for a connection that could not start, one that failed, and an identification that
// could not start.
void TSyncMonitorKD5093::NaoResponde()
{
    m_identificando = false;
    // A full bar here means only that the process is over; the outcome is in m_sucesso.
    m_tela.progresso = 100;
    m_tela.status.clear();
    m_sucesso = false;
    Encerra(kNaoResponde, kFecharAtalho);
}

void TSyncMonitorKD5093::pGravadorIdentificado()
{
    m_identificando = false;
    m_tela.progresso = 20;
    Avisa();
    // The next step starts once the identification's completion is over.
    QTimer::singleShot(0, this, &TSyncMonitorKD5093::ExecutaTarefas);
}

void TSyncMonitorKD5093::ExecutaTarefas()
{
    // This runs later from the event loop, and the session may have ended in the meantime.
    if (m_fechavel)
        return;
    m_tela.tarefas = true;
    if (m_modo != ModoPrograma) {
        m_tela.status = QStringLiteral("Lendo os dados do exame...");
        m_tela.progresso = 0;
        Avisa();
        const TConfiguracao* config = Configuracao();
        // The waves are read only when a configuration exists and asks for them; the import checks
        // the same setting again.
        pGravador->LerExame(config && config->PegaLerOndas());
        return;
    }
    m_tela.status = QStringLiteral("Programando o gravador...");
    m_tela.progresso = 50;
    Avisa();
    // A missing record is noticed only here, with the recorder already identified but before
    // IniciarExame is called.
    if (!m_dados) {
        m_tela.status.clear();
        Encerra(QStringLiteral("Erro ao programar o gravador"), kFecharAtalho);
        return;
    }
    // The exam takes the recorder's identity and firmware only once the
    // recorder accepted the new exam.
    pGravador->IniciarExame(m_dados);
}

// ------------------------------------------------------------------ events

void TSyncMonitorKD5093::pGravadorProgresso(int percentual)
{
    m_tela.progresso = percentual;
    Avisa();
}

void TSyncMonitorKD5093::pGravadorExameIniciado()
{
    m_tela.progresso = 100;
    m_tela.concluido = true;
    m_tela.status.clear();
    m_sucesso = true;
    m_tela.informacao = QStringLiteral("O gravador foi programado com sucesso.");
    // Without a destination the success is still shown, but no exam receives the identity: the
    // recorder type's number followed directly by the serial number.
    if (m_destino) {
        m_destino->AjustaGravador(QString::number(GravadorKD5093) + pGravador->PegaNroSerie());
        m_destino->AjustaFirmware(pGravador->PegaVersaoFirmware());
    }
    Avisa();
}

void TSyncMonitorKD5093::pGravadorErro(int erro)
{
    // Reset on each error, so the red of a pending exam does not stay for a later, different
    // error.
    m_tela.corInformacao = TTelaSyncKD5093::CorCinza;
    switch (erro) {
    case TKD5093::ErroComunicacao: m_tela.informacao = kNaoResponde; break;
    case TKD5093::ErroIdentificacao: m_tela.informacao = QStringLiteral("Erro ao ler os dados do gravador."); break;
    case TKD5093::ErroFirmware: m_tela.informacao = QStringLiteral("Erro ao programar o gravador"); break;
    case TKD5093::ErroLeitura: m_tela.informacao = QStringLiteral("Erro durante a leitura dos dados."); break;
    case TKD5093::ErroExamePendente:
        m_tela.informacao = QStringLiteral("O Gravador não pode ser inicializado. Possui exame não importado ainda.");
        m_tela.corInformacao = TTelaSyncKD5093::CorVermelha;
        break;
    // An unknown code keeps the text already on the screen, which Encerra receives back below.
    default: break;
    }
    // Only an error during identification fills the bar; a later one leaves it where the reading
    // or programming stopped.
    if (m_identificando) {
        m_identificando = false;
        m_tela.progresso = 100;
    }
    m_tela.status.clear();
    m_sucesso = false;
    Encerra(m_tela.informacao, kFecharAtalho);
}

void TSyncMonitorKD5093::pGravadorExameLido()
{
    // A recorder without readings counts as concluded but not as a success, and the import is
    // never started.
    if (pGravador->PegaQuantidadeMedidas() == 0) {
        m_tela.progresso = 100;
        m_tela.concluido = true;
        m_tela.status.clear();
        m_sucesso = false;
        Encerra(QStringLiteral("Não existem medidas para ser importadas."), kFecharAtalho);
        return;
    }
    m_tela.progresso = 0;
    Avisa();
    // The import may ask the user: it runs once the read's completion is over.
    QTimer::singleShot(0, this, [this] {
        if (m_fechavel)
            return;
        const TLeituraKD5093 leitura{pGravador->PegaDados(), pGravador->PegaOndas(), pGravador->PegaNroSerie(),
                                     pGravador->PegaVersaoFirmware()};
        TImportacaoKD5093 importacao(m_destino);
        // Serves both a refused selection and an exception. It hides the status line and, through
        // Encerra, gives the button back.
        auto falha = [this](const QString& texto) {
            m_tela.concluido = true;
            m_tela.statusVisivel = false;
            m_sucesso = false;
            Encerra(texto, kFecharAtalho);
        };
        try {
            // Off while the user selects and the import runs; Encerra turns it on again in each
            // ending below.
            m_tela.botaoHabilitado = false;
            m_tela.status = QStringLiteral("Selecionando Paciente/Exame...");
            Avisa();
            if (!importacao.SelecionaPacienteExame(leitura)) {
                falha(importacao.TextoFinal());
                return;
            }
            m_tela.status = QStringLiteral("Importando as medidas...");
            Avisa();
            const TConfiguracao* config = Configuracao();
            const bool importou = importacao.ImportaMedidas(leitura, config && config->PegaLerOndas());
            // Taken before the result is examined, so it is also known after a failed import.
            m_descartadas = importacao.PegaDescartadas();
            m_tela.status.clear();
            if (!importou) {
                // The button comes back, or the dialog could not be closed.
                m_sucesso = false;
                Encerra(importacao.TextoFinal(), kFecharAtalho);
                return;
            }
            m_tela.concluido = true;
            m_sucesso = true;
            Encerra(importacao.TextoFinal(), QStringLiteral("&OK"));
        } catch (const std::exception& e) {
            m_tela.status.clear();
            falha(QString::fromUtf8(e.what()));
        }
    });
}

// ------------------------------------------------------------------ ending

void TSyncMonitorKD5093::pBotaoCancelarClick()
{
    // Set before the signal, because a receiver that closes the window at once needs
    // FormCloseQuery to agree.
    m_fechavel = true;
    emit Fechar();
}

// Refuses while the session runs. Once closing is allowed, stopping the timer keeps a cancel
// during the start delay from still leading to Conectar.
bool TSyncMonitorKD5093::FormCloseQuery()
{
    if (!m_fechavel)
        return false;
    TimerInicio->stop();
    pGravador->Desconectar();
    return true;
}
