/*
 * Builds the window for maintaining users and their profiles, and connects it to the controller in
 * m_form, which decides what each action does. Each of the two tabs holds a stack with a browsing
 * page and an editing page. Data moves in two directions through m_form.Tela: Le copies the
 * editable widgets into it and Mostra paints the widgets from it. Button and list events are
 * passed on to the controller's handlers. Changing tab and leaving the window both depend on the
 * controller's consent, asked through PodeTrocarPagina and PodeFechar.
 */
#include "settings/ui/frmusuarios.h"

#include "platform/mensagens.h"
#include "settings/ui/controlesconfiguracao.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace controles;

// Refers to the first window built while it was null; later windows leave it alone, and it returns
// to null when that first one is destroyed.
TpFrmUsuarios* pFrmUsuarios = nullptr;

namespace {

// A framed label of the size the group captions announce. No scaling is requested, so a smaller
// signature sits in the top left corner at its own size and a larger one is cut.
QLabel* Figura(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    l->setFixedSize(400, 100);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// A null image has to clear the label, otherwise the signature of the user shown before would
// remain.
void MostraFigura(QLabel* figura, const QImage& imagem)
{
    if (imagem.isNull())
        figura->clear();
    else
        figura->setPixmap(QPixmap::fromImage(imagem));
}

// Appends one check box per privilege text to the caller's list, in text order. That position is
// also the bit number used by MostraBits and Le, so reordering the texts changes the meaning of
// the stored masks.
QGroupBox* GrupoPrivilegios(QWidget* pai, const char* nome, const QString& titulo, QList<QCheckBox*>& itens)
{
    auto* g = new QGroupBox(titulo, pai);
    g->setObjectName(QLatin1String(nome));
    auto* l = new QGridLayout(g);
    const QStringList textos = TextosPrivilegios();
    for (int i = 0; i < textos.size(); ++i) {
        auto* c = new QCheckBox(textos[i], g);
        c->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(nome)).arg(i));
        itens << c;
        // Fills downwards, five to a column: item 7 goes to row 2, column 1. An eleventh text
        // would open a third column.
        l->addWidget(c, i % 5, i / 5); // two columns
    }
    return g;
}

// Box i shows bit i, so a mask of 5 (binary 101) ticks boxes 0 and 2 and unticks the rest. The
// list must stay below 32 items, as the mask is an int.
void MostraBits(const QList<QCheckBox*>& itens, int bits)
{
    for (int i = 0; i < itens.size(); ++i)
        MostraMarca(itens[i], (bits >> i) & 1);
}

} // namespace

// Besides creating the button, records it in m_botoesPastas, the list Mostra walks to refresh
// captions. The object name is the key looked up in Tela.Legendas, so renaming a button here cuts
// it off from its caption there.
QPushButton* TpFrmUsuarios::BotaoNomeado(QWidget* pai, const char* nome, const QString& legenda)
{
    QPushButton* b = Botao(pai, nome, legenda);
    m_botoesPastas << b;
    return b;
}

