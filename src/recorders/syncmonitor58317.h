#pragma once
// The rules of the 58317 dialog, without widgets. The recorder is driven by
// its companion program through TCanal58317: this class starts it, sends
// the steps of a reading (mode 0), a programming (mode 1) or a battery check
// (mode 2), follows the companion's answers, keeps what the dialog shows
// (three stage marks, a headline, a detail, a progress bar), builds the
// readings from their field-by-field messages and hands them to the exam
// workflow through a TDestinoGravador. The window binds its widgets to
// Tela() and Mudou().
#include "platform/datahora.h"
#include "recorders/canal58317.h"
#include "recorders/dialogosgravador.h"

#include <QObject>
#include <QString>
#include <vector>

class QTimer;
class TDestinoGravador;

// What the dialog shows.
struct TTela58317 {
    bool conectado = false;  // "Conectando"
    bool tarefas = false;    // "Executando Tarefas"
    bool concluido = false;  // "Concluído"
    QString status;          // pLabelStatus: the headline
    QString comunicacao;     // pLabelStatuscomunicacao: the detail
    int progresso = 0;
    int progressoMaximo = 100;
};

// One reading as its field messages build it.
struct TMedida58317 {
    TDateTime dataHora = 0;
    int dia = 0, mes = 0, ano = 0, hora = 0, minuto = 0;
    int pas = 0, pad = 0, fc = 0, pam = 0, pp = 0, codigo = 0;
    QString nota;
    bool completa = false;  // field 10 came
    bool dataValida = false; // and the fields make a real date and time
};

namespace sync58317 {
// Messages of the exchange (window message numbers of the companion).
enum TMensagem : qint32 {
    Erro = 1523,
    Conecta = 1525,
    LeExame = 1526,
    ProgramacaoTerminada = 1527,
    IdPaciente = 1528,
    IdExame = 1529,
    Progresso = 1530,
    Sincroniza = 1531,
    Modelo = 1534,
    Trava = 1535,
    JaLido = 1536,
    BateriaPrincipal = 1537,
    BateriaNiCd = 1538,
    SemIdentificacao = 1539,
    QuantidadeMedidas = 1540,
    FimOperacao = 1541,
    CampoMedida = 1542,
    OpcaoDisplay = 1543,
    Periodo = 1544,
    FimPeriodos = 1545,
    LimpaConfiguracao = 1546,
    AjustaDataHora = 1547,
    GravaPacienteExame = 1548,
    ProgramaPeriodos = 1549,
    ProgramaDisplay = 1550,
    Fim = 1554,
};
// Beep × 2048 + start hour (5 bits) × 64 + interval (6 bits, minutes).
int CodigoPeriodo(int horaInicial, int intervalo, bool bip);
// The detail shown for an error number of message 1523.
QString TextoErro(int numero);
// "/dev/ttySn" → n + 1; any other port 0.
int NumeroPorta(const QString& porta);
// The recorder can hold only this many readings (10-bit index).
inline constexpr int kMaiorQuantidade = 1024;
} // namespace sync58317

// The dialog's own waits. Tests may shorten them.
struct TTempos58317 {
    int inicioMs = 500; // from show to the first message
    int prazoEnvioMs = canal58317::kPrazoEnvioMs;
};

class TSyncMonitor58317 : public QObject {
    Q_OBJECT
public:
    enum TModo { ModoLeitura = 0, ModoPrograma = 1, ModoBaterias = 2 };
    using TTempos = TTempos58317;

    // Starts the companion at once (the window is created just before it
    // is shown).
    explicit TSyncMonitor58317(QObject* dono = nullptr, const TTempos& tempos = TTempos());
    ~TSyncMonitor58317() override;

    // Stores the operation and sets the context's current exam kind to 0;
    // in mode 1 makes room for 'quantidadePeriodos' periods (at most 24, one
    // per hour of the day).
    void AjustaOperacao(int modo, int idPaciente, int idExame, bool mostraMedidas, int quantidadePeriodos);
    void AjustaPeriodo(int indice, int horaInicial, int intervalo, bool bip);
    void AjustaDestino(TDestinoGravador* destino) { m_destino = destino; }
    // True when the programming or the import succeeded.
    bool PegaOperacaoConcluida() const { return m_operacaoConcluida; }

    // The window's events.
    void FormShow();
    void Timer1Timer();
    void SpeedButton1Click();
    void FormClose();
    // One message of the companion (numbers 1523 to 1550; others ignored).
    void Dispatch(const TQuadro58317& mensagem);

    const TTela58317& Tela() const { return m_tela; }
    int PegaModo() const { return m_modo; }
    int PegaIdPaciente() const { return m_idPaciente; }
    int PegaIdExame() const { return m_idExame; }
    const std::vector<TPeriodoGravador>& Periodos() const { return m_periodos; }
    const std::vector<TMedida58317>& Medidas() const { return m_medidas; }
    int PegaQuantidadeMedidas() const { return m_quantidade; }
    TCanal58317* Canal() const { return m_canal; }

signals:
    void Mudou();
    // The button asked the window to close.
    void Fechar();

private:
    qint32 Envia(qint32 numero, qint32 lParam = 0, const QString& texto = QString());
    void Textos(const QString& status, const QString& comunicacao);
    // Checks "Concluído" and ends the exchange.
    void Finaliza();
    void Trata(const TQuadro58317& m);
    void TrataPasso(int numero, bool feito);
    void TrataCampo(int wParam, int lParam);
    void CompletaMedida(TMedida58317& m);
    void ImportaMedidas();
    bool MedidasLegiveis() const;

    TTempos m_tempos;
    TCanal58317* m_canal;
    QTimer* m_timer1;
    TDestinoGravador* m_destino = nullptr;
    TTela58317 m_tela;
    int m_modo = ModoLeitura;
    int m_idPaciente = 0;
    int m_idExame = 0;
    bool m_mostraMedidas = false;
    bool m_operacaoConcluida = false;
    std::vector<TPeriodoGravador> m_periodos;
    int m_quantidade = 0;
    std::vector<TMedida58317> m_medidas;
};
