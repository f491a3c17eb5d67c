/*
 * Keeps the users and their profiles: the controller checks and changes the lists of the
 * configuration object, and the window's handlers drive it. Both work on one TTelaUsuarios, owned
 * by TFormUsuarios and lent to the controller through Tela: the handlers set the mode and pass the
 * typed fields, and the controller writes back the selection, the lists, the page and the focus.
 * UsuarioAtual and PerfilAtual point into the configuration's lists, so EsqueceAtuais must run
 * after those lists are replaced. Position 0 of either list is the administrator's and is refused
 * for deletion. Saving is a separate step, GravaConfiguracao, called by the handlers.
 */
#include "settings/controladorusuarios.h"

#include "platform/mensagens.h"
#include "settings/controladorconfiguracao.h"
#include "settings/controladorlogin.h"
#include "settings/imagem.h"
#include "store/configuracao.h"
#include "store/entidades.h"
#include "store/perfil.h"
#include "store/solvira.h"
#include "store/usuario.h"
#include "store/permissoes.h"

#include <QImageReader>

TControladorUsuarios* pControladorUsuarios = nullptr;

namespace {

// Dereferences without a check: pSolvira and its configuration must exist before a method that
// uses the lists is called.
TConfiguracao& C() { return *pSolvira->PegaConfiguracao(); }
TControladorUsuarios& Ctl() { return *pControladorUsuarios; }

const QString kPressoria = QStringLiteral("Pressoria");

// A missing profile counts as not being a doctor, so callers can pass the result of PegaPerfil or
// ItemVivo unchecked.
bool Medico(const TPerfilDeUsuario* perfil)
{
    return perfil && ((perfil->PegaPrivilegios() >> PrivilegioMedico) & 1);
}

// Names and logins compare trimmed, with only the letters a to z folded.
QString Chave(const QString& texto)
{
    // " ana " and "ANA" both give "ANA", but "josé" gives "JOSé" and "JOSÉ" stays as it is, so
    // those two count as different.
    QString r = texto.trimmed();
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    return r;
}

// Turns a list position from the window into an object. Position -1 (nothing selected) or one past
// the end gives null, which callers take as "no item".
template <class T>
T* ItemVivo(const TColecaoDeObjetosPersistentes& lista, int indice)
{
    return indice >= 0 && indice < lista.PegaQuantidade() ? lista.Item<T>(indice) : nullptr;
}

// Compares addresses, not contents, and gives -1 when the object is not in the list. Callers
// depend on the position because 0 marks the administrator.
int Posicao(const TColecaoDeObjetosPersistentes& lista, const void* item)
{
    for (int i = 0; i < lista.PegaQuantidade(); ++i)
        if (static_cast<const void*>(lista.PegaItem(i)) == item)
            return i;
    return -1;
}

// A stored signature: bitmap bytes, else a JPEG picture.
QImage LeAssinatura(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QImage();
    // The format is named on each try, so other picture formats are not accepted here; bytes that
    // fit neither give a null image.
    QImage imagem = QImage::fromData(bytes, "BMP");
    if (imagem.isNull())
        imagem = QImage::fromData(bytes, "JPG");
    return imagem;
}

} // namespace

QStringList TextosPrivilegios()
{
    return {QStringLiteral("Médico"),
            QStringLiteral("Permissão para alterar usuários"),
            QStringLiteral("Permissão para imprimir"),
            QStringLiteral("Permissão para excluir exames"),
            QStringLiteral("Permissão para Iniciar exames"),
            QStringLiteral("Permissão para cadastrar pacientes"),
            QStringLiteral("Permissão para excluir pacientes"),
            QStringLiteral("Permissão para visualizar medidas"),
            QStringLiteral("Permissão para emitir laudo"),
            QStringLiteral("Permissão para gerênciar base de dados")};
}

// The limits are inclusive: 400x100 fits, 401x100 does not. A null image measures 0x0 and
// therefore fits.
bool AssinaturaCabe(const QImage& imagem) { return imagem.width() <= 400 && imagem.height() <= 100; }

// The first instance becomes the global one; a later one leaves the pointer alone, and the
// destructor clears it only for the instance that holds it.
TControladorUsuarios::TControladorUsuarios()
{
    if (!pControladorUsuarios)
        pControladorUsuarios = this;
}

