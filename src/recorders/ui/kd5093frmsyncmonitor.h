#pragma once
// The KD5093 dialog: programs the recorder for a new exam or reads it back
// into its exam. Shows TSyncMonitorKD5093's state; closing is refused until
// that allows it.
#include "recorders/ui/painelgravador.h"

#include <QDialog>

class TDestinoGravador;
class TKD5093;
class TSyncMonitorKD5093;
struct KD5093_DADOS_EXAME;

class TpFrmSyncMonitorKD5093 : public QDialog, public TPainelGravador {
    Q_OBJECT
public:
    explicit TpFrmSyncMonitorKD5093(QWidget* pai = nullptr);
    ~TpFrmSyncMonitorKD5093() override;

    void AjustaDestino(TDestinoGravador* destino);
    // Programs the recorder with the exam record, modally; true on success.
    bool ProgramarGravador(const KD5093_DADOS_EXAME* dados);
    // Reads the recorder into its exam, modally; true on success.
    bool LerGravador();
    bool PegaOperacaoConcluida() const;
    TSyncMonitorKD5093* PegaControle() const { return m_controle; }

    // The recorder component (owned by the controller).
    TKD5093* pGravador;

public slots:
    // The close box and Esc go through the closing rule.
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Atualiza();

    TSyncMonitorKD5093* m_controle;
    bool m_mostrado = false;
};

// Set while the dialog exists.
extern TpFrmSyncMonitorKD5093* pFrmSyncMonitorKD5093;