TpFrmUsuarios::TpFrmUsuarios(QWidget* owner) : TJanelaFormulario(owner)
{
    if (!pFrmUsuarios)
        pFrmUsuarios = this;
    setObjectName(QStringLiteral("TpFrmUsuarios"));
    setWindowTitle(QStringLiteral("Usuários"));
    // Held in a replaceable member so that the path can come from something other than the file
    // dialog. A cancelled dialog returns an empty string.
    EscolheAssinatura = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Assinatura"), QString(),
                                            QStringLiteral("Imagens (*.bmp *.jpg *.jpeg)"));
    };
    auto* principal = new QVBoxLayout(this);
    pPageControlUsuariosEPerfis = new QTabWidget(this);
    pPageControlUsuariosEPerfis->setObjectName(QStringLiteral("pPageControlUsuariosEPerfis"));
    principal->addWidget(pPageControlUsuariosEPerfis);

    // ------------------------------------------------------------ users
    pTabSheetUsuarios = new QWidget(pPageControlUsuariosEPerfis);
    pTabSheetUsuarios->setObjectName(QStringLiteral("pTabSheetUsuarios"));
    pNotebookUsuarios = new QStackedWidget(pTabSheetUsuarios);
    pNotebookUsuarios->setObjectName(QStringLiteral("pNotebookUsuarios"));
    (new QVBoxLayout(pTabSheetUsuarios))->addWidget(pNotebookUsuarios);
    {
        auto* grupo = new QGroupBox(QStringLiteral("Usuários"), pNotebookUsuarios);
        auto* l = new QGridLayout(grupo);
        auto* f = new QFormLayout;
        pComboBoxUsuarios = Lista(grupo, "pComboBoxUsuarios");
        f->addRow(QStringLiteral("Usuário :"), pComboBoxUsuarios);
        pEditPerfilDoUsuario = Campo(grupo, "pEditPerfilDoUsuario");
        pEditIdentUsuario = Campo(grupo, "pEditIdentUsuario");
        pEditCRMUsuario = Campo(grupo, "pEditCRMUsuario");
        // These show data of the selected user and are filled by Mostra alone; Le does not read
        // them back.
        for (QLineEdit* e : {pEditPerfilDoUsuario, pEditIdentUsuario, pEditCRMUsuario})
            e->setReadOnly(true);
        f->addRow(QStringLiteral("Perfil :"), pEditPerfilDoUsuario);
        f->addRow(QStringLiteral("Login :"), pEditIdentUsuario);
        // Made by hand rather than from a plain string, because Mostra must hide the label
        // together with its field.
        pLabelCRMUsuario = new QLabel(QStringLiteral("CRM :"), grupo);
        pLabelCRMUsuario->setObjectName(QStringLiteral("pLabelCRMUsuario"));
        f->addRow(pLabelCRMUsuario, pEditCRMUsuario);
        l->addLayout(f, 0, 0);
        auto* assinatura = new QGroupBox(QStringLiteral("Assinatura (400 x 100)"), grupo);
        pImagemAssinatura = Figura(assinatura, "pImagemAssinatura");
        (new QVBoxLayout(assinatura))->addWidget(pImagemAssinatura);
        l->addWidget(assinatura, 1, 0);
        auto* b = new QVBoxLayout;
        pBotaoNovoUsuario = BotaoNomeado(grupo, "pBotaoNovoUsuario", QStringLiteral("&Novo"));
        pBotaoAlterarUsuario = BotaoNomeado(grupo, "pBotaoAlterarUsuario", QStringLiteral("&Alterar"));
        pBotaoExcluirUsuario = BotaoNomeado(grupo, "pBotaoExcluirUsuario", QStringLiteral("&Excluir"));
        b->addWidget(pBotaoNovoUsuario);
        b->addWidget(pBotaoAlterarUsuario);
        b->addWidget(pBotaoExcluirUsuario);
        b->addStretch();
        // Spans both rows, so the buttons run beside the form and the signature group.
        l->addLayout(b, 0, 1, 2, 1);
        // Becomes page 0 of the stack, and the editing group added further down becomes page 1.
        // Mostra selects by the number in Tela.PaginaUsuarios, so the order of these calls
        // matters.
        pNotebookUsuarios->addWidget(grupo);
    }
    {
        auto* grupo = new QGroupBox(QStringLiteral("Dados do Usuário"), pNotebookUsuarios);
        auto* l = new QGridLayout(grupo);
        auto* f = new QFormLayout;
        pEditNomeUsuario = Campo(grupo, "pEditNomeUsuario", 40);
        pEditIdent = Campo(grupo, "pEditIdent", 15);
        pEditSenha = Campo(grupo, "pEditSenha", 0);
        pEditConfirmacaoSenha = Campo(grupo, "pEditConfirmacaoSenha", 0);
        pEditSenha->setEchoMode(QLineEdit::Password);
        pEditConfirmacaoSenha->setEchoMode(QLineEdit::Password);
        pEditSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
        pEditConfirmacaoSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
        pEditCRM = Campo(grupo, "pEditCRM", 15);
        pComboBoxPerfil = Lista(grupo, "pComboBoxPerfil");
        f->addRow(QStringLiteral("Nome :"), pEditNomeUsuario);
        f->addRow(QStringLiteral("Login :"), pEditIdent);
        f->addRow(QStringLiteral("Senha :"), pEditSenha);
        f->addRow(QStringLiteral("Confirmação :"), pEditConfirmacaoSenha);
        f->addRow(QStringLiteral("Perfil :"), pComboBoxPerfil);
        pLabelCRM = new QLabel(QStringLiteral("CRM :"), grupo);
        pLabelCRM->setObjectName(QStringLiteral("pLabelCRM"));
        f->addRow(pLabelCRM, pEditCRM);
        l->addLayout(f, 0, 0);
        auto* assinatura = new QGroupBox(QStringLiteral("Assinatura (400 x 100)"), grupo);
        auto* la = new QHBoxLayout(assinatura);
        pImagemAssinaturaAlteracao = Figura(assinatura, "pImagemAssinaturaAlteracao");
        pBotaoAlterarAssinatura = BotaoNomeado(assinatura, "pBotaoAlterarAssinatura", QStringLiteral("&Alterar"));
        la->addWidget(pImagemAssinaturaAlteracao);
        la->addWidget(pBotaoAlterarAssinatura, 0, Qt::AlignTop);
        l->addWidget(assinatura, 1, 0);
        auto* b = new QVBoxLayout;
        // The shortcut letters here are K and R, since the footer's buttons, visible at the same
        // time, already use O and C.
        pBotaoUsuarioOk = BotaoNomeado(grupo, "pBotaoUsuarioOk", QStringLiteral("O&k"));
        pBotaoCancelarUsuario = BotaoNomeado(grupo, "pBotaoCancelarUsuario", QStringLiteral("Cancela&r"));
        b->addWidget(pBotaoUsuarioOk);
        b->addWidget(pBotaoCancelarUsuario);
        b->addStretch();
        l->addLayout(b, 0, 1, 2, 1);
        pNotebookUsuarios->addWidget(grupo);
    }
    pPageControlUsuariosEPerfis->addTab(pTabSheetUsuarios, QStringLiteral("Usuários"));

    // --------------------------------------------------------- profiles
    pTabSheetPerfis = new QWidget(pPageControlUsuariosEPerfis);
    pTabSheetPerfis->setObjectName(QStringLiteral("pTabSheetPerfis"));
    pNotebookPrivilegios = new QStackedWidget(pTabSheetPerfis);
    pNotebookPrivilegios->setObjectName(QStringLiteral("pNotebookPrivilegios"));
    (new QVBoxLayout(pTabSheetPerfis))->addWidget(pNotebookPrivilegios);
    {
        auto* grupo = new QGroupBox(QStringLiteral("Perfis de usuários cadastrados"), pNotebookPrivilegios);
        auto* l = new QGridLayout(grupo);
        pComboBoxPerfis = Lista(grupo, "pComboBoxPerfis");
        l->addWidget(pComboBoxPerfis, 0, 0);
        pCheckGroupPrivilegios = GrupoPrivilegios(grupo, "pCheckGroupPrivilegios",
                                                  QStringLiteral("Privilégios e Atributos"), ItensPrivilegios);
        // Disabling the group disables the boxes inside it: this set only displays the selected
        // profile's mask, and the editable twin is on the next page.
        pCheckGroupPrivilegios->setEnabled(false);
        l->addWidget(pCheckGroupPrivilegios, 1, 0);
        auto* b = new QVBoxLayout;
        pBotaoNovoPerfil = BotaoNomeado(grupo, "pBotaoNovoPerfil", QStringLiteral("&Novo"));
        pBotaoAlterarPerfil = BotaoNomeado(grupo, "pBotaoAlterarPerfil", QStringLiteral("&Alterar"));
        pBotaoExcluirPerfil = BotaoNomeado(grupo, "pBotaoExcluirPerfil", QStringLiteral("&Excluir"));
        b->addWidget(pBotaoNovoPerfil);
        b->addWidget(pBotaoAlterarPerfil);
        b->addWidget(pBotaoExcluirPerfil);
        b->addStretch();
        l->addLayout(b, 0, 1, 2, 1);
        // Page 0 of the profile stack; the editing group that follows is page 1, as
        // Tela.PaginaPerfis expects.
        pNotebookPrivilegios->addWidget(grupo);
    }
    {
        auto* grupo = new QGroupBox(QStringLiteral("Privilégios do usuário"), pNotebookPrivilegios);
        auto* l = new QGridLayout(grupo);
        pEditDesignacao = Campo(grupo, "pEditDesignacao", 20);
        auto* f = new QFormLayout;
        f->addRow(QStringLiteral("Designação :"), pEditDesignacao);
        l->addLayout(f, 0, 0);
        // Fills the second list, ItensPrivilegiosPerfil, the one Le turns back into a mask.
        pCheckGroupPrivilegiosPerfil = GrupoPrivilegios(grupo, "pCheckGroupPrivilegiosPerfil",
                                                        QStringLiteral("Privilégios e Atributos"),
                                                        ItensPrivilegiosPerfil);
        l->addWidget(pCheckGroupPrivilegiosPerfil, 1, 0);
        auto* b = new QVBoxLayout;
        pBotaoOkPerfil = BotaoNomeado(grupo, "pBotaoOkPerfil", QStringLiteral("&Ok"));
        pBotaoCancelarPerfil = BotaoNomeado(grupo, "pBotaoCancelarPerfil", QStringLiteral("&Cancelar"));
        b->addWidget(pBotaoOkPerfil);
        b->addWidget(pBotaoCancelarPerfil);
        b->addStretch();
        l->addLayout(b, 0, 1, 2, 1);
        pNotebookPrivilegios->addWidget(grupo);
    }
    pPageControlUsuariosEPerfis->addTab(pTabSheetPerfis, QStringLiteral("Perfis de Usuários"));

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    // The footer buttons are made with Botao directly, so they stay out of m_botoesPastas and
    // Mostra leaves their captions alone.
    pBotaoOkUsuarios = Botao(this, "pBotaoOkUsuarios", QStringLiteral("&Ok"));
    pBotaoCancelar = Botao(this, "pBotaoCancelar", QStringLiteral("&Cancelar"));
    rodape->addWidget(pBotaoOkUsuarios);
    rodape->addWidget(pBotaoCancelar);
    principal->addLayout(rodape);

    // The tab may change only while browsing.
    pPageControlUsuariosEPerfis->tabBar()->installEventFilter(this);

    Liga(pBotaoNovoUsuario, [this] { m_form.pBotaoNovoUsuarioClick(); });
    Liga(pBotaoAlterarUsuario, [this] { m_form.pBotaoAlterarUsuarioClick(); });
    Liga(pBotaoExcluirUsuario, [this] { m_form.pBotaoExcluirUsuarioClick(); });
    Liga(pBotaoUsuarioOk, [this] { m_form.pBotaoUsuarioOkClick(); });
    Liga(pBotaoCancelarUsuario, [this] { m_form.pBotaoCancelarUsuarioClick(); });
    // Connected by hand because the file must be chosen before the controller is called. The path
    // is copied into the inner lambda, and an empty one, from a cancelled dialog or an unset
    // EscolheAssinatura, is passed on too.
    connect(pBotaoAlterarAssinatura, &QPushButton::clicked, this, [this] {
        const QString arquivo = EscolheAssinatura ? EscolheAssinatura() : QString();
        Trata([this, arquivo] { m_form.pBotaoAlterarAssinaturaClick(arquivo); });
    });
    Liga(pComboBoxPerfil, [this](int i) { m_form.pComboBoxPerfilChange(i); });
    Liga(pComboBoxUsuarios, [this](int i) { m_form.pComboBoxUsuariosChange(i); });
    Liga(pComboBoxPerfis, [this](int i) { m_form.pComboBoxPerfisChange(i); });
    Liga(pBotaoNovoPerfil, [this] { m_form.pBotaoNovoPerfilClick(); });
    Liga(pBotaoAlterarPerfil, [this] { m_form.pBotaoAlterarPerfilClick(); });
    Liga(pBotaoOkPerfil, [this] { m_form.pBotaoOkPerfilClick(); });
    Liga(pBotaoCancelarPerfil, [this] { m_form.pBotaoCancelarPerfilClick(); });
    Liga(pBotaoExcluirPerfil, [this] { m_form.pBotaoExcluirPerfilClick(); });
    // Connected after both addTab calls, since adding the first tab already emits currentChanged.
    // The signal arrives when the tab has changed, so a refusal can only undo it: Mostra restores
    // the index from Tela.Pagina with signals blocked and does not re-enter here. This also
    // catches switches that bypass the tab bar's event filter, such as Ctrl+Tab.
    connect(pPageControlUsuariosEPerfis, &QTabWidget::currentChanged, this, [this](int i) {
        if (!m_form.PodeTrocarPagina()) {
            Mostra(); // back to the tab being edited
            return;
        }
        Trata([this, i] { m_form.pPageControlUsuariosEPerfisChange(i); });
    });
    // Returning false before pBotaoOkUsuariosClick means that an Ok pressed while PodeFechar
    // refuses never reaches that handler.
    connect(pBotaoOkUsuarios, &QPushButton::clicked, this, [this] {
        TrataOk([this] {
            if (!m_form.PodeFechar())
                return false;
            m_form.pBotaoOkUsuariosClick();
            return true;
        });
    });
    // A refused Cancel does nothing at all; the open edit has to be ended with its own page's
    // buttons first.
    connect(pBotaoCancelar, &QPushButton::clicked, this, [this] {
        if (m_form.PodeFechar())
            reject();
    });
    resize(640, 480);
}