TControladorUsuarios::~TControladorUsuarios()
{
    if (pControladorUsuarios == this)
        pControladorUsuarios = nullptr;
}

// ------------------------------------------------------------- lists

const QStringList& TControladorUsuarios::PegaListaNomesUsuarios()
{
    // PegaListaMedicos refills this same m_nomes, so a reference kept from either method changes
    // on the next call of the other. Copy the list to keep it.
    m_nomes.clear();
    const TConfiguracao& c = C();
    for (int i = 0; i < c.Usuarios.PegaQuantidade(); ++i)
        m_nomes << c.Usuarios.Item<TUsuario>(i)->PegaNome();
    return m_nomes;
}

const QStringList& TControladorUsuarios::PegaListaMedicos()
{
    m_nomes.clear();
    const TConfiguracao& c = C();
    for (int i = 0; i < c.Usuarios.PegaQuantidade(); ++i) {
        const auto* u = c.Usuarios.Item<TUsuario>(i);
        // Positions in this list are not positions in c.Usuarios: with users A, B and C where only
        // C is a doctor, C is at 0 here and at 2 there.
        if (Medico(u->PegaPerfil()))
            m_nomes << u->PegaNome();
    }
    return m_nomes;
}

// Keeps one entry per user in list order, blank logins included, so that an index in the result is
// also the user's position. It takes the configuration as a parameter and so works without a
// controller instance.
QStringList TControladorUsuarios::LoginsDe(const TConfiguracao& c)
{
    QStringList logins;
    for (int i = 0; i < c.Usuarios.PegaQuantidade(); ++i)
        logins << c.Usuarios.Item<TUsuario>(i)->PegaIdent().trimmed();
    return logins;
}

const QStringList& TControladorUsuarios::PegaListaLogins()
{
    m_logins = LoginsDe(C());
    return m_logins;
}

const QStringList& TControladorUsuarios::PegaListaPerfis()
{
    m_perfis.clear();
    const TConfiguracao& c = C();
    for (int i = 0; i < c.Perfis.PegaQuantidade(); ++i)
        m_perfis << c.Perfis.Item<TPerfilDeUsuario>(i)->PegaDesignacao();
    return m_perfis;
}

// ------------------------------------------------------------- users

void TControladorUsuarios::SelecionaUsuario(int posicao)
{
    // A position outside the list clears the selection. UsuarioAtual is set even when no window is
    // open; the rest only refreshes the window's state.
    UsuarioAtual = ItemVivo<TUsuario>(C().Usuarios, posicao);
    if (!Tela)
        return;
    Tela->IndiceUsuario = UsuarioAtual ? posicao : -1;
    const TPerfilDeUsuario* perfil = UsuarioAtual ? UsuarioAtual->PegaPerfil() : nullptr;
    Tela->PerfilDoUsuario = perfil ? perfil->PegaDesignacao() : QString();
    Tela->IdentUsuario = UsuarioAtual ? UsuarioAtual->PegaIdent() : QString();
    Tela->CRMUsuarioVisivel = Medico(perfil);
    // The CRM is read only when the profile has the doctor bit, and that can be true only with a
    // user selected, so UsuarioAtual is not null here.
    Tela->CRMUsuario = Tela->CRMUsuarioVisivel ? UsuarioAtual->PegaCRM() : QString();
    MostraAssinatura();
}

void TControladorUsuarios::EditaUsuario()
{
    if (!Tela || !UsuarioAtual)
        return;
    Tela->PerfisUsuario = Tela->Perfis;
    // A profile missing from the list gives -1, which MostraCampoCRM in turn treats as no doctor
    // and hides the field.
    Tela->IndicePerfilUsuario = Posicao(C().Perfis, UsuarioAtual->PegaPerfil());
    MostraCampoCRM(Tela->IndicePerfilUsuario);
    Tela->NomeUsuario = UsuarioAtual->PegaNome();
    Tela->CRM = UsuarioAtual->PegaCRM();
    Tela->Ident = UsuarioAtual->PegaIdent();
    // Left empty on purpose: AlteraUsuario takes two empty password fields as "keep the present
    // password".
    Tela->Senha.clear();
    Tela->ConfirmacaoSenha.clear();
    Tela->PaginaUsuarios = 1;
    Tela->Foco = QStringLiteral("pEditNomeUsuario");
    MostraAssinatura();
}

