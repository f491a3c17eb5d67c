#pragma once
// Login and the rights of the logged-in user. The login runs at start
// (automatic or with the login window) and on the main window's new-login
// command; the rights are the bits of the user's profile.
#include "store/controlador.h"
#include "store/permissoes.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TUsuario;

// The login window as the controller drives it.
class TJanelaLogin {
public:
    virtual ~TJanelaLogin() = default;
    // The logins in the list and the entry selected (-1: none).
    virtual void PreencheUsuarios(const QStringList& logins, int selecionado) = 0;
    virtual void LimpaSenha() = 0;
    // Shows the window modally: true for OK, false for cancel or close.
    virtual bool Executa() = 0;
    virtual QString UsuarioSelecionado() const = 0;
    virtual QString Senha() const = 0;
};

class TControladorDeLogin : public TControlador, public TFontePermissoes {
public:
    TControladorDeLogin();
    ~TControladorDeLogin() override;

    // The user logged in at the instance that made way for this one (0: none).
    int IdUsuarioRepassado = 0;

    // The login at start: automatic (the settings' flag, or a handed-over
    // user) or with the window. Only an existing user is logged in
    // automatically; otherwise the window opens.
    bool IniciaSessao();
    // The login window, repeated until a valid login or a cancel.
    bool ExecutaLogin();

    TUsuario* PegaUsuarioAtual() const { return m_usuarioAtual; }

    // The logged-in user's rights: the bits of the user's profile, except
    // the report right, never given for an open exam of kind 20 ("MAPA TR").
    TPermissoes PegaPermissoes() const override;
    bool PegaPermissaoAlterarUsuarios() const { return PegaPermissoes().AlterarUsuarios; }
    bool PegaPermissaoImprimir() const { return PegaPermissoes().Imprimir; }
    bool PegaPermissaoExcluirExames() const { return PegaPermissoes().ExcluirExames; }
    bool PegaPermissaoIniciarExames() const { return PegaPermissoes().IniciarExames; }
    bool PegaPermissaoCadastrarPacientes() const { return PegaPermissoes().CadastrarPacientes; }
    bool PegaPermissaoExcluirPacientes() const { return PegaPermissoes().ExcluirPacientes; }
    bool PegaPermissaoVisualizarMedidas() const { return PegaPermissoes().VisualizarMedidas; }
    bool PegaPermissaoEmitirLaudo() const { return PegaPermissoes().EmitirLaudo; }
    bool PegaPermissaoGerenciarBaseDados() const { return PegaPermissoes().GerenciarBaseDados; }

    // Makes the login window; installed by the window library. Without it
    // a login that needs the window is refused.
    using TFabricaJanelaLogin = std::function<std::unique_ptr<TJanelaLogin>()>;
    static void AjustaFabricaJanela(TFabricaJanelaLogin fabrica);

private:
    // Logs 'usuario' in here and in the context; false (and the window
    // instead) when there is no such user.
    bool EntraAutomaticamente(TUsuario* usuario);

    TUsuario* m_usuarioAtual = nullptr;
};

extern TControladorDeLogin* pControladorDeLogin;
