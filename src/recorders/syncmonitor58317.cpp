/*
 * Programs, reads or checks the batteries of a 58317 recorder by exchanging numbered messages over
 * TCanal58317. FormShow starts a timer that sends Conecta; from then on Dispatch passes each
 * incoming message to Trata, which updates m_tela and sends the next request, so the replies
 * themselves drive the sequence. A reading run fills m_medidas field by field and ends in
 * ImportaMedidas, while a programming run sends ids, display option and periods and then follows
 * the step table in TrataPasso. AjustaOperacao must come first, then AjustaPeriodo for each
 * period, and only then FormShow.
 */
#include "recorders/syncmonitor58317.h"

#include "platform/mensagens.h"
#include "recorders/destinogravador.h"
#include "recorders/importacaogravador.h"
#include "store/configuracao.h"
#include "store/solvira.h"

#include <QDate>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <stdexcept>

using namespace sync58317;

namespace sync58317 {

// Packs a period into one number: minutes in bits 0 to 5, hour in bits 6 to 10, the bip flag in
// bit 11. Hour 22 every 30 minutes with bip gives 2048 + 1408 + 30 = 3486. The masks cut silently
// (an interval of 64 would become 0), so PeriodoCabe has to be checked first.
int CodigoPeriodo(int horaInicial, int intervalo, bool bip)
{
    return (bip ? 2048 : 0) + (horaInicial & 0x1F) * 64 + (intervalo & 0x3F);
}

QString TextoErro(int numero)
{
    switch (numero) {
    case 1: return QStringLiteral("Erro na sincronização do gravador Velantis 58317");
    case 4: return QStringLiteral("Erro na identificação do gravador");
    case 5: return QStringLiteral("Erro ao desbloquear o gravador");
    case 6: return QStringLiteral("Erro na verificação da leitura do gravador");
    case 7: return QStringLiteral("Erro na bateria principal do gravador");
    case 8: return QStringLiteral("Erro na bateria auxiliar do gravador");
    case 9: return QStringLiteral("Erro ao sincronizar a data e hora do gravador");
    case 10: return QStringLiteral("Erro ao gravar a identificação do paciente e do exame");
    case 11: return QStringLiteral("Erro na programação do display do gravador");
    case 12: return QStringLiteral("Erro na programação dos períodos para o gravador");
    case 13: return QStringLiteral("Erro ao limpar a memória do gravador");
    default: return QStringLiteral("Erro desconhecido na comunicação com o gravador");
    }
}

// Turns a Linux serial path into a port number counted from 1: /dev/ttyS0 gives 1 and /dev/ttyS12
// gives 13. Other paths, such as /dev/ttyUSB0, give 0, and Timer1Timer therefore sends the path
// itself as well. Three digits at most keep toInt within range.
int NumeroPorta(const QString& porta)
{
    static const QRegularExpression serial(QStringLiteral("^/dev/ttyS(\\d{1,3})$"));
    const QRegularExpressionMatch m = serial.match(porta);
    return m.hasMatch() ? m.captured(1).toInt() + 1 : 0;
}

} // namespace sync58317

namespace {
const QString kAguarde = QStringLiteral("Aguarde ...");
const QString kLendo = QStringLiteral("Lendo as medidas do gravador...");
const QString kImportacao = QStringLiteral("Importação do exame");

// A period the recorder can hold: its code keeps 5 bits of hour and 6 of
// minutes, and a wider value would spill into the next field.
bool PeriodoCabe(const TPeriodoGravador& p)
{
    // Stricter than the bit fields: five bits would take an hour up to 31, and six would take an
    // interval of 0.
    return p.horaInicial >= 0 && p.horaInicial <= 23 && p.intervalo >= 1 && p.intervalo <= 63;
}

// The texts of the shared import step as this dialog words them.
TTextosImportacao Textos58317()
{
    TTextosImportacao t;
    t.perguntaNaoEncontrado =
        QStringLiteral("Paciente ou exame não encontrado.\nDeseja importar as medidas para um outro Paciente ou Exame?");
    t.tituloNaoEncontrado = QStringLiteral("Pressoria");
    t.fimNaoEncontrado = QStringLiteral("Paciente ou exame não encontrado.");
    t.fimCancelada = QStringLiteral("O processo foi interrompido pelo usuário.");
    return t;
}
} // namespace

