#pragma once
// The rules of the home recorder dialog, without widgets: it drives a
// TMICROLIFE3AC1PC through the start of a home exam (operation 333: write
// the ids, read them back, initialise the recorder) or a download (222: read
// the ids the recorder holds, then its readings, and import them into that
// exam through the shared import step). It keeps what the dialog shows
// (three stage marks, two texts, the button) and calls the exam workflow
// back through a TDestinoGravador. The window binds its widgets to Tela()
// and Mudou().
#include "platform/datahora.h"
#include "recorders/microlife3ac1pctransporte.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QTimer;
class TDestinoGravador;
class TMICROLIFE3AC1PC;

// What the dialog shows.
struct TTelaSyncMonitor {
    bool conectado = false; // "Conectando"
    bool tarefas = false;   // "Executando Tarefas"
    bool concluido = false; // "Concluído"
    QString status = QStringLiteral("Monitor de Pressão Arterial");
    bool statusVisivel = true;
    QString informacao = QStringLiteral("NÃO REMOVA O CABO DO GRAVADOR !!!!");
    QString textoBotao = QStringLiteral("&Cancelar");
    bool botaoHabilitado = true;
};

class TSyncMonitor : public QObject {
    Q_OBJECT
public:
    enum TOperacao {
        OperacaoLerMedidas = 111,
        OperacaoLerIdentificacao = 222,
        OperacaoIniciarExame = 333,
        OperacaoLerBloco = 444,
        OperacaoInicializar = 555,
    };
    // The dialog's own waits; tests may shorten them.
    struct TTempos {
        int terminaProcessoMs = 500; // after the last reading, before the import
        int antesImportarMs = 50;
    };
    // One reading as it came from the recorder.
    struct TMedidaLida {
        TDateTime dataHora = 0;
        int pas = 0;
        int pad = 0;
        int fc = 0;
        int map = 0;
        int pp = 0;
        bool mam = false;
        bool arritmia = false;
    };

    // Without a transport the component uses hidapi.
    explicit TSyncMonitor(QObject* dono = nullptr, std::unique_ptr<TTransporteMicrolife> transporte = nullptr);
    ~TSyncMonitor() override;

    // Stores the ids and the operation (333 start, 222 download) and sets
    // the context's current exam kind to 1 ("MRPA").
    void AjustaOperacao(int idPaciente, int idExame, int operacao);
    void AjustaDestino(TDestinoGravador* destino) { m_destino = destino; }
    void AjustaTempos(const TTempos& tempos) { m_tempos = tempos; }
    // True when the start succeeded or the import finished.
    bool PegaOperacaoConcluida() const { return m_operacaoConcluida; }
    // Runs one operation code.
    void ExecutaOperacao(int codigo);

    // The window's events.
    void IniciaComunicacao(); // on show
    void pBotaoCancelarClick();
    // Closing is allowed only once the button asked for it; it then stops
    // the import and cancels the connection.
    bool FormCloseQuery();

    const TTelaSyncMonitor& Tela() const { return m_tela; }
    bool PegaFechavel() const { return m_fechavel; }
    bool PegaRecebendo() const { return m_recebendo; }
    // The work ended (success or failure): the button says "&Ok".
    bool PegaEncerrado() const { return m_tela.concluido; }
    const std::vector<TMedidaLida>& PegaMedidas() const { return m_medidas; }
    int PegaIdPaciente() const { return m_idPaciente; }
    int PegaIdExame() const { return m_idExame; }

    // The recorder component, created and freed with this object.
    TMICROLIFE3AC1PC* const pMonitor;

signals:
    void Mudou();
    // The button asked the window to close.
    void Fechar();

private:
    void pMonitorMonitorConectadoUSB(bool value);
    void pMonitorNumeroSerieValido(bool value);
    void pMonitorMonitorID(int idPaciente, int idExame);
    void pMonitorNovaMedida(int numero, TDateTime dataHora, int pulso, int pad, int pas, int map, int pp, bool mam,
                            bool arritmia, int total);
    void pMonitorStatusResetMonitor(bool value);
    void pMonitorStatusComunicacao(int erro);
    void timerterminaprocessoTimer();
    void ImportaMedidas();

    // The final stage: "Concluído", the status hidden, the text shown and,
    // unless told otherwise, the button "&Ok".
    void Encerra(const QString& informacao, bool botaoOk = true);
    // A failure ending. It never replaces a success, leaves an import under
    // way alone (every reading is already here), and stops a pending one.
    void Falha(const QString& informacao, bool botaoOk = true);
    // Runs a step; an error ends the work with its message.
    template <class F>
    void Protegido(F&& passo);
    void Avisa() { emit Mudou(); }

    TTempos m_tempos;
    QTimer* m_timerTerminaProcesso;
    QTimer* m_timerImporta;
    TDestinoGravador* m_destino = nullptr;
    TTelaSyncMonitor m_tela;
    bool m_fechavel = false;
    bool m_operacaoConcluida = false;
    bool m_recebendo = false;
    bool m_importando = false;
    bool m_falhou = false;
    int m_idPaciente = 0;
    int m_idExame = 0;
    int m_operacao = 0;
    int m_numeroMedidas = 0;
    int m_reinicios = 0;
    std::vector<TMedidaLida> m_medidas;
};
