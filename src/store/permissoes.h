#pragma once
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
        p.AlterarUsuarios = bit(1);
        p.Imprimir = bit(2);
        p.ExcluirExames = bit(3);
        p.IniciarExames = bit(4);
        p.CadastrarPacientes = bit(5);
        p.ExcluirPacientes = bit(6);
        p.VisualizarMedidas = bit(7);
        p.EmitirLaudo = bit(8);
        p.GerenciarBaseDados = bit(9);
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
