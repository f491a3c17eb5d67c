#pragma once
// ".:: Pressoria ::..": the dialog that starts a home exam on the Microlife
// BP3AC1PC recorder (operation 333) or downloads its readings into the exam
// whose ids it holds (222). Shows TSyncMonitor's state; only its button
// closes it, once the rules allow.
#include "recorders/microlife3ac1pctransporte.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;
class TDestinoGravador;
class TMICROLIFE3AC1PC;
class TSyncMonitor;

class TpFrmSyncMonitor : public QDialog {
    Q_OBJECT
public:
    // Without a transport the recorder is reached through hidapi.
    explicit TpFrmSyncMonitor(QWidget* pai = nullptr, std::unique_ptr<TTransporteMicrolife> transporte = nullptr);
    ~TpFrmSyncMonitor() override;

    void AjustaOperacao(int idPaciente, int idExame, int operacao);
    void AjustaDestino(TDestinoGravador* destino);
    bool PegaOperacaoConcluida() const;
    TSyncMonitor* PegaControle() const { return m_controle; }

    QLabel* Image1;
    QLabel* Label1;
    QRadioButton* pRadioButtonConectado;
    QRadioButton* pRadioButtonTarefas;
    QRadioButton* pRadioButtonConcluido;
    QLabel* pLabelStatusComunicacao;
    QLabel* pLabelInformacao;
    QPushButton* pBotaoCancelar;
    // The recorder component (owned by the controller).
    TMICROLIFE3AC1PC* pMonitor;

public slots:
    // The close box and Esc go through the closing rule.
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Atualiza();

    TSyncMonitor* m_controle;
    bool m_mostrado = false;
};

// Set while the dialog exists.
extern TpFrmSyncMonitor* pFrmSyncMonitor;