TSyncMonitor58317::TSyncMonitor58317(QObject* dono, const TTempos& tempos)
    : QObject(dono), m_tempos(tempos), m_canal(new TCanal58317(this)), m_timer1(new QTimer(this))
{
    m_timer1->setSingleShot(true);
    connect(m_timer1, &QTimer::timeout, this, &TSyncMonitor58317::Timer1Timer);
    // The deadline and the handler are in place before Inicia, so the first message already finds
    // them.
    m_canal->AjustaPrazo(m_tempos.prazoEnvioMs);
    m_canal->AjustaTratador([this](const TQuadro58317& m) { Dispatch(m); });
    m_canal->Inicia();
}

TSyncMonitor58317::~TSyncMonitor58317() = default;

// Throws away any periods set before, so AjustaPeriodo has to be called afterwards. Only
// ModoPrograma gets a period list, and its length is held to 0 to 24: a request for 30 gives 24
// and one for -2 gives 0.
void TSyncMonitor58317::AjustaOperacao(int modo, int idPaciente, int idExame, bool mostraMedidas,
                                       int quantidadePeriodos)
{
    m_modo = modo;
    m_idPaciente = idPaciente;
    m_idExame = idExame;
    m_mostraMedidas = mostraMedidas;
    if (pSolvira)
        pSolvira->AjustaTipoExameAtual(0);
    m_periodos.clear();
    if (modo == ModoPrograma)
        m_periodos.resize(size_t(std::clamp(quantidadePeriodos, 0, 24)));
}

// An index outside the list is ignored. The values are stored as given; their ranges are checked
// only when OpcaoDisplay is answered, before any period is sent.
void TSyncMonitor58317::AjustaPeriodo(int indice, int horaInicial, int intervalo, bool bip)
{
    if (indice >= 0 && indice < int(m_periodos.size()))
        m_periodos[size_t(indice)] = {horaInicial, intervalo, bip};
}

// Requests always go out with a wParam of 0; only replies use that field. Timer1Timer is the one
// caller that looks at the result, where 0 means failure.
qint32 TSyncMonitor58317::Envia(qint32 numero, qint32 lParam, const QString& texto)
{
    return m_canal->Envia(numero, 0, lParam, texto);
}

// Emits Mudou itself, so callers that also change other fields of m_tela set those first and the
// window sees them together.
void TSyncMonitor58317::Textos(const QString& status, const QString& comunicacao)
{
    m_tela.status = status;
    m_tela.comunicacao = comunicacao;
    emit Mudou();
}

// Marks the last stage and ends the exchange. FormClose sends Fim again when the window closes, so
// the message can go out twice in one session.
void TSyncMonitor58317::Finaliza()
{
    m_tela.concluido = true;
    emit Mudou();
    Envia(Fim);
}

// ------------------------------------------------------------- the window

void TSyncMonitor58317::FormShow() { m_timer1->start(m_tempos.inicioMs); }

void TSyncMonitor58317::Timer1Timer()
{
    m_timer1->stop();
    try {
        m_tela.conectado = true;
        emit Mudou();
        // Without a configuration the port text stays empty and its number is 0, but the request
        // is still sent.
        const TConfiguracao* config = pSolvira ? pSolvira->PegaConfiguracao() : nullptr;
        const QString porta = config ? config->PegaPortaCom58317() : QString();
        if (Envia(Conecta, NumeroPorta(porta), porta) == 0) {
            // Set before Textos, whose signal then shows both stage marks along with the error.
            m_tela.tarefas = true;
            m_tela.concluido = true;
            Textos(QStringLiteral("Erro no sistema PRESSV 16."), QStringLiteral("contate o suporte da Velantis."));
        }
    } catch (...) {
    }
}

void TSyncMonitor58317::SpeedButton1Click()
{
    m_timer1->stop();
    emit Fechar();
}