TpFrmUsuarios::~TpFrmUsuarios()
{
    // Tested because another window of this class may own the pointer; clearing it regardless
    // would lose a window that is still alive.
    if (pFrmUsuarios == this)
        pFrmUsuarios = nullptr;
}

// Covers closing from the title bar or the system. Ignoring the event is what keeps the window
// open.
void TpFrmUsuarios::closeEvent(QCloseEvent* evento)
{
    if (m_form.PodeFechar())
        TJanelaFormulario::closeEvent(evento);
    else
        evento->ignore();
}

// QDialog answers Esc with reject(), which does not consult closeEvent, so the same question is
// asked again here. Returning without calling the base class drops the key; other keys pass
// through as usual.
void TpFrmUsuarios::keyPressEvent(QKeyEvent* evento)
{
    // Esc closes only while browsing.
    if (evento->key() == Qt::Key_Escape && !m_form.PodeFechar())
        return;
    TJanelaFormulario::keyPressEvent(evento);
}

// Stops the mouse, keyboard and wheel from moving the tab bar while a change is barred, before any
// switch is visible. Returning true swallows the event, so the bar never sees it. The test on the
// object matters: events of other filtered objects must go on to the base class.
bool TpFrmUsuarios::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == pPageControlUsuariosEPerfis->tabBar()
        && (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::KeyPress
            || evento->type() == QEvent::Wheel)
        && !m_form.PodeTrocarPagina())
        return true;
    return TJanelaFormulario::eventFilter(objeto, evento);
}

