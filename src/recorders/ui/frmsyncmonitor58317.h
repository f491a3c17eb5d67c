#pragma once
// ".:: Pressoria MAPA ::..": the dialog that reads (mode 0), programs
// (mode 1) or checks the batteries of (mode 2) a 58317 recorder through its
// companion program. Shows TSyncMonitor58317's state.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TDestinoGravador;
class TSyncMonitor58317;

class TpFrmSyncMonitor58317 : public QDialog {
    Q_OBJECT
public:
    // 'controle' (owned) lets tests give shorter waits; by default one is made.
    explicit TpFrmSyncMonitor58317(QWidget* pai = nullptr, TSyncMonitor58317* controle = nullptr);
    ~TpFrmSyncMonitor58317() override;

    void AjustaOperacao(int modo, int idPaciente, int idExame, bool mostraMedidas, int quantidadePeriodos);
    void AjustaPeriodo(int indice, int horaInicial, int intervalo, bool bip);
    void AjustaDestino(TDestinoGravador* destino);
    bool PegaOperacaoConcluida() const;
    TSyncMonitor58317* PegaControle() const { return m_controle; }

    QLabel* Label1;
    QRadioButton* pRadioButtonConectado;
    QRadioButton* pRadioButtonTarefas;
    QRadioButton* pRadioButtonConcluido;
    QLabel* pLabelStatus;
    QLabel* pLabelStatuscomunicacao;
    QProgressBar* pProgressBar;
    QPushButton* SpeedButton1;

protected:
    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;

private:
    void Atualiza();

    TSyncMonitor58317* m_controle;
    bool m_mostrado = false;
    bool m_fechado = false;
};

// Set while the dialog exists.
extern TpFrmSyncMonitor58317* pFrmSyncMonitor58317;