void TSyncMonitor58317::FormClose() { Envia(Fim); }

// ------------------------------------------------------- companion messages

void TSyncMonitor58317::Dispatch(const TQuadro58317& mensagem)
{
    // Relies on the order of the message numbers: whatever lies outside Erro to ProgramaDisplay is
    // dropped before it can touch the screen state.
    if (mensagem.numero < Erro || mensagem.numero > ProgramaDisplay)
        return;
    try {
        Trata(mensagem);
    } catch (const std::exception& e) {
        // An error in any step, including the one ImportaMedidas throws without a destination,
        // becomes the dialog's text and closes the exchange instead of escaping into the channel.
        Textos(QStringLiteral("Erro"), QString::fromUtf8(e.what()));
        Finaliza();
    }
    // Needed for the cases that change m_tela without calling Textos, such as the ids in a reading
    // run and the progress value.
    emit Mudou();
}

void TSyncMonitor58317::Trata(const TQuadro58317& m)
{
    // Many replies carry yes or no in lParam. Others put a value there (an id, a count, a field,
    // an error number), and their cases read m.lParam directly.
    const bool sim = m.lParam != 0;
    switch (m.numero) {
    case Conecta:
        m_tela.tarefas = true;
        if (sim) {
            Textos(kAguarde, QStringLiteral("Sincronizando o gravador de MAPA Velantis 58317..."));
            Envia(Sincroniza);
        } else {
            m_tela.concluido = true;
            Textos(QStringLiteral("Erro na porta serial"), QStringLiteral("Não foi possível se conectar ao gravador."));
            Envia(Fim);
        }
        break;
    case Sincroniza:
        if (!sim) {
            Textos(QStringLiteral("Erro na sincronização"),
                   QStringLiteral("Não foi possível se comunicar com o gravador. Tente novamente."));
            // A battery check leaves the common path here and skips the model, lock and
            // already-read questions.
            Finaliza();
        } else if (m_modo == ModoBaterias) {
            Textos(kAguarde, QStringLiteral("Verificando as baterias do gravador..."));
            Envia(BateriaPrincipal);
        } else {
            Textos(kAguarde, QStringLiteral("Verificando se é um gravador de MAPA Velantis 58317."));
            Envia(Modelo);
        }
        break;
    case Modelo:
        if (sim) {
            Textos(kAguarde, QStringLiteral("Verificando os parametros do gravador..."));
            Envia(Trava);
        } else {
            // wParam holds the digits after "58", so 217 is shown as "Modelo: 58217".
            Textos(QStringLiteral("Modelo: 58") + QString::number(m.wParam),
                   QStringLiteral("Não é possível utilizar este modelo de gravador."));
            Envia(Fim);
        }
        break;
    case Trava:
        if (sim) {
            Textos(kAguarde, QStringLiteral("Verificando se o gravador já foi lido."));
            Envia(JaLido);
        } else {
            Textos(QStringLiteral("Trava do gravador"), QStringLiteral("Não foi possível acessar o gravador."));
            Envia(Fim);
        }
        break;
    // The same answer is handled in opposite ways: a reading run asks the user when the recorder
    // was already read, a programming run when it was not. Only BotaoSim goes on; any other result
    // ends with Fim.
    case JaLido:
        if (m_modo == ModoLeitura) {
            if (sim) {
                Textos(QStringLiteral("Verificando se foi lido..."),
                       QStringLiteral("Este gravador já foi lido anteriormente."));
                if (MostraMensagem(QStringLiteral("Este gravador já foi lido, deseja ler novamente ?"),
                                   QStringLiteral("Atenção"), TIconeMensagem::Exclamacao,
                                   BotaoSim | BotaoNao) == BotaoSim) {
                    Textos(kAguarde, QStringLiteral("Identificando Paciente e Exame do gravador."));
                    Envia(LeExame);
                } else {
                    Textos(QStringLiteral("Gravador já lido"), QStringLiteral("A releitura do gravador foi cancelada."));
                    Envia(Fim);
                }
            } else {
                Textos(kAguarde, QStringLiteral("Identificando Paciente e Exame do gravador..."));
                Envia(LeExame);
            }
        } else if (m_modo == ModoPrograma) {
            if (sim) {
                Textos(QStringLiteral("Iniciando novo exame"), QStringLiteral("Programando o gravador com o novo exame."));
                // The id travels in lParam, and the reply comes back under the same message
                // number, handled by the IdPaciente case below.
                Envia(IdPaciente, m_idPaciente);
            } else if (MostraMensagem(
                           QStringLiteral("Este gravador não foi lido, deseja inicializar um novo exame assim mesmo ?"),
                           QStringLiteral("Atenção"), TIconeMensagem::Exclamacao, BotaoSim | BotaoNao) == BotaoSim) {
                Textos(QStringLiteral("Iniciando novo exame..."), QStringLiteral("Programando o gravador para o novo exame."));
                Envia(IdPaciente, m_idPaciente);
            } else {
                Textos(QStringLiteral("Programando o gravador..."), QStringLiteral("A programação do gravador foi cancelada."));
                Envia(Fim);
            }
        }
        break;
    case IdPaciente:
    case IdExame:
        // In a reading run lParam is the id itself, so 0 is stored like any other value. In a
        // programming run it only says whether the id was written.
        if (m_modo == ModoLeitura) {
            (m.numero == IdPaciente ? m_idPaciente : m_idExame) = m.lParam;
            m_tela.comunicacao = kLendo;
        } else if (m_modo == ModoPrograma) {
            if (!sim) {
                // Nothing more would come: say so and end the exchange.
                Textos(QStringLiteral("Iniciando o gravador..."),
                       QStringLiteral("Erro ao gravar a identificação do paciente e do exame"));
                Finaliza();
            } else if (m.numero == IdPaciente) {
                Textos(QStringLiteral("Iniciando o gravador..."), QStringLiteral("Enviando ID do exame..."));
                Envia(IdExame, m_idExame);
            } else {
                Textos(QStringLiteral("Iniciando o gravador..."), QStringLiteral("Enviando os parametros para o gravador..."));
                Envia(OpcaoDisplay, m_mostraMedidas ? 1 : 0);
            }
        }
        break;
    case OpcaoDisplay:
        Textos(QStringLiteral("Tratando os períodos, aguarde..."),
               QStringLiteral("Configurando os períodos escolhidos para o gravador..."));
        // The list is checked whole before the first period goes out, so one bad period cannot
        // leave the recorder with part of the plan. It also makes front() below valid.
        if (m_periodos.empty()) {
            Textos(QStringLiteral("Erro nos períodos"), QStringLiteral("Não é possível programar o gravador. Faltam períodos."));
        } else if (!std::all_of(m_periodos.begin(), m_periodos.end(), PeriodoCabe)) {
            Textos(QStringLiteral("Erro nos períodos"),
                   QStringLiteral("Não é possível programar o gravador. O intervalo de um período deve ser de 1 a 63 "
                                  "minutos."));
        } else {
            // The periods go out one after another without waiting for replies. FimPeriodos closes
            // the run, carrying the first period's code again, and its reply starts the chain in
            // TrataPasso.
            for (const TPeriodoGravador& p : m_periodos)
                Envia(Periodo, CodigoPeriodo(p.horaInicial, p.intervalo, p.bip));
            const TPeriodoGravador& primeiro = m_periodos.front();
            Envia(FimPeriodos, CodigoPeriodo(primeiro.horaInicial, primeiro.intervalo, primeiro.bip));
        }
        break;
    case FimPeriodos:
    case LimpaConfiguracao:
    case AjustaDataHora:
    case GravaPacienteExame:
    case ProgramaPeriodos:
        TrataPasso(m.numero, sim);
        break;
    case Progresso:
        // Only the low 16 bits are the maximum: 0x00100064 gives 100. It is announced before the
        // value changes, so the window can set its range first; the signal at the end of Dispatch
        // then shows the new position.
        m_tela.progressoMaximo = m.lParam & 0xFFFF;
        emit Mudou();
        m_tela.progresso = m.wParam;
        break;
    case BateriaPrincipal:
        // Yes with a wParam of 0 is a low battery, no is a check that failed, and yes with another
        // wParam says nothing. Outside ModoBaterias the notice leaves the sequence as it was.
        if (sim && m.wParam == 0)
            MostraMensagem(QStringLiteral("O nível de tensão da bateria principal está baixo."), QStringLiteral("Atenção"),
                           TIconeMensagem::Informacao);
        else if (!sim)
            MostraMensagem(QStringLiteral("Não foi possível verificar o nível de tensão da bateria principal."),
                           QStringLiteral("Atenção"), TIconeMensagem::Informacao);
        if (m_modo == ModoBaterias) {
            Textos(QStringLiteral("Processo concluído."), QStringLiteral("Verificação das baterias concluído."));
            Finaliza();
        }
        break;
    // The pair (lParam, wParam) selects the notice: (1, 0) low, (1, 1) absent, (0, 0) not checked.
    // Any other pair stays silent.
    case BateriaNiCd: {
        QString texto;
        if (m.lParam == 1 && m.wParam == 0)
            texto = QStringLiteral("O nível de tensão da bateria Níquel-Cádmio está baixo.");
        else if (m.lParam == 1 && m.wParam == 1)
            texto = QStringLiteral("A bateria de Níquel-Cádmio não está presente no gravador.");
        else if (m.lParam == 0 && m.wParam == 0)
            texto = QStringLiteral("Não foi possível verificar o nível de tensão da bateria de Níquel-Cádmio.");
        if (!texto.isEmpty())
            MostraMensagem(texto, QStringLiteral("Atenção"), TIconeMensagem::Informacao);
        break;
    }
    case SemIdentificacao:
        MostraMensagem(QStringLiteral("Não foi possível ler a identidade do paciente/exame."), QStringLiteral("Atenção"),
                       TIconeMensagem::Informacao);
        break;
    case QuantidadeMedidas:
        Textos(QStringLiteral("Tratando as medidas, aguarde ..."),
               QStringLiteral("Tratando as medidas lidas do gravador..."));
        // The count is kept as received, even when it is out of bounds, because ImportaMedidas and
        // MedidasLegiveis need it to refuse. The table then stays empty and TrataCampo drops every
        // field.
        m_quantidade = m.lParam;
        m_medidas.clear();
        // Beyond the recorder's bound no table is made; the import refuses.
        if (m_quantidade >= 1 && m_quantidade <= kMaiorQuantidade)
            m_medidas.resize(size_t(m_quantidade) + 1);
        break;
    case CampoMedida:
        TrataCampo(m.wParam, m.lParam);
        break;
    case FimOperacao:
        // lParam tells which operation ended. For programming, wParam holds the result; for a
        // reading, all fields should have come by now and the import starts. Other values are
        // ignored.
        if (m.lParam == ProgramacaoTerminada) {
            if (m.wParam != 0) {
                Textos(QStringLiteral("gravador programado"), QStringLiteral("O gravador foi programado com sucesso."));
                m_operacaoConcluida = true;
            } else {
                Textos(QStringLiteral("Gravador não programado"),
                       QStringLiteral("O gravador não foi programado corretamente, tente novamente."));
            }
            Finaliza();
        } else if (m.lParam == LeExame) {
            ImportaMedidas();
        }
        break;
    case Erro:
        Textos(QStringLiteral("Erro: ") + QString::number(m.lParam), TextoErro(m.lParam));
        Finaliza();
        break;
    default:
        break;
    }
}

