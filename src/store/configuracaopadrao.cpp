// Factory values of a database that has no settings row yet.
#include "store/configuracao.h"

#include "store/perfil.h"
#include "store/protocolo.h"
#include "store/solvira.h"
#include "store/tipoexame.h"
#include "store/usuario.h"

void TConfiguracao::CarregaPadroesDeFabrica()
{
    // The workstation's store was read first: what it already holds was
    // chosen on this workstation and stays.
    const auto seAusente = [](const char* secao, const char* nome, auto ajusta) {
        if (!ValorNoRegistro(QString::fromLatin1(secao), QString::fromLatin1(nome)))
            ajusta();
    };
    AjustaAutoLogin(true);
    seAusente("Geral\\MRPA", "ApagarDadosMonitor", [this] { AjustaApagarDadosMonitorMRPA(true); });
    seAusente("Geral\\MRPA", "AvisoMonitorIniciado", [this] { AjustaAvisoMonitorIniciadoMRPA(true); });
    seAusente("Geral\\MRPA", "MarcarMedidasDefault", [this] { AjustaMarcarMedidasDefaultMRPA(true); });
    seAusente("Geral", "PrimeiraExecucao", [this] { AjustaPrimeiraExecucao(true); });
    AjustaIDProtocoloPadrao(1);
    AjustaIDProtocoloPadraoMAPA(2);
    AjustaIDUsuarioPadrao(1);
    AjustaIDResponsavelPadrao(1);
    AjustaEnderecoServico(QStringLiteral("Seu Endereço"));
    AjustaNomeServico(QStringLiteral("Sua Clínica"));
    AjustaFoneServico(QStringLiteral("Seu Telefone"));
    AjustaEmailServico(QStringLiteral("Seu e-Mail"));
    seAusente("Geral", "EstiloInterface", [this] { AjustaEstiloInterface(2); });
    CriaPerfilPadrao();
    CriaUsuarioPadrao();
    CriaProtocoloPadrao();
}

void TConfiguracao::CriaPerfilPadrao()
{
    Perfis.Limpa();
    Perfis.Adiciona(new TPerfilDeUsuario); // "Administrador", every right
}

void TConfiguracao::CriaUsuarioPadrao()
{
    Usuarios.Limpa();
    // Position 0 over the whole list: the new administrator profile after
    // CriaPerfilPadrao, else the first profile read.
    AdicionaUsuario(QStringLiteral("Usuário default"), QString(), QStringLiteral("Administrador"),
                    TSolvira::SenhaAdministradorInicial(), Perfis.Item<TPerfilDeUsuario>(0));
}

void TConfiguracao::CriaProtocoloPadrao()
{
    Protocolos.Limpa();
    AdicionaProtocolo(QStringLiteral("Protocolo de MRPA 5 dias - Diretriz SBC"), ExameNenhum, 0, -1, 0, -1, -1, false,
                      false,
                      QStringLiteral("Protocolo de MRPA segundo a II Diretriz para Uso da Monitorização Residencial "
                                     "da Pressão Arterial - 2005."));
}