// Follows the profile chosen on the editing page, not the one stored in the user, so the field
// appears or disappears as the choice changes.
void TControladorUsuarios::MostraCampoCRM(int posicaoPerfil)
{
    if (Tela)
        Tela->CRMVisivel = Medico(ItemVivo<TPerfilDeUsuario>(C().Perfis, posicaoPerfil));
}

void TControladorUsuarios::MostraAssinatura()
{
    if (!Tela)
        return;
    // Both the browsing picture and the editing picture are reset from the stored signature, so a
    // newly picked picture that was not confirmed is dropped by this call.
    const QImage imagem = UsuarioAtual ? LeAssinatura(UsuarioAtual->PegaAssinatura()) : QImage();
    Tela->Assinatura = imagem;
    Tela->AssinaturaAlteracao = imagem;
}

bool TControladorUsuarios::ValidaSenha(const QString& senha, const QString& confirmacao)
{
    // The raw texts are compared, so a trailing space in only one of them is a difference. For the
    // length, "abc " typed twice matches but trims to three characters and is refused.
    if (senha != confirmacao) {
        MostraMensagem(QStringLiteral("A senha fornecida e a confirmação da senha são diferentes"), kPressoria,
                       TIconeMensagem::Erro);
        return false;
    }
    // The password is stored trimmed: the minimum counts what is stored.
    if (senha.trimmed().size() < 4) {
        MostraMensagem(QStringLiteral("A senha deve possuir pelo menos quatro letras ou números"), kPressoria,
                       TIconeMensagem::Erro);
        return false;
    }
    return true;
}

namespace {
// Empties both fields and puts the focus on the first, since the typed text cannot be seen to be
// corrected. It answers false so that callers can return its result directly; the other typed
// fields stay.
bool SenhaRecusada(TTelaUsuarios* tela)
{
    if (tela) {
        tela->Senha.clear();
        tela->ConfirmacaoSenha.clear();
        tela->Foco = QStringLiteral("pEditSenha");
    }
    return false;
}
} // namespace

bool TControladorUsuarios::IncluiUsuario(const QString& nome, const QString& crm, const QString& ident,
                                         const QString& senha, const QString& confirmacao, int posicaoPerfil,
                                         const QByteArray& assinatura)
{
    // The name is tested first and the test stops at the first clash, so a single message is shown
    // even when both name and login are taken.
    if (NomeJaExiste(nome) || LoginJaExiste(ident))
        return false;
    if (!ValidaSenha(senha, confirmacao))
        return SenhaRecusada(Tela);
    TConfiguracao& c = C();
    // The checks, this one included, come before anything is added, so a refusal leaves the list
    // of users as it was.
    TPerfilDeUsuario* perfil = ItemVivo<TPerfilDeUsuario>(c.Perfis, posicaoPerfil);
    if (!perfil)
        return false;
    // The CRM is dropped for a profile without the doctor bit, even if text was left in the hidden
    // field.
    c.AdicionaUsuario(nome, Medico(perfil) ? crm : QString(), ident, senha, perfil, assinatura);
    // The new user is expected at the end of the list; the name is appended to Tela->Usuarios too,
    // which keeps both lists in step by position.
    const int posicao = c.Usuarios.PegaQuantidade() - 1;
    if (Tela) {
        Tela->Usuarios << nome;
        Tela->PaginaUsuarios = 0;
    }
    SelecionaUsuario(posicao);
    return true;
}