// Carries the programming chain from FimPeriodos through clearing, clock, ids and periods to
// ProgramaDisplay. A success shows the texts of the step about to run and requests it; a failure
// shows the step's own error and sends Fim. ProgramaDisplay has no row because it is the last
// request: the result comes as FimOperacao with ProgramacaoTerminada.
void TSyncMonitor58317::TrataPasso(int numero, bool feito)
{
    struct TPasso {
        int numero;
        const char* feitoStatus;
        const char* feitoDetalhe;
        int proximo;
        const char* falhaStatus;
        const char* falhaDetalhe;
    };
    // The order of the rows does not matter, since each names its successor in proximo. The
    // accented texts are plain UTF-8 literals, which is why they are read with fromUtf8.
    static const TPasso passos[] = {
        {FimPeriodos, "Limpando o gravador. Aguarde ...", "Ajustando a configuração anterior do gravador...",
         LimpaConfiguracao, "Tratando os períodos. Aguarde ...", "Não foi possível configurar os períodos para o gravador."},
        {LimpaConfiguracao, "Sincronizando data e hora, aguarde ...", "Configurando a data e hora do gravador...",
         AjustaDataHora, "Limpando o gravador. Aguarde ...",
         "Não foi possível limpar as configurações anteriores do gravador."},
        {AjustaDataHora, "Iniciando Paciente/Exame, aguarde ...", "Escrevendo Paciente/Exame no gravador...",
         GravaPacienteExame, "Sincronizando a data...", "Não foi possível sincronizar a data e hora do gravador."},
        {GravaPacienteExame, "Programando os períodos. Aguarde ...", "Programando os períodos do exame no gravador...",
         ProgramaPeriodos, "Sincronizando a data...", "Não foi possível sincronizar a data e hora do gravador."},
        {ProgramaPeriodos, "Configurando o display. Aguarde ...", "Ajustando configuração do display do gravador...",
         ProgramaDisplay, "Programando os períodos...", "Não foi possível programar os períodos no gravador."},
    };
    for (const TPasso& p : passos) {
        if (p.numero != numero)
            continue;
        if (feito) {
            Textos(QString::fromUtf8(p.feitoStatus), QString::fromUtf8(p.feitoDetalhe));
            Envia(p.proximo);
        } else {
            Textos(QString::fromUtf8(p.falhaStatus), QString::fromUtf8(p.falhaDetalhe));
            Envia(Fim);
        }
        return;
    }
}

