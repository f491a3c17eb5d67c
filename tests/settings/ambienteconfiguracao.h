#pragma once
// Fixture of the settings tests: a fresh database, the settings and login
// controllers registered and made by the application context, the settings
// loaded (the first start on this database), the message boxes recorded and
// a main window that records what the controllers set in it.
#include "bancoteste.h"
#include "mensagensteste.h"
#include "store/configuracao.h"
#include "settings/controladorconfiguracao.h"
#include "settings/controladoresconfiguracao.h"
#include "settings/controladorlogin.h"
#include "settings/janelaprincipalconfiguracao.h"
#include "store/perfil.h"
#include "store/solvira.h"
#include "store/usuario.h"

#include <QStringList>
#include <memory>

class TJanelaPrincipalFalsa : public TJanelaPrincipalConfiguracao {
public:
    void MostraPainelInformacao(bool visivel) override { eventos << (visivel ? "painel+" : "painel-"); }
    void FixaPainelLateralAberto() override { eventos << "lateral"; }
    void AjustaTelemedicina(bool central, bool pontoRemoto) override
    {
        eventos << QStringLiteral("telemedicina %1%2").arg(int(central)).arg(int(pontoRemoto));
    }
    QStringList eventos;
};

class TAmbienteConfiguracao {
public:
    // Without loading, the test writes workstation values first and loads itself.
    explicit TAmbienteConfiguracao(bool carrega = true) : m_banco(m_amb)
    {
        pJanelaPrincipalConfiguracao = &janela;
        RegistraControladoresConfiguracao();
        m_solvira = std::make_unique<TSolvira>();
        if (carrega)
            pControladorConfiguracao->CarregaConfiguracao();
    }
    ~TAmbienteConfiguracao()
    {
        m_solvira.reset();
        pJanelaPrincipalConfiguracao = nullptr;
    }

    TConfiguracao* Config() { return pSolvira->PegaConfiguracao(); }
    TAmbienteTeste& Ambiente() { return m_amb; }
    TBancoTeste& Banco() { return m_banco; }
    // A new context on the same database and workstation (a second start).
    void Reinicia()
    {
        m_solvira.reset();
        m_solvira = std::make_unique<TSolvira>();
        pControladorConfiguracao->CarregaConfiguracao();
    }

    // A user with a profile of its own, saved with the settings.
    TUsuario* NovoUsuario(const QString& nome, const QString& ident, const QString& senha, int privilegios)
    {
        TPerfilDeUsuario* perfil = Config()->AdicionaPerfil(QStringLiteral("Perfil de ") + nome, privilegios);
        TUsuario* u = Config()->AdicionaUsuario(nome, QString(), ident, senha, perfil);
        pControladorConfiguracao->GravaConfiguracao();
        return u;
    }

    TMensagensTeste mensagens;
    TJanelaPrincipalFalsa janela;

private:
    TAmbienteTeste m_amb;
    TBancoTeste m_banco;
    std::unique_ptr<TSolvira> m_solvira;
};
