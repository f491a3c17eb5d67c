#pragma once

// Bit positions of a profile's stored privilege set.
enum TBitPrivilegio {
    PrivilegioMedico = 0,
    PrivilegioAlterarUsuarios,
    PrivilegioImprimir,
    PrivilegioExcluirExames,
    PrivilegioIniciarExames,
    PrivilegioCadastrarPacientes,
    PrivilegioExcluirPacientes,
    PrivilegioVisualizarMedidas,
    PrivilegioEmitirLaudo,
    PrivilegioGerenciarBaseDados,
};
// The rights of a user, one value for every reader: the login controller
// answers it from the logged-in user's profile, the main window's screen
// states and the data module's buttons read it. All false without a
// logged-in user.
struct TPermissoes {
    bool AlterarUsuarios = false;
    bool Imprimir = false;
    bool ExcluirExames = false;
    bool IniciarExames = false;
    bool CadastrarPacientes = false;
    bool ExcluirPacientes = false;
    bool VisualizarMedidas = false;
    bool EmitirLaudo = false;
    bool GerenciarBaseDados = false;

    // From a profile's privilege set: bit 0 "Médico", then the nine rights
    // in the order above (the order of the users window's boxes).
    static TPermissoes DosPrivilegios(int privilegios)
    {
        auto bit = [privilegios](int n) { return ((privilegios >> n) & 1) != 0; };
        TPermissoes p;
        p.AlterarUsuarios = bit(PrivilegioAlterarUsuarios);
        p.Imprimir = bit(PrivilegioImprimir);
        p.ExcluirExames = bit(PrivilegioExcluirExames);
        p.IniciarExames = bit(PrivilegioIniciarExames);
        p.CadastrarPacientes = bit(PrivilegioCadastrarPacientes);
        p.ExcluirPacientes = bit(PrivilegioExcluirPacientes);
        p.VisualizarMedidas = bit(PrivilegioVisualizarMedidas);
        p.EmitirLaudo = bit(PrivilegioEmitirLaudo);
        p.GerenciarBaseDados = bit(PrivilegioGerenciarBaseDados);
        return p;
    }

    bool operator==(const TPermissoes&) const = default;
};

// Who answers the logged-in user's rights (the login controller, in a
// higher library); the context hands its answer to the lower layers.
class TFontePermissoes {
public:
    virtual ~TFontePermissoes() = default;
    virtual TPermissoes PegaPermissoes() const = 0;
};
