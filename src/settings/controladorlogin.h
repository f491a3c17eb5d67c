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

// Profile bits, in the order of the users window's boxes.
enum TPrivilegio : int {
    PrivilegioMedico = 0,
    PrivilegioAlterarUsuarios = 1,
    PrivilegioImprimir = 2,
    PrivilegioExcluirExames = 3,
    PrivilegioIniciarExames = 4,
    PrivilegioCadastrarPacientes = 5,
    PrivilegioExcluirPacientes = 6,
    PrivilegioVisualizarMedidas = 7,
    PrivilegioEmitirLaudo = 8,
    PrivilegioGerenciarBaseDados = 9,
};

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

class TControladorDeLogin : public TControlador, public TPermissoes {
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

    bool PegaPermissaoAlterarUsuarios() const override;
    bool PegaPermissaoImprimir() const override;
    bool PegaPermissaoExcluirExames() const override;
    bool PegaPermissaoIniciarExames() const override;
    bool PegaPermissaoCadastrarPacientes() const override;
    bool PegaPermissaoExcluirPacientes() const override;
    bool PegaPermissaoVisualizarMedidas() const override;
    // Never for an open exam of kind 20 ("MAPA TR").
    bool PegaPermissaoEmitirLaudo() const override;
    bool PegaPermissaoGerenciarBaseDados() const override;

    // Makes the login window; installed by the window library. Without it
    // a login that needs the window is refused.
    using TFabricaJanelaLogin = std::function<std::unique_ptr<TJanelaLogin>()>;
    static void AjustaFabricaJanela(TFabricaJanelaLogin fabrica);

private:
    bool TemPrivilegio(TPrivilegio bit) const;
    // Logs 'usuario' in here and in the context; false (and the window
    // instead) when there is no such user.
    bool EntraAutomaticamente(TUsuario* usuario);

    TUsuario* m_usuarioAtual = nullptr;
};

extern TControladorDeLogin* pControladorDeLogin;
