#pragma once
// Users and profiles: the users controller's rules (unique names and
// logins, password confirmation and length, a signature of at most
// 400 × 100 pixels, an administrator profile and user that stay, a profile
// in use and a user responsible for exams that cannot go) and the lists of
// names, doctors and logins other parts ask for. The users window's state
// is a plain structure the controller fills; TFormUsuarios holds the
// window's handlers. One controller per run, made by the application
// context in its "Usuarios" place.
#include "store/controlador.h"

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>

class TConfiguracao;
class TPerfilDeUsuario;
class TUsuario;

struct TTelaUsuarios {
    enum TModo { Navegando = 0, NovoUsuario = 10, AlterandoUsuario = 20, NovoPerfil = 30, AlterandoPerfil = 40 };
    int Modo = Navegando;
    int Pagina = 0;         // 0 "Usuários", 1 "Perfis de Usuários"
    int PaginaUsuarios = 0; // users notebook: 0 browsing, 1 "Dados do Usuário"
    int PaginaPerfis = 0;   // profiles notebook: 0 browsing, 1 "Privilégios do usuário"
    QString Foco;

    // Users, browsing.
    QStringList Usuarios;
    int IndiceUsuario = -1;
    QString PerfilDoUsuario, IdentUsuario, CRMUsuario;
    bool CRMUsuarioVisivel = false;
    QImage Assinatura;
    // Users, editing.
    QString NomeUsuario, Ident, Senha, ConfirmacaoSenha, CRM;
    bool CRMVisivel = false;
    QStringList PerfisUsuario;
    int IndicePerfilUsuario = -1;
    QImage AssinaturaAlteracao;

    // Profiles, browsing and editing: bit n ticks item n.
    QStringList Perfis;
    int IndicePerfil = -1;
    int Privilegios = 0;
    QString Designacao;
    int PrivilegiosPerfil = 0;

    // Caption of every notebook button: empty for the buttons of pages not
    // in view, so that only the visible ones answer their accelerators.
    QMap<QString, QString> Legendas;
};

// Texts of the ten privilege boxes, in bit order.
QStringList TextosPrivilegios();

class TControladorUsuarios : public TControlador {
public:
    TControladorUsuarios();
    ~TControladorUsuarios() override;

    // The open window's state (null while it is closed).
    TTelaUsuarios* Tela = nullptr;
    TPerfilDeUsuario* PerfilAtual = nullptr;
    TUsuario* UsuarioAtual = nullptr;

    const QStringList& PegaListaNomesUsuarios();
    // Names of the users whose profile has the doctor bit.
    const QStringList& PegaListaMedicos();
    // Logins, trimmed, in list order (the login window's list).
    const QStringList& PegaListaLogins();
    const QStringList& PegaListaPerfis();
    static QStringList LoginsDe(const TConfiguracao& c);

    void SelecionaUsuario(int posicao);
    void EditaUsuario();
    void MostraCampoCRM(int posicaoPerfil);
    void MostraAssinatura();
    bool IncluiUsuario(const QString& nome, const QString& crm, const QString& ident, const QString& senha,
                       const QString& confirmacao, int posicaoPerfil, const QByteArray& assinatura);
    bool AlteraUsuario(const QString& nome, const QString& crm, const QString& ident, const QString& senha,
                       const QString& confirmacao, int posicaoPerfil, const QByteArray& assinatura);
    bool ValidaSenha(const QString& senha, const QString& confirmacao);
    void ExcluiUsuario();
    void SelecionaPerfil(int posicao);
    void EditaPerfil();
    void IncluiPerfil(const QString& designacao, int privilegios);
    bool AlteraPerfil(const QString& designacao, int privilegios);
    bool ExcluiPerfil();
    // An exam of any kind names the user as responsible.
    bool UsuarioTemExames(int id);
    // Another listed user has the same name / login, trimmed, with the
    // letters A to Z folded (the user being changed is not counted).
    bool NomeJaExiste(const QString& nome);
    bool LoginJaExiste(const QString& login);

    // The lists were put back: pointers made since are gone.
    void EsqueceAtuais();

private:
    QStringList m_nomes, m_perfis, m_logins;
};

extern TControladorUsuarios* pControladorUsuarios;

// The handlers of "Usuários". The window copies what the user typed into
// the state before each handler and shows the state after it.
class TFormUsuarios {
public:
    TFormUsuarios();
    ~TFormUsuarios();
    TFormUsuarios(const TFormUsuarios&) = delete;
    TFormUsuarios& operator=(const TFormUsuarios&) = delete;

    TTelaUsuarios Tela;

    void FormShow();
    void pBotaoNovoUsuarioClick();
    void pBotaoAlterarUsuarioClick();
    void pBotaoUsuarioOkClick();
    void pBotaoCancelarUsuarioClick();
    void pComboBoxPerfilChange(int posicao);
    void pComboBoxUsuariosChange(int posicao);
    void pComboBoxPerfisChange(int posicao);
    void pBotaoExcluirUsuarioClick();
    // The file the open dialog gave.
    void pBotaoAlterarAssinaturaClick(const QString& arquivo);
    void pBotaoNovoPerfilClick();
    void pBotaoAlterarPerfilClick();
    void pBotaoOkPerfilClick();
    void pBotaoCancelarPerfilClick();
    void pBotaoExcluirPerfilClick();
    bool PodeTrocarPagina() const { return Tela.Modo == TTelaUsuarios::Navegando; }
    void pPageControlUsuariosEPerfisChange(int pagina);
    bool PodeFechar() const { return Tela.Modo == TTelaUsuarios::Navegando; }
    // The bottom "&Ok": saves the settings with their lists.
    void pBotaoOkUsuariosClick();
    void AjustaBotoes();
};

// A signature picture within the users window's bound: true when it fits
// 400 × 100 pixels.
bool AssinaturaCabe(const QImage& imagem);