bool TControladorUsuarios::AlteraUsuario(const QString& nome, const QString& crm, const QString& ident,
                                         const QString& senha, const QString& confirmacao, int posicaoPerfil,
                                         const QByteArray& assinatura)
{
    TUsuario* u = UsuarioAtual;
    if (!u)
        return false;
    // These tests pass over the user's own entry only while Tela->Modo is AlterandoUsuario, so the
    // mode must be set before this method is called.
    if (NomeJaExiste(nome) || LoginJaExiste(ident))
        return false;
    // One filled field is enough to ask for a new password: "abcd" with an empty confirmation goes
    // to ValidaSenha and is refused as different.
    const bool novaSenha = !(senha.isEmpty() && confirmacao.isEmpty());
    if (novaSenha && !ValidaSenha(senha, confirmacao))
        return SenhaRecusada(Tela);
    TConfiguracao& c = C();
    TPerfilDeUsuario* administrador = ItemVivo<TPerfilDeUsuario>(c.Perfis, 0);
    TPerfilDeUsuario* perfil = ItemVivo<TPerfilDeUsuario>(c.Perfis, posicaoPerfil);
    // Keeps an administrator in the system. Choosing profile 2 for the sole holder of profile 0
    // shows the message and puts the profile back to 0, but the method goes on and the name,
    // login, password and signature are still changed.
    if (posicaoPerfil != 0) {
        bool outroAdministrador = false;
        for (int i = 0; i < c.Usuarios.PegaQuantidade() && !outroAdministrador; ++i) {
            const auto* outro = c.Usuarios.Item<TUsuario>(i);
            outroAdministrador = outro != u && administrador && outro->PegaPerfil() == administrador;
        }
        if (!outroAdministrador) {
            MostraMensagem(QStringLiteral("Não existe outro usuário cadastrado como administrador.\n"
                                          "A alteração do perfil não será permitida."),
                           kPressoria, TIconeMensagem::Nenhum);
            perfil = administrador;
        }
    }
    // Last exit before the first change, so a false result means the user was not touched.
    if (!perfil)
        return false;
    u->AjustaNome(nome);
    u->AjustaCRM(Medico(perfil) ? crm : QString());
    if (novaSenha)
        u->AjustaSenha(senha);
    u->AjustaPerfil(perfil);
    u->AjustaIdent(ident);
    u->AjustaAssinatura(assinatura);
    if (Tela)
        Tela->PaginaUsuarios = 0;
    return true;
}

void TControladorUsuarios::ExcluiUsuario()
{
    TConfiguracao& c = C();
    TUsuario* u = UsuarioAtual;
    // A null UsuarioAtual is not dereferenced by Posicao, which only compares addresses; the next
    // test then leaves.
    const int posicao = Posicao(c.Usuarios, u);
    if (!u || posicao < 0)
        return;
    // Goes by position and not by profile: another user with the administrator profile can be
    // deleted, the first in the list cannot.
    if (posicao == 0) {
        MostraMensagem(QStringLiteral("Este usuário é o administrador do sistema e não pode ser excluído."),
                       kPressoria, TIconeMensagem::Nenhum);
        return;
    }
    // Exams refer to the responsible user by ID, so this test has to come before the removal.
    if (UsuarioTemExames(u->PegaID())) {
        MostraMensagem(QStringLiteral("O usuário está cadastrado em algum exame e não pode ser excluído."),
                       kPressoria, TIconeMensagem::Informacao);
        return;
    }
    c.RemoveUsuario(u);
    // Read again after the removal, because the users behind the deleted one have moved up by one
    // position.
    if (Tela)
        Tela->Usuarios = PegaListaNomesUsuarios();
    // Also replaces UsuarioAtual, which until here still points to the removed user.
    SelecionaUsuario(0);
}

bool TControladorUsuarios::UsuarioTemExames(int id)
{
    // A user never saved is responsible for nothing.
    if (id == 0)
        return false;
    // The search ends at the first table with a match, and FIRST 1 asks for a single row, as only
    // the existence of an exam matters.
    for (const char* sql : {"SELECT FIRST 1 ID FROM EXAMES WHERE IDRESPONSAVEL = :ID",
                            "SELECT FIRST 1 ID FROM EXAMESITB WHERE IDRESPONSAVEL = :ID",
                            "SELECT FIRST 1 ID FROM EXAMESAFR WHERE IDRESPONSAVEL = :ID"}) {
        bool tem = false;
        entidades::LeLinhaPorID(QString::fromLatin1(sql), id, [&tem](const db::TRegistro&) { tem = true; });
        if (tem)
            return true;
    }
    return false;
}

