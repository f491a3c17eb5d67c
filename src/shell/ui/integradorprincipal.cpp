/*
 * Keeps one menu item in step with the settings and the open exam. AplicaItem works the state out
 * afresh on each call and also runs when an order is concluded; it does nothing until AjustaItem
 * has supplied the item.
 */
#include "shell/ui/integradorprincipal.h"

#include "store/configuracao.h"
#include "store/solvira.h"

#include <QAction>

TIntegradorPrincipal::TIntegradorPrincipal(TJanelaIntegrador& janela, std::function<TExameNaTela()> exame,
                                           std::function<bool()> ligado, QObject* pai)
    : QObject(pai), m_eventos(janela), m_exame(std::move(exame)), m_ligado(std::move(ligado))
{
    // Once an order is carried out its exam is open, with its id.
    connect(&m_eventos, &TEventosIntegrador::PedidoConcluido, this, &TIntegradorPrincipal::AplicaItem);
}

void TIntegradorPrincipal::AbreIntegrador()
{
    if (const TConfiguracao* cfg = pSolvira ? pSolvira->PegaConfiguracao() : nullptr)
        m_eventos.AbreIntegrador(*cfg);
}

void TIntegradorPrincipal::AjustaItem(QAction* item)
{
    m_item = item;
    item->setVisible(false);
}

void TIntegradorPrincipal::AplicaItem()
{
    if (!m_item)
        return;
    const TConfiguracao* cfg = pSolvira ? pSolvira->PegaConfiguracao() : nullptr;
    const bool ativo = cfg && cfg->PegaIntegradorAtivado();
    m_item->setVisible(ativo);
    // The exam is asked for only while integration is on. An open exam with id 0 leaves the item
    // visible but disabled.
    const TExameNaTela exame = ativo ? m_exame() : TExameNaTela{};
    m_item->setEnabled(ativo && exame.aberto && exame.idIntegrador >= 1 && m_ligado());
}
