#pragma once
// The rules of the KD5093 dialog, without widgets: it drives a TKD5093
// through the programming of a new exam (mode 1) or a reading (mode 2),
// keeps what the dialog shows (three stage marks, two texts, a progress
// bar, the button) and imports the reading into its exam through the exam
// workflow's call-backs. The window binds its widgets to Tela() and Mudou().
#include "recorders/kd5093memoria.h"

#include <QObject>
#include <QString>

class QTimer;
class TDestinoGravador;
class TKD5093;
class TLinhaKD5093;

// What the dialog shows.
struct TTelaSyncKD5093 {
    enum TCor { CorPadrao, CorCinza, CorVermelha };
    bool conectado = false; // "Conectando"
    bool tarefas = false;   // "Executando Tarefas"
    bool concluido = false; // "Concluído"
    QString status;         // pLabelStatusComunicacao
    bool statusVisivel = true;
    QString informacao; // pLabelInformacao
    TCor corInformacao = CorPadrao;
    int progresso = 0; // 0 to 100
    QString textoBotao = QStringLiteral("Fechar");
    bool botaoHabilitado = true;
};

class TSyncMonitorKD5093 : public QObject {
    Q_OBJECT
public:
    enum TModo { ModoNenhum = -1, ModoPrograma = 1, ModoLeitura = 2 };
    struct TTempos {
        int inicioMs = 500; // from show to the first step
    };

    explicit TSyncMonitorKD5093(QObject* dono = nullptr);
    // Over the given line (tests); taken by the recorder component.
    explicit TSyncMonitorKD5093(TLinhaKD5093* linha, QObject* dono = nullptr);
    ~TSyncMonitorKD5093() override;

    // Mode 1 with the exam record (kept, not copied: it must outlive the
    // dialog's work); the context's exam kind becomes 0.
    void ProgramarGravador(const KD5093_DADOS_EXAME* dados);
    // Mode 2; the context's exam kind becomes 0.
    void LerGravador();
    void AjustaDestino(TDestinoGravador* destino) { m_destino = destino; }
    void AjustaTempos(const TTempos& tempos) { m_tempos = tempos; }
    bool PegaOperacaoConcluida() const { return m_sucesso; }
    void GravaLog(const QString& texto);

    // The window's events.
    void FormShow();
    void pBotaoCancelarClick();
    // Closing is allowed only once the dialog is closable; it then stops
    // the start timer and disconnects, which ends every wait at once.
    bool FormCloseQuery();

    const TTelaSyncKD5093& Tela() const { return m_tela; }
    bool PegaFechavel() const { return m_fechavel; }
    int PegaModo() const { return m_modo; }
    // Readings the last import skipped for a time that does not exist.
    int PegaDescartadas() const { return m_descartadas; }

    // The recorder component, created and freed with this object.
    TKD5093* const pGravador;

signals:
    void Mudou();
    // The button asked the window to close.
    void Fechar();

private:
    void Liga();
    void TimerInicioTimer();
    void Conectado(bool sucesso);
    void NaoResponde();
    void ExecutaTarefas();
    void pGravadorErro(int erro);
    void pGravadorProgresso(int percentual);
    void pGravadorIdentificado();
    void pGravadorExameLido();
    void pGravadorExameIniciado();
    // Ends the work: the final text, the button enabled, closable.
    void Encerra(const QString& informacao, const QString& textoBotao);
    void Avisa() { emit Mudou(); }

    QTimer* TimerInicio;
    TDestinoGravador* m_destino = nullptr;
    const KD5093_DADOS_EXAME* m_dados = nullptr;
    TTempos m_tempos;
    TTelaSyncKD5093 m_tela;
    int m_modo = ModoNenhum;
    bool m_fechavel = false;
    bool m_sucesso = false;
    bool m_identificando = false;
    int m_descartadas = 0;
};