// ---------------------------------------------------------------- readings

void TSyncMonitor58317::TrataCampo(int wParam, int lParam)
{
    // wParam packs the field number in bits 10 to 13 and the reading's index in bits 0 to 9. For
    // 6149 = 6 * 1024 + 5, field 6 of reading 5 is meant, so lParam becomes its pas.
    const int campo = (wParam >> 10) & 0xF;
    const int indice = wParam & 0x3FF;
    // The mask already rules out negative indexes. Before QuantidadeMedidas arrives the table is
    // empty, so early fields are dropped here too.
    if (indice >= int(m_medidas.size()))
        return;
    TMedida58317& m = m_medidas[size_t(indice)];
    switch (campo) {
    case 1: m.dia = lParam; break;
    case 2: m.mes = lParam; break;
    case 3: m.ano = lParam; break;
    case 4: m.hora = lParam; break;
    case 5: m.minuto = lParam; break;
    case 6: m.pas = lParam; break;
    case 7: m.pad = lParam; break;
    case 8: m.fc = lParam; break;
    case 9: m.codigo = lParam; break;
    // Field 10 closes the reading, and its lParam is not used. It has to follow fields 1 to 9,
    // because the values derived from them are computed once, here.
    case 10: CompletaMedida(m); break;
    default: break;
    }
}