// Shows the message itself, so callers just stop on true.
bool TControladorUsuarios::NomeJaExiste(const QString& nome)
{
    const TConfiguracao& c = C();
    const QString chave = Chave(nome);
    for (int i = 0; i < c.Usuarios.PegaQuantidade(); ++i) {
        const auto* u = c.Usuarios.Item<TUsuario>(i);
        // While changing a user, the entry is not compared with itself, or keeping the same name
        // would be refused. For a new user UsuarioAtual is still the one last browsed and must be
        // compared like the others.
        if (Tela && Tela->Modo == TTelaUsuarios::AlterandoUsuario && u == UsuarioAtual)
            continue;
        if (Chave(u->PegaNome()) == chave) {
            MostraMensagem(QStringLiteral("Existe um usuário com o mesmo nome, escolha outro nome."), kPressoria,
                           TIconeMensagem::Nenhum);
            return true;
        }
    }
    return false;
}

bool TControladorUsuarios::LoginJaExiste(const QString& login)
{
    const TConfiguracao& c = C();
    const QString chave = Chave(login);
    // "Remoto" is the hidden user of telemedicine: a listed user with that
    // login would never be listed again.
    bool existe = chave == QLatin1String("REMOTO");
    for (int i = 0; i < c.Usuarios.PegaQuantidade() && !existe; ++i) {
        const auto* u = c.Usuarios.Item<TUsuario>(i);
        if (Tela && Tela->Modo == TTelaUsuarios::AlterandoUsuario && u == UsuarioAtual)
            continue;
        existe = Chave(u->PegaIdent()) == chave;
    }
    if (existe)
        MostraMensagem(QStringLiteral("Existe um usuário com o mesmo login, escolha outro login."), kPressoria,
                       TIconeMensagem::Nenhum);
    return existe;
}

// ---------------------------------------------------------- profiles

void TControladorUsuarios::SelecionaPerfil(int posicao)
{
    // PerfilAtual is independent of UsuarioAtual: choosing a profile here does not change the
    // selected user or that user's profile.
    PerfilAtual = ItemVivo<TPerfilDeUsuario>(C().Perfis, posicao);
    if (!Tela)
        return;
    Tela->IndicePerfil = PerfilAtual ? posicao : -1;
    Tela->Privilegios = PerfilAtual ? PerfilAtual->PegaPrivilegios() : 0;
    MostraAssinatura();
}

void TControladorUsuarios::EditaPerfil()
{
    if (!Tela || !PerfilAtual)
        return;
    Tela->Designacao = PerfilAtual->PegaDesignacao();
    // The editing page works on its own copy of the bits; Tela->Privilegios keeps those shown
    // while browsing, so a cancel has nothing to undo.
    Tela->PrivilegiosPerfil = PerfilAtual->PegaPrivilegios();
    Tela->PaginaPerfis = 1;
    Tela->Foco = QStringLiteral("pEditDesignacao");
    MostraAssinatura();
}

void TControladorUsuarios::IncluiPerfil(const QString& designacao, int privilegios)
{
    TConfiguracao& c = C();
    c.AdicionaPerfil(designacao, privilegios);
    if (Tela)
        Tela->Perfis << designacao;
    // The added profile is expected at the end and becomes the current one.
    SelecionaPerfil(c.Perfis.PegaQuantidade() - 1);
}

bool TControladorUsuarios::AlteraPerfil(const QString& designacao, int privilegios)
{
    TConfiguracao& c = C();
    const int posicao = Posicao(c.Perfis, PerfilAtual);
    if (!PerfilAtual || posicao < 0)
        return false;
    // The first profile must keep the right to change users, or nobody holding it could give that
    // right back. The other bits of this profile may be cleared.
    if (posicao == 0 && !((privilegios >> PrivilegioAlterarUsuarios) & 1)) {
        MostraMensagem(QStringLiteral("O administrador deve possuir privilegios para criar e alterar usuarios."),
                       kPressoria, TIconeMensagem::Nenhum);
        return false;
    }
    PerfilAtual->AjustaDesignacao(designacao);
    PerfilAtual->AjustaPrivilegios(privilegios);
    if (Tela && posicao < Tela->Perfis.size())
        Tela->Perfis[posicao] = designacao;
    // Selecting the same position again copies the new bits to the browsing page.
    SelecionaPerfil(posicao);
    return true;
}

