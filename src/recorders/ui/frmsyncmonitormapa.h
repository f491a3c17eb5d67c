#pragma once
// ".:: Pressoria MAPA ::..": the dialog that starts an exam on a RIVO-04/05
// or ZozaDO-05 recorder (mode 1302) or reads one back (mode 1301). Shows
// TSyncMonitorMapa's state; closing is refused until that allows it.
#include "platform/datahora.h"
#include "recorders/ui/painelgravador.h"

#include <QDialog>

class TABPM04;
class TDestinoGravador;
class TSyncMonitorMapa;

class TpFrmSyncMonitorMapa : public QDialog, public TPainelGravador {
    Q_OBJECT
public:
    explicit TpFrmSyncMonitorMapa(QWidget* pai = nullptr);
    ~TpFrmSyncMonitorMapa() override;

    void AjustaOperacao(int modo, int idPaciente, int idExame, bool mostraMedidas, int pressaoMaxima, int tipoManguito,
                        TDateTime inicio, int tipoGravador);
    void AjustaDestino(TDestinoGravador* destino);
    bool PegaOperacaoConcluida() const;
    TSyncMonitorMapa* PegaControle() const { return m_controle; }

    // The recorder component (owned by the controller).
    TABPM04* pMonitor;

public slots:
    // The close box and Esc go through the closing rule.
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Atualiza();

    TSyncMonitorMapa* m_controle;
    bool m_mostrado = false;
};

// Set while the dialog exists.
extern TpFrmSyncMonitorMapa* pFrmSyncMonitorMapa;
