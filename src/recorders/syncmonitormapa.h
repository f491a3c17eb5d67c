#pragma once
// The rules of the RIVO-04/05 and ZozaDO-05 dialog, without widgets: it
// drives a TABPM04 through a reading (mode 1301) or the start of a new exam
// (mode 1302), keeps what the dialog shows (three stage marks, two texts, a
// progress bar, the button) and calls the exam workflow back through a
// TDestinoGravador. The window binds its widgets to Tela() and Mudou().
#include "platform/datahora.h"
#include "recorders/importacaogravador.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QTimer;
class TABPM04;
class TDestinoGravador;

// What the dialog shows.
struct TTelaSyncMapa {
    QString modelo;            // Label1
    bool conectado = false;    // "Conectando"
    bool tarefas = false;      // "Executando Tarefas"
    bool concluido = false;    // "Concluído"
    QString status;            // pLabelStatusComunicacao
    QString informacao;        // pLabelInformacao
    int progresso = 0;
    int progressoMaximo = 2;
    QString textoBotao = QStringLiteral("Fechar");
    bool botaoHabilitado = true;
};

class TSyncMonitorMapa : public QObject {
    Q_OBJECT
public:
    enum TModo { ModoLeitura = 1301, ModoInicio = 1302 };
    // The dialog's own waits. Tests of failures may shorten them.
    struct TTempos {
        int inicioMs = 500; // from show to the first step
        int pausaMs = 300;  // between steps
    };

    explicit TSyncMonitorMapa(QObject* dono = nullptr);
    ~TSyncMonitorMapa() override;

    // Stores the operation and sets the context's current exam kind to 0.
    void AjustaOperacao(int modo, int idPaciente, int idExame, bool mostraMedidas, int pressaoMaxima, int tipoManguito,
                        TDateTime inicio, int tipoGravador);
    void AjustaDestino(TDestinoGravador* destino) { m_destino = destino; }
    void AjustaTempos(const TTempos& tempos) { m_tempos = tempos; }
    // True when the start or the import succeeded.
    bool PegaOperacaoConcluida() const { return m_operacaoConcluida; }

    // The window's events.
    void FormShow();
    void pBotaoCancelarClick();
    // Closing is allowed only once the dialog is closable; it then disconnects.
    bool FormCloseQuery();

    const TTelaSyncMapa& Tela() const { return m_tela; }
    bool PegaFechavel() const { return m_fechavel; }
    QString PegaNumeroSerie() const { return m_numeroSerie; }
    int PegaModo() const { return m_modo; }
    int PegaTipoGravador() const { return m_tipoGravador; }

    // The recorder component, created and freed with this object.
    TABPM04* const pMonitor;

signals:
    void Mudou();
    // The button asked the window to close.
    void Fechar();

private:
    void StartTimer();
    void ContinuaAposNumeroSerie();
    void pMonitorOEV0_MonitorNaoResponde(bool value);
    void pMonitorOEV2_NumeroSerieMonitor(const QString& serial, bool inicio);
    void pMonitorLEV1_IdentidadeExame(const QString& paciente, const QString& exame);
    void pMonitorLEV2_ProntoPraLerMedidas(bool value, int medidas, int blocos);
    void pMonitorLEV3_TemMedidasPronta(bool value);
    void pMonitorLEV4_NovaMedida(int qtdMedidas, TDateTime dataHora, int pas, int pad, int pulso, int pp, int pam,
                                 const QString& nota, const QString& tipo);
    void pMonitorLEV5_TerminouTratarMedidas();
    void pMonitorEV1_DataAtualizada(bool value);
    void pMonitorEV2_EscreveuPacienteExame(bool value);
    void pMonitorEV3_HistoricoAtualizado(bool value);
    void pMonitorEV4_MedidaIncluida(bool value);
    void pMonitorIncrementaProgresso();
    void ImportaMedidas();
    // A write of the start answered: progress 1 of 'maximo'; on success the
    // status, the pause, then the next step and one more step of progress.
    void PassoDoInicio(bool value, int maximo, const QString& status, std::function<void()> passo);

    // An ending: the final text, the button enabled and the dialog closable.
    void Encerra(const QString& informacao, const QString& textoBotao);
    // Runs a step; an error ends the operation with its message.
    template <class F>
    void Protegido(F&& passo);
    void Progresso(int valor, int maximo);
    void Avisa() { emit Mudou(); }
    QString IdentidadeGravador() const;

    TTempos m_tempos;
    QTimer* m_start;
    TDestinoGravador* m_destino = nullptr;
    std::unique_ptr<TImportacaoGravador> m_importacao;
    TTelaSyncMapa m_tela;
    int m_idPaciente = 0;
    int m_idExame = 0;
    int m_modo = ModoLeitura;
    int m_tipoManguito = 0;
    int m_pressaoMaxima = 0;
    int m_tipoGravador = 0;
    int m_numeroMedidas = 0;
    bool m_mostraMedidas = false;
    bool m_operacaoConcluida = false;
    bool m_portaValida = true;
    bool m_fechavel = false;
    bool m_falhou = false;
    QString m_numeroSerie;
    TDateTime m_dataHoraInicio = 0;
};
