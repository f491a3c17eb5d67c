/*
 * Decides at start whether a user enters without a password or through the login window, and
 * derives the rights from that user's profile. IniciaSessao picks the user and hands over to
 * EntraAutomaticamente, which falls back to ExecutaLogin when there is no such user. A login that
 * succeeds sets m_usuarioAtual, which PegaPermissoes reads on each call. The settings must be
 * loaded first.
 */
#include "settings/controladorlogin.h"

#include "store/configuracao.h"
#include "exam/exame.h"
#include "settings/controladorusuarios.h"
#include "settings/janelaprincipalconfiguracao.h"
#include "platform/mensagens.h"
#include "store/perfil.h"
#include "store/solvira.h"
#include "store/usuario.h"

TControladorDeLogin* pControladorDeLogin = nullptr;

namespace {
TControladorDeLogin::TFabricaJanelaLogin& FabricaJanela()
{
    static TControladorDeLogin::TFabricaJanelaLogin fabrica;
    return fabrica;
}
} // namespace

TControladorDeLogin::TControladorDeLogin()
{
    if (!pControladorDeLogin)
        pControladorDeLogin = this;
}

TControladorDeLogin::~TControladorDeLogin()
{
    if (pControladorDeLogin == this)
        pControladorDeLogin = nullptr;
}

void TControladorDeLogin::AjustaFabricaJanela(TFabricaJanelaLogin fabrica) { FabricaJanela() = std::move(fabrica); }

bool TControladorDeLogin::IniciaSessao()
{
    // With mode 0, a set flag and no handed-over user, the default user enters; with mode 1 the
    // same settings open the window.
    TConfiguracao& c = *pSolvira->PegaConfiguracao();
    const bool automatico = c.PegaAutoLogin() || IdUsuarioRepassado != 0;
    const int modo = c.PegaTelemedicina();
    if (pJanelaPrincipalConfiguracao)
        pJanelaPrincipalConfiguracao->AjustaTelemedicina(modo == 1, modo == 2);
    if (modo == 1 || modo == 2) {
        // Telemedicine stations log in automatically only a handed-over user.
        if (IdUsuarioRepassado == 0)
            return ExecutaLogin();
        return EntraAutomaticamente(c.PegaUsuarioPorId(IdUsuarioRepassado));
    }
    if (!automatico)
        return ExecutaLogin();
    // A handed-over user wins over the default one, even when the automatic flag is on.
    return EntraAutomaticamente(IdUsuarioRepassado != 0 ? c.PegaUsuarioPorId(IdUsuarioRepassado)
                                                        : c.PegaUsuarioPadrao());
}

bool TControladorDeLogin::EntraAutomaticamente(TUsuario* usuario)
{
    if (!usuario)
        return ExecutaLogin();
    m_usuarioAtual = usuario;
    pSolvira->AjustaUsuarioLogado(usuario);
    return true;
}

bool TControladorDeLogin::ExecutaLogin()
{
    const TFabricaJanelaLogin& fabrica = FabricaJanela();
    if (!fabrica)
        return false;
    std::unique_ptr<TJanelaLogin> janela = fabrica();
    TConfiguracao& c = *pSolvira->PegaConfiguracao();
    const QStringList logins =
        pControladorUsuarios ? pControladorUsuarios->PegaListaLogins() : TControladorUsuarios::LoginsDe(c);
    // The index found in c.Usuarios also fits 'logins', which LoginsDe builds in the same order;
    // it stays -1 when no user has the default ID.
    int selecionado = -1;
    for (int i = 0; i < c.Usuarios.PegaQuantidade() && selecionado < 0; ++i)
        if (c.Usuarios.Item<TUsuario>(i)->PegaID() == c.PegaIDUsuarioPadrao())
            selecionado = i;
    janela->PreencheUsuarios(logins, selecionado);
    for (;;) {
        // Cleared before each showing, so a refused password has to be typed again.
        janela->LimpaSenha();
        if (!janela->Executa())
            return false;
        if (pSolvira->ValidaLogin(janela->UsuarioSelecionado().trimmed(), janela->Senha().trimmed()))
            break;
        MostraMensagem(QStringLiteral("Usuário ou senha inválidos."), QStringLiteral("Erro"), TIconeMensagem::Erro);
    }
    m_usuarioAtual = pSolvira->PegaUsuarioAtual();
    return m_usuarioAtual != nullptr;
}

TPermissoes TControladorDeLogin::PegaPermissoes() const
{
    // Without a user or a profile the answer is a default TPermissoes.
    const TPerfilDeUsuario* perfil = m_usuarioAtual ? m_usuarioAtual->PegaPerfil() : nullptr;
    if (!perfil)
        return {};
    TPermissoes p = TPermissoes::DosPrivilegios(perfil->PegaPrivilegios());
    // Checked on each call and not stored, so the right follows the exam open at that moment.
    if (pSolvira && pSolvira->PegaTipoExameAtual() == ExameMAPATR)
        p.EmitirLaudo = false;
    return p;
}