// Takes in what the user can select or type. The read-only fields, the signatures, the page
// numbers and the visibility flags are left out, because they belong to the controller and flow
// only towards the window. A list with nothing selected gives index -1.
void TpFrmUsuarios::Le()
{
    TTelaUsuarios& t = m_form.Tela;
    t.IndiceUsuario = pComboBoxUsuarios->currentIndex();
    t.NomeUsuario = pEditNomeUsuario->text();
    t.Ident = pEditIdent->text();
    t.Senha = pEditSenha->text();
    t.ConfirmacaoSenha = pEditConfirmacaoSenha->text();
    t.CRM = pEditCRM->text();
    t.IndicePerfilUsuario = pComboBoxPerfil->currentIndex();
    t.IndicePerfil = pComboBoxPerfis->currentIndex();
    t.Designacao = pEditDesignacao->text();
    // Starts from zero so that an unticked box clears its bit. With boxes 1 and 3 ticked the
    // result is 2 + 8 = 10, which MostraBits turns back into the same ticks.
    int bits = 0;
    for (int i = 0; i < ItensPrivilegiosPerfil.size(); ++i)
        if (ItensPrivilegiosPerfil[i]->isChecked())
            bits |= 1 << i;
    t.PrivilegiosPerfil = bits;
}

// Repaints the whole window from Tela, whichever part changed. Text typed since the last Le is
// therefore replaced by the stored value, so Le has to run first wherever the typing should
// survive.
void TpFrmUsuarios::Mostra()
{
    TTelaUsuarios& t = m_form.Tela;
    {
        // Without the blocker, setCurrentIndex would emit currentChanged and run the tab handler
        // as if the user had switched. The inner braces end the blocking right after the call.
        const QSignalBlocker b(pPageControlUsuariosEPerfis);
        pPageControlUsuariosEPerfis->setCurrentIndex(t.Pagina);
    }
    pNotebookUsuarios->setCurrentIndex(t.PaginaUsuarios);
    pNotebookPrivilegios->setCurrentIndex(t.PaginaPerfis);
    MostraLista(pComboBoxUsuarios, t.Usuarios, t.IndiceUsuario);
    MostraTexto(pEditPerfilDoUsuario, t.PerfilDoUsuario);
    MostraTexto(pEditIdentUsuario, t.IdentUsuario);
    MostraTexto(pEditCRMUsuario, t.CRMUsuario);
    // Field and label follow the same flag, so that no caption is left without its field; the
    // editing page does the same below.
    pEditCRMUsuario->setVisible(t.CRMUsuarioVisivel);
    pLabelCRMUsuario->setVisible(t.CRMUsuarioVisivel);
    MostraFigura(pImagemAssinatura, t.Assinatura);
    MostraTexto(pEditNomeUsuario, t.NomeUsuario);
    MostraTexto(pEditIdent, t.Ident);
    MostraTexto(pEditSenha, t.Senha);
    MostraTexto(pEditConfirmacaoSenha, t.ConfirmacaoSenha);
    MostraTexto(pEditCRM, t.CRM);
    pEditCRM->setVisible(t.CRMVisivel);
    pLabelCRM->setVisible(t.CRMVisivel);
    MostraLista(pComboBoxPerfil, t.PerfisUsuario, t.IndicePerfilUsuario);
    MostraFigura(pImagemAssinaturaAlteracao, t.AssinaturaAlteracao);
    MostraLista(pComboBoxPerfis, t.Perfis, t.IndicePerfil);
    MostraBits(ItensPrivilegios, t.Privilegios);
    MostraTexto(pEditDesignacao, t.Designacao);
    MostraBits(ItensPrivilegiosPerfil, t.PrivilegiosPerfil);
    // A button with no entry in Legendas keeps its present text, since that is the default handed
    // to value(). Captions set by an earlier call therefore stay until an entry replaces them.
    for (QPushButton* b : std::as_const(m_botoesPastas))
        b->setText(t.Legendas.value(b->objectName(), b->text()));
    // Comes last, once the right pages are in front and the fields are filled.
    Foca(this, t.Foco);
    // The focus request serves once; left in place, it would pull the cursor back to the same
    // widget at each later repaint.
    t.Foco.clear();
}
