/*
 * Edits the connection settings kept in one file. FormShow loads them at the first show, the two
 * radio buttons decide which fields are open, and Valores collects the fields for both the test
 * and the writing. A successful TestaConexao enables Ok; pBotaoOKClick then writes the file, asks
 * for the database update and requests the end of the program. The file dialog and the update
 * request are replaceable functions, so a caller can substitute its own.
 */
#include "shell/ui/frmlocalbasedados.h"

#include "shell/canalauxiliar.h"
#include "platform/mensagens.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TpFrmLocalBaseDados::TpFrmLocalBaseDados(const QString& arquivoConexao, QWidget* owner)
    : QDialog(owner), m_arquivoConexao(arquivoConexao)
{
    setObjectName(QStringLiteral("TpFrmLocalBaseDados"));
    setWindowTitle(QStringLiteral("Base de Dados"));
    // A default that the owner may replace after construction; it is looked up again at each use,
    // not copied into the button's connection.
    EscolheArquivo = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Pressoria"), QDir::rootPath(),
                                            QStringLiteral("Banco de Dados Pressoria (*.GDB *.gdb)"));
    };
    // Makes a channel object just for this one call. The main window replaces this function with
    // its own request.
    SolicitaAtualizacaoBD = [] { TCanalAuxiliar().SolicitaAtualizacaoBD(); };

    auto* layout = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral("Tipo de acesso a base de dados"), this);
    grupo->setObjectName(QStringLiteral("GroupBoxTipoAcesso"));
    auto* g = new QGridLayout(grupo);
    QFont negrito = font();
    negrito.setBold(true);

    RBLocal = new QRadioButton(QStringLiteral("Local"), grupo);
    RBLocal->setObjectName(QStringLiteral("RBLocal"));
    RBLocal->setFont(negrito);
    // Marked before the signals are connected below, so no handler runs and merely creating the
    // form does not open the file dialog.
    RBLocal->setChecked(true);
    g->addWidget(RBLocal, 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Caminho:"), grupo), 1, 0, 1, 2);
    EdtLocalDB = new QLineEdit(grupo);
    EdtLocalDB->setObjectName(QStringLiteral("EdtLocalDB"));
    // The path cannot be typed; it comes from the settings or from the file dialog.
    EdtLocalDB->setReadOnly(true);
    g->addWidget(EdtLocalDB, 2, 0);
    ButtonLocalDB = new QPushButton(QStringLiteral("..."), grupo);
    ButtonLocalDB->setObjectName(QStringLiteral("ButtonLocalDB"));
    // Disabled although "Local" is marked: FormShow or RBLocalClick enables it.
    ButtonLocalDB->setEnabled(false);
    ButtonLocalDB->setFixedWidth(32);
    g->addWidget(ButtonLocalDB, 2, 1);

    RBRede = new QRadioButton(QStringLiteral("Rede"), grupo);
    RBRede->setObjectName(QStringLiteral("RBRede"));
    RBRede->setFont(negrito);
    g->addWidget(RBRede, 3, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Nome ou IP do Servidor:"), grupo), 4, 0, 1, 2);
    EdtIP = new QLineEdit(grupo);
    EdtIP->setObjectName(QStringLiteral("EdtIP"));
    EdtIP->setEnabled(false);
    g->addWidget(EdtIP, 5, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Caminho da base de dados no servidor:"), grupo), 6, 0, 1, 2);
    EdtLocalRede = new QLineEdit(grupo);
    EdtLocalRede->setObjectName(QStringLiteral("EdtLocalRede"));
    EdtLocalRede->setEnabled(false);
    g->addWidget(EdtLocalRede, 7, 0, 1, 2);
    layout->addWidget(grupo);

    auto* botoes = new QHBoxLayout;
    pBotaoTesteConexao = new QPushButton(QStringLiteral("&Testar Conexão"), this);
    pBotaoTesteConexao->setObjectName(QStringLiteral("pBotaoTesteConexao"));
    pBotaoOK = new QPushButton(QStringLiteral("&Ok"), this);
    pBotaoOK->setObjectName(QStringLiteral("pBotaoOK"));
    // Stays disabled until TestaConexao reports success.
    pBotaoOK->setEnabled(false);
    // Enter confirms (once a test succeeded), never opens the file dialog.
    pBotaoOK->setDefault(true);
    suiButton3 = new QPushButton(QStringLiteral("&Cancel"), this);
    suiButton3->setObjectName(QStringLiteral("suiButton3"));
    botoes->addWidget(pBotaoTesteConexao);
    botoes->addStretch();
    botoes->addWidget(pBotaoOK);
    botoes->addWidget(suiButton3);
    layout->addLayout(botoes);
    // The width is fixed in advance, and the height is what the layout asks for.
    resize(460, sizeHint().height());

    // Selecting a choice (by the user, or FormShow selecting "Rede") runs its
    // handler; "Local" is selected from the start.
    connect(RBLocal, &QRadioButton::toggled, this, [this](bool marcado) {
        // Changing the choice emits toggled twice, once from the button losing the mark. Only the
        // one gaining it may act, otherwise both handlers would run.
        if (marcado)
            RBLocalClick();
    });
    connect(RBRede, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            RBRedeClick();
    });
    connect(ButtonLocalDB, &QPushButton::clicked, this, &TpFrmLocalBaseDados::ButtonLocalDBClick);
    connect(pBotaoTesteConexao, &QPushButton::clicked, this, &TpFrmLocalBaseDados::TestaConexao);
    connect(pBotaoOK, &QPushButton::clicked, this, &TpFrmLocalBaseDados::pBotaoOKClick);
    connect(suiButton3, &QPushButton::clicked, this, &TpFrmLocalBaseDados::suiButton3Click);
}

void TpFrmLocalBaseDados::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // A window gets a show event each time it is shown. Loading only at the first keeps a later
    // one from overwriting what the user has entered.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TpFrmLocalBaseDados::FormShow()
{
    const TLocalBaseDados v = LeLocalBaseDados(m_arquivoConexao);
    if (v.tipo == TTipoAcessoBase::Local) {
        // "Local" is normally marked already, so nothing is emitted and RBLocalClick, with its
        // file dialog, does not run. That is why the fields are set by hand here.
        RBLocal->setChecked(true);
        EdtLocalDB->setText(v.localDB);
        EdtIP->clear();
        EdtLocalRede->clear();
        EdtIP->setEnabled(false);
        EdtLocalRede->setEnabled(false);
        ButtonLocalDB->setEnabled(true);
    } else if (v.tipo == TTipoAcessoBase::Rede) {
        // This changes the mark, so RBRedeClick runs at once and enables the two network fields;
        // the lines below only fill them in.
        RBRede->setChecked(true);
        EdtLocalRede->setText(v.localRede);
        EdtIP->setText(v.ip);
        ButtonLocalDB->setEnabled(false);
        EdtLocalDB->setEnabled(false);
    }
}

// Choosing "Local" drops the network data and goes straight on to the file dialog. If that is
// cancelled, the choice stays on "Local" and the path is unchanged.
void TpFrmLocalBaseDados::RBLocalClick()
{
    ButtonLocalDB->setEnabled(true);
    EdtLocalDB->setEnabled(true);
    EdtIP->clear();
    EdtLocalRede->clear();
    EdtIP->setEnabled(false);
    EdtLocalRede->setEnabled(false);
    ButtonLocalDBClick();
}

void TpFrmLocalBaseDados::ButtonLocalDBClick()
{
    const QString arquivo = EscolheArquivo ? EscolheArquivo() : QString();
    // An empty name means cancelled and keeps the present path. Separators are stored as "/", so
    // on Windows C:\dados\base.gdb becomes C:/dados/base.gdb.
    if (!arquivo.isEmpty())
        EdtLocalDB->setText(QDir::fromNativeSeparators(arquivo));
}

// Clears the local path, so after returning to "Local" a file has to be chosen again.
void TpFrmLocalBaseDados::RBRedeClick()
{
    EdtLocalDB->clear();
    ButtonLocalDB->setEnabled(false);
    EdtIP->setEnabled(true);
    EdtLocalRede->setEnabled(true);
}

// Takes what the form shows now, not what the file holds. All three texts are passed on whatever
// the choice; 'tipo' tells which of them count.
TLocalBaseDados TpFrmLocalBaseDados::Valores() const
{
    TLocalBaseDados v;
    if (RBLocal->isChecked())
        v.tipo = TTipoAcessoBase::Local;
    else if (RBRede->isChecked())
        v.tipo = TTipoAcessoBase::Rede;
    v.localDB = EdtLocalDB->text();
    v.ip = EdtIP->text();
    v.localRede = EdtLocalRede->text();
    return v;
}

void TpFrmLocalBaseDados::TestaConexao()
{
    // Tests the values on screen before anything is written; the file's path goes along with them.
    const TResultadoTesteConexao r = TestaConexaoBase(m_arquivoConexao, Valores());
    switch (r.resultado) {
    case TResultadoTesteConexao::SemArquivo:
        MostraMensagem(QStringLiteral("Parametros incorretos para realizar a conexão.\nPor favor, verifique os dados."),
                       QStringLiteral("Pressoria"), TIconeMensagem::Exclamacao);
        break;
    case TResultadoTesteConexao::Sucesso:
        MostraMensagem(QStringLiteral("A conexão com a base de dados foi realizada com sucesso."),
                       QStringLiteral("Pressoria"), TIconeMensagem::Informacao);
        pBotaoOK->setEnabled(true);
        break;
    case TResultadoTesteConexao::Falha:
        // Withdraws an earlier success before the message opens, so Ok is already disabled while
        // the error is on screen.
        pBotaoOK->setEnabled(false);
        MostraMensagem(r.mensagem, QStringLiteral("Pressoria"), TIconeMensagem::Erro);
        break;
    }
}

void TpFrmLocalBaseDados::pBotaoOKClick()
{
    // A failed write leaves the dialog open and the program running, so the user can try again or
    // cancel. Nothing after this block happens in that case.
    if (!GravaLocalBaseDados(m_arquivoConexao, Valores())) {
        MostraMensagem(QStringLiteral("Não foi possível gravar o arquivo de configuração ") +
                           QDir::toNativeSeparators(m_arquivoConexao) + u'.',
                       QStringLiteral("Erro"), TIconeMensagem::Erro);
        return;
    }
    MostraMensagem(QStringLiteral("É necessário reiniciar o Pressoria para que as alterações entrem em vigor."),
                   QStringLiteral("Pressoria"), TIconeMensagem::Informacao);
    // Requested only after the new settings are on disk. An empty function is allowed and skips
    // the step.
    if (SolicitaAtualizacaoBD)
        SolicitaAtualizacaoBD();
    SolicitaTerminoAplicacao();
    // Lets events already queued be handled before the dialog closes and control returns to its
    // caller.
    QCoreApplication::processEvents();
    accept();
}

void TpFrmLocalBaseDados::suiButton3Click() { reject(); }
