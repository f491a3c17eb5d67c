#pragma once
// The rights of the logged-in user as the login controller answers them.
// Lower layers (the data module's button rules) ask through this; the
// context hands out the login controller under it.
class TPermissoes {
public:
    virtual ~TPermissoes() = default;
    virtual bool PegaPermissaoAlterarUsuarios() const = 0;
    virtual bool PegaPermissaoImprimir() const = 0;
    virtual bool PegaPermissaoExcluirExames() const = 0;
    virtual bool PegaPermissaoIniciarExames() const = 0;
    virtual bool PegaPermissaoCadastrarPacientes() const = 0;
    virtual bool PegaPermissaoExcluirPacientes() const = 0;
    virtual bool PegaPermissaoVisualizarMedidas() const = 0;
    virtual bool PegaPermissaoEmitirLaudo() const = 0;
    virtual bool PegaPermissaoGerenciarBaseDados() const = 0;
};