bool TControladorUsuarios::ExcluiPerfil()
{
    TConfiguracao& c = C();
    const int posicao = Posicao(c.Perfis, PerfilAtual);
    if (!PerfilAtual || posicao < 0)
        return false;
    if (posicao == 0) {
        MostraMensagem(QStringLiteral("Este perfil é o de administrador do sistema e não pode ser excluído."),
                       kPressoria, TIconeMensagem::Nenhum);
        return false;
    }
    // Users hold their profile by pointer, so it may be removed only when no user refers to it.
    // One user is enough to refuse.
    for (int i = 0; i < c.Usuarios.PegaQuantidade(); ++i)
        if (c.Usuarios.Item<TUsuario>(i)->PegaPerfil() == PerfilAtual) {
            MostraMensagem(QStringLiteral("Existem usuários com este perfil.\nImpossível excluí-lo."), kPressoria,
                           TIconeMensagem::Nenhum);
            return false;
        }
    c.RemovePerfil(PerfilAtual);
    if (Tela)
        Tela->Perfis = PegaListaPerfis();
    // PerfilAtual still points to the removed profile at this point; going to the first one
    // replaces it.
    SelecionaPerfil(0);
    return true;
}

// For use after the lists were replaced. The old pointers may lead to objects that are gone, so
// they are compared only as addresses and not dereferenced; one still in its list is kept.
void TControladorUsuarios::EsqueceAtuais()
{
    const TConfiguracao& c = C();
    auto mantido = [](const TColecaoDeObjetosPersistentes& lista, const void* objeto) {
        for (const TObjetoPersistente* o : lista.PegaItens())
            if (static_cast<const void*>(o) == objeto)
                return true;
        return false;
    };
    if (!mantido(c.Usuarios, UsuarioAtual))
        UsuarioAtual = nullptr;
    if (!mantido(c.Perfis, PerfilAtual))
        PerfilAtual = nullptr;
}

// ======================================================= users window

TFormUsuarios::TFormUsuarios() { Ctl().Tela = &Tela; }

TFormUsuarios::~TFormUsuarios()
{
    // The controller may be gone already, and a newer window may have lent its own state; in both
    // cases there is nothing to take back.
    if (pControladorUsuarios && Ctl().Tela == &Tela)
        Ctl().Tela = nullptr;
}

void TFormUsuarios::FormShow()
{
    // The mode and pages are reset at each showing, because the same window may have been left in
    // the middle of an edit.
    Tela.Modo = TTelaUsuarios::Navegando;
    Tela.Pagina = 0;
    Tela.PaginaUsuarios = 0;
    Tela.Usuarios = Ctl().PegaListaNomesUsuarios();
    // With an empty list this selects nothing and leaves the index at -1.
    Ctl().SelecionaUsuario(0);
    Tela.PaginaPerfis = 0;
    Tela.Perfis = Ctl().PegaListaPerfis();
    Ctl().SelecionaPerfil(0);
    Tela.Foco = QStringLiteral("pComboBoxUsuarios");
    // Goes last here and in the other handlers, since the captions depend on the tab and pages set
    // before it.
    AjustaBotoes();
}

void TFormUsuarios::pBotaoNovoUsuarioClick()
{
    // UsuarioAtual is not changed, so after a cancel the user browsed before is still the current
    // one.
    Tela.Modo = TTelaUsuarios::NovoUsuario;
    Tela.NomeUsuario.clear();
    Tela.Senha.clear();
    Tela.ConfirmacaoSenha.clear();
    Tela.CRM.clear();
    Tela.Ident.clear();
    Tela.AssinaturaAlteracao = QImage();
    Tela.PerfisUsuario = Ctl().PegaListaPerfis();
    Tela.IndicePerfilUsuario = Tela.PerfisUsuario.isEmpty() ? -1 : 0;
    // Matches the profile preselected above; with no profiles the position is outside the list and
    // the field is hidden.
    Ctl().MostraCampoCRM(0);
    Tela.PaginaUsuarios = 1;
    Tela.Foco = QStringLiteral("pEditNomeUsuario");
    AjustaBotoes();
}

void TFormUsuarios::pBotaoAlterarUsuarioClick()
{
    if (!Ctl().UsuarioAtual)
        return;
    // Set before the confirmation can come: it is what makes the name and login tests skip this
    // user.
    Tela.Modo = TTelaUsuarios::AlterandoUsuario;
    Ctl().EditaUsuario();
    AjustaBotoes();
}

