#pragma once
// The main window's integration: the component pIntegrador with the seven
// handlers of its events (TEventosIntegrador), its listener opened from the
// settings at start, and the rule of the item "Enviar Laudo ao Integrador":
// shown while integration is on, enabled while the open exam came from an
// order (its integration id is at least 1) and the item is wired.
#include "exchange/integradoreventos.h"
#include "shell/estadotela.h"
#include "shell/servicosprincipal.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QAction;

class TIntegradorPrincipal : public QObject, public TTelaIntegrador {
    Q_OBJECT
public:
    // Not one of the screen states' controls: it follows its own rule.
    static constexpr char NomeItemEnviarLaudo[] = "pMenuItemEnviarLaudoIntegrador";

    // 'exame' answers the open exam, 'ligado' whether the item is wired.
    TIntegradorPrincipal(TJanelaIntegrador& janela, std::function<TExameNaTela()> exame,
                         std::function<bool()> ligado, QObject* pai = nullptr);

    TEventosIntegrador& Eventos() { return m_eventos; }
    // The listening side on the settings' local port (nothing without settings).
    void AbreIntegrador() override;
    // The item, hidden until the rule shows it.
    void AjustaItem(QAction* item);
    void AplicaItem();

private:
    TEventosIntegrador m_eventos;
    std::function<TExameNaTela()> m_exame;
    std::function<bool()> m_ligado;
    QPointer<QAction> m_item;
};