// Derives the date, mean pressure, pulse pressure and note from the raw fields. A reading without
// pressures stays usable, with zeros and perhaps a note; only a bad date makes MedidasLegiveis
// refuse it.
void TSyncMonitor58317::CompletaMedida(TMedida58317& m)
{
    m.completa = true;
    const QDate data(m.ano, m.mes, m.dia);
    // QDate rejects days that do not exist, such as 30 February, and the year limit rejects
    // two-digit years such as 24.
    m.dataValida = data.isValid() && m.ano >= 1900 && m.hora >= 0 && m.hora <= 23 && m.minuto >= 0 && m.minuto <= 59;
    m.dataHora = m.dataValida ? datahora::DeQDate(data) + datahora::CodificaHora(m.hora, m.minuto) : 0;
    if (m.pas >= 1 && m.pad >= 1) {
        // A third of the pulse pressure above pad, rounded by adding 0.5 and truncating. For
        // 130/80 it is 80 + 16.67 + 0.5 = 97.17, so 97. The 3.0 matters: integer division would
        // give 96.
        m.pam = int(m.pad + (m.pas - m.pad) / 3.0 + 0.5);
        m.pp = m.pas - m.pad;
    } else {
        m.pam = 0;
        m.pp = 0;
    }
    // 999 marks a manual reading; another positive code, say 7, gives "EC7 - Erro desconhecido.".
    // Zero or less means no note.
    if (m.codigo >= 1)
        m.nota = m.codigo == 999 ? QStringLiteral("Evento - Medida Manual")
                                 : QStringLiteral("EC") + QString::number(m.codigo) + QStringLiteral(" - Erro desconhecido.");
    else
        m.nota.clear();
}