void TFormUsuarios::pBotaoUsuarioOkClick()
{
    // The picture on the editing page is what gets stored, so a signature that was not touched is
    // written again from the copy EditaUsuario loaded.
    const QByteArray assinatura = ImagemComoBmp(Tela.AssinaturaAlteracao);
    bool ok = false;
    if (Tela.Modo == TTelaUsuarios::NovoUsuario) {
        ok = Ctl().IncluiUsuario(Tela.NomeUsuario, Tela.CRM, Tela.Ident, Tela.Senha, Tela.ConfirmacaoSenha,
                                 Tela.IndicePerfilUsuario, assinatura);
    } else {
        const int posicao = Tela.IndiceUsuario;
        ok = Ctl().AlteraUsuario(Tela.NomeUsuario, Tela.CRM, Tela.Ident, Tela.Senha, Tela.ConfirmacaoSenha,
                                 Tela.IndicePerfilUsuario, assinatura);
        if (ok && posicao >= 0 && posicao < Tela.Usuarios.size()) {
            // IncluiUsuario updates the list and the selection itself; AlteraUsuario does not, so
            // the name is replaced here and the user selected again to refresh the profile, CRM
            // and signature shown.
            Tela.Usuarios[posicao] = Tela.NomeUsuario;
            Ctl().SelecionaUsuario(posicao);
        }
    }
    // After a refusal the mode and the page stay, so the user can correct the fields and confirm
    // again.
    if (ok)
        Tela.Modo = TTelaUsuarios::Navegando;
    AjustaBotoes();
    // Every confirmed change is saved at once (a refusal saves what was
    // pending before it).
    pControladorConfiguracao->GravaConfiguracao();
}

void TFormUsuarios::pBotaoCancelarUsuarioClick()
{
    // The typed values live only in Tela, so leaving the page is enough to drop them.
    Tela.Modo = TTelaUsuarios::Navegando;
    Tela.PaginaUsuarios = 0;
    AjustaBotoes();
}

void TFormUsuarios::pComboBoxPerfilChange(int posicao)
{
    Tela.IndicePerfilUsuario = posicao;
    Ctl().MostraCampoCRM(posicao);
}

void TFormUsuarios::pComboBoxUsuariosChange(int posicao)
{
    // Ignored outside browsing: a change of selection during an edit would move UsuarioAtual, and
    // the "&Ok" would then write to another user.
    if (Tela.Modo == TTelaUsuarios::Navegando)
        Ctl().SelecionaUsuario(posicao);
}

void TFormUsuarios::pComboBoxPerfisChange(int posicao)
{
    if (Tela.Modo == TTelaUsuarios::Navegando)
        Ctl().SelecionaPerfil(posicao);
}

void TFormUsuarios::pBotaoExcluirUsuarioClick()
{
    if (MostraMensagem(QStringLiteral("Deseja realmente excluir o usuário selecionado?"), QStringLiteral("Atenção"),
                       TIconeMensagem::Pergunta, BotaoSim | BotaoNao)
        == BotaoSim)
        Ctl().ExcluiUsuario();
}

void TFormUsuarios::pBotaoAlterarAssinaturaClick(const QString& arquivo)
{
    if (arquivo.isEmpty())
        return;
    QImageReader leitor(arquivo);
    const QByteArray formato = leitor.format().toLower();
    QImage imagem;
    // The format is tested first, so a PNG is refused even if Qt could read it, and no reading is
    // tried for it. A damaged file with an accepted format fails at the read and gets the same
    // message.
    if ((formato != "bmp" && formato != "jpeg" && formato != "jpg") || !leitor.read(&imagem)) {
        MostraMensagem(QStringLiteral("O arquivo selecionado não é suportado.\n"
                                      "Por favor selecione um arquivo Bitmap ou JPEG."),
                       kPressoria, TIconeMensagem::Erro);
        return;
    }
    Tela.AssinaturaAlteracao = imagem;
    // A picture of 401x80 is refused for its width alone. The field ends up empty; the picture
    // that was there before is not put back.
    if (!AssinaturaCabe(imagem)) {
        MostraMensagem(QStringLiteral("O tamanho máximo permitido da imagem é de 400x100 pixels"), kPressoria,
                       TIconeMensagem::Erro);
        Tela.AssinaturaAlteracao = QImage();
    }
}

void TFormUsuarios::pBotaoNovoPerfilClick()
{
    Tela.Modo = TTelaUsuarios::NovoPerfil;
    Tela.PrivilegiosPerfil = 0;
    Tela.Designacao.clear();
    Tela.PaginaPerfis = 1;
    Tela.Foco = QStringLiteral("pEditDesignacao");
    AjustaBotoes();
}

void TFormUsuarios::pBotaoAlterarPerfilClick()
{
    if (!Ctl().PerfilAtual)
        return;
    Tela.Modo = TTelaUsuarios::AlterandoPerfil;
    Ctl().EditaPerfil();
    AjustaBotoes();
}

void TFormUsuarios::pBotaoOkPerfilClick()
{
    // 0x3FF keeps the ten lowest bits, as many as TextosPrivilegios has texts; a value of 0x401
    // becomes 1.
    const int privilegios = Tela.PrivilegiosPerfil & 0x3FF;
    if (Tela.Modo == TTelaUsuarios::NovoPerfil) {
        Ctl().IncluiPerfil(Tela.Designacao, privilegios);
        Tela.PaginaPerfis = 0;
        Tela.Modo = TTelaUsuarios::Navegando;
    } else if (Ctl().AlteraPerfil(Tela.Designacao, privilegios)) {
        Tela.PaginaPerfis = 0;
        Tela.Modo = TTelaUsuarios::Navegando;
    } else {
        // A refused change loads the stored name and bits again, so what was typed is lost, but
        // the page and mode stay for another try.
        Ctl().EditaPerfil();
    }
    AjustaBotoes();
}

void TFormUsuarios::pBotaoCancelarPerfilClick()
{
    Tela.Modo = TTelaUsuarios::Navegando;
    Tela.PaginaPerfis = 0;
    AjustaBotoes();
}

// ExcluiPerfil does its own checks and messages, and no confirmation is asked here.
void TFormUsuarios::pBotaoExcluirPerfilClick() { Ctl().ExcluiPerfil(); }

void TFormUsuarios::pPageControlUsuariosEPerfisChange(int pagina)
{
    Tela.Pagina = pagina;
    // Changing tabs goes back to the first item of the tab being opened, whatever was selected
    // there before.
    if (pagina == 1)
        Ctl().SelecionaPerfil(0);
    else
        Ctl().SelecionaUsuario(0);
    AjustaBotoes();
}

void TFormUsuarios::pBotaoOkUsuariosClick() { pControladorConfiguracao->GravaConfiguracao(); }

void TFormUsuarios::AjustaBotoes()
{
    struct TBotao {
        const char* nome;
        const char* legenda;
        int pagina, pasta;
    };
    // Each button with its own caption, its tab and its notebook page.
    static const TBotao botoes[] = {
        {"pBotaoNovoUsuario", "&Novo", 0, 0},       {"pBotaoAlterarUsuario", "&Alterar", 0, 0},
        {"pBotaoExcluirUsuario", "&Excluir", 0, 0}, {"pBotaoUsuarioOk", "&Ok", 0, 1},
        {"pBotaoCancelarUsuario", "&Cancelar", 0, 1}, {"pBotaoAlterarAssinatura", "&Alterar", 0, 1},
        {"pBotaoNovoPerfil", "&Novo", 1, 0},        {"pBotaoAlterarPerfil", "&Alterar", 1, 0},
        {"pBotaoExcluirPerfil", "&Excluir", 1, 0},  {"pBotaoOkPerfil", "&Ok", 1, 1},
        {"pBotaoCancelarPerfil", "&Cancelar", 1, 1},
    };
    // Each tab remembers its own page. An empty caption marks a button as not on view: with tab 0
    // on page 1, pBotaoUsuarioOk, pBotaoCancelarUsuario and pBotaoAlterarAssinatura have texts and
    // the other eight are empty.
    const int pasta = Tela.Pagina == 0 ? Tela.PaginaUsuarios : Tela.PaginaPerfis;
    Tela.Legendas.clear();
    for (const TBotao& b : botoes)
        Tela.Legendas.insert(QLatin1String(b.nome), b.pagina == Tela.Pagina && b.pasta == pasta
                                                        ? QString::fromUtf8(b.legenda)
                                                        : QString());
}