// True only when each of the announced readings was closed by field 10 and has a valid date. The
// size test comes first because it keeps the loop inside the table. A count of 0 also passes, so
// ImportaMedidas handles that case before calling this.
bool TSyncMonitor58317::MedidasLegiveis() const
{
    if (m_quantidade > kMaiorQuantidade || int(m_medidas.size()) < m_quantidade)
        return false;
    for (int i = 0; i < m_quantidade; ++i)
        if (!m_medidas[size_t(i)].completa || !m_medidas[size_t(i)].dataValida)
            return false;
    return true;
}

void TSyncMonitor58317::ImportaMedidas()
{
    Textos(kAguarde, QStringLiteral("Selecionando o paciente e o exame..."));
    if (m_quantidade < 1) {
        Textos(QStringLiteral("Processo concluído"), QStringLiteral("Não existem medidas a ser importadas."));
        Finaliza();
        return;
    }
    // A reading lost on the way would leave the exam short: nothing is taken.
    if (!MedidasLegiveis()) {
        Textos(kImportacao, QStringLiteral("Não foi possível ler todas as medidas do gravador. Repita a operação."));
        Finaliza();
        return;
    }
    // Dispatch catches this and shows it as the final text.
    if (!m_destino)
        throw std::logic_error("leitura sem destino");
    TImportacaoGravador importacao(m_destino, Textos58317());
    // PreparaExame reports its stages through this callback, so it has to be set before that call.
    importacao.AjustaAvisoEtapa([this](TImportacaoGravador::TEtapa etapa) {
        Textos(kAguarde, etapa == TImportacaoGravador::AbrindoExame
                             ? QStringLiteral("Abrindo exame...")
                             : QStringLiteral("Verificando se o exame tem medidas..."));
    });
    switch (importacao.PreparaExame(m_idPaciente, m_idExame)) {
    case TImportacaoGravador::NaoEncontrado:
        Textos(kImportacao, importacao.TextoFinal());
        Finaliza();
        return;
    case TImportacaoGravador::Cancelado:
        Textos(QStringLiteral("Importação cancelada"), importacao.TextoFinal());
        Finaliza();
        return;
    case TImportacaoGravador::Pronto:
        break;
    }
    // The user may have chosen another patient or exam, so the ids of the one really opened
    // replace those the recorder sent.
    m_idPaciente = importacao.PegaIdPaciente();
    m_idExame = importacao.PegaIdExame();
    Textos(kAguarde, QStringLiteral("Adicionando as medidas ao exame..."));
    // Stops at the announced count and so leaves out the table's extra slot.
    for (int i = 0; i < m_quantidade; ++i) {
        const TMedida58317& m = m_medidas[size_t(i)];
        importacao.AdicionaMedida(m.dataHora, m.pas, m.pad, m.fc, m.pam, m.pp, m.nota, QStringLiteral("M"));
    }
    m_destino->AjustaGravador(QStringLiteral("1"));
    // Called after the last reading and the recorder code are handed over, since it tells the
    // destination that the reading has ended.
    m_destino->TerminouLeituraGravador();
    // Set only once the destination has taken everything; an exception before this point leaves
    // the operation unfinished.
    m_operacaoConcluida = true;
    Textos(QStringLiteral("Importação Concluída"), QStringLiteral("Os dados foram importados com sucesso do gravador."));
    Finaliza();
}
