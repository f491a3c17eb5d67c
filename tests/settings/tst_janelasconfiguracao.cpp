// The settings windows driven as a user would: the login window (wrong
// password, cancel, success, Enter in the password box and not in the user
// list) and the skin chooser; and each skin's sheet applied to the program.
#include "ambienteconfiguracao.h"
#include "settings/ui/frmlogin.h"
#include "settings/ui/frmmudarpele.h"
#include "settings/ui/janelasconfiguracao.h"
#include "settings/pele.h"
#include "platform/registro.h"
#include "janelasroteirizadas.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

namespace {

// The controllers' windows, made as the program makes them, run by the
// script instead of a modal loop.
void UsaRoteiro(TRoteiroJanelas& roteiro)
{
    // A factory and not a single window: the controller asks for windows as it needs them, and
    // each gets the same script. The script is held by reference, so it must outlive the
    // controller call.
    TControladorDeLogin::AjustaFabricaJanela([&roteiro] { return std::make_unique<TLoginRoteirizado>(roteiro); });
    // The chooser works on the TEscolhaPele the controller passes in, so the choice reaches the
    // controller through that object while the window itself dies here.
    TControladorConfiguracao::AjustaExibeEscolhaPele([&roteiro](TEscolhaPele& escolha) {
        TpFrmMudarPele janela(escolha);
        return roteiro.Executa(janela);
    });
}

// Valid only in steps run on a window from the login factory above.
TpFrmLogin& Login(QDialog& w) { return static_cast<TpFrmLogin&>(w); }

// A radio button answers a click on its mark or its text, not on the empty
// width beyond them.
void ClicaItem(QButtonGroup* grupo, int item)
{
    // The item is the button's id in the group, the same number as the skin: 0 is "Externo" and 5
    // is "BlueGlass".
    QAbstractButton* b = grupo->button(item);
    // Eight pixels from the left at half height hits the mark. The default point, the centre, can
    // fall in the empty width when the layout stretches the button.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

// Reads a file as UTF-8. One that cannot be opened gives an empty string, the same as an empty
// file, so callers that need content must check for it.
QString Texto(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Reads a stored setting as text. It is empty when the key cannot be opened, so a comparison with
// a real value also proves that the key exists.
QString LeGeral(const QString& nome)
{
    TRegistro r;
    return r.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\Geral"), false) ? r.LeTexto(nome) : QString();
}

} // namespace

// Drives the login and the skin chooser through scripts, and applies the skins to the whole
// application. Steps copy what they see into locals, and the test compares them once the
// controller has returned.
class TstJanelasConfiguracao : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void loginErradoDepoisCerto();
    void loginCancelado_data();
    void loginCancelado();
    void enterSoNaSenha();
    void outroUsuarioDaLista();
    void escolhaNaJanela();
    void mudarPeleComJanela();
    void folhaAplicada_data();
    void folhaAplicada();

private:
    std::unique_ptr<TAmbienteConfiguracao> m_amb;
};

// Runs once, before the first init. Tests that need a script put their own hooks in place later
// through UsaRoteiro.
void TstJanelasConfiguracao::initTestCase() { RegistraJanelasConfiguracao(); }

void TstJanelasConfiguracao::init()
{
    m_amb = std::make_unique<TAmbienteConfiguracao>();
    // A second user beside the administrator, so the login list has something to choose from.
    m_amb->NovoUsuario(QStringLiteral("Lia"), QStringLiteral("lia"), QStringLiteral("segredo"), -1);
}

// The hooks refer to scripts local to the tests and must not outlive them. The application object
// lives through the whole run, so its style sheet has to be cleared here; escolhaNaJanela relies
// on starting with none.
void TstJanelasConfiguracao::cleanup()
{
    TControladorDeLogin::AjustaFabricaJanela({});
    TControladorConfiguracao::AjustaExibeEscolhaPele({});
    m_amb.reset();
    qApp->setStyleSheet(QString());
}

// A wrong password must bring one message and another chance with an emptied field, and the right
// one must then log in. The second attempt uses the Return key in place of the button.
void TstJanelasConfiguracao::loginErradoDepoisCerto()
{
    QStringList itens;
    // Starts with a text that no field would hold, so the empty value expected at the end proves
    // that the second step ran and found the field empty.
    QString senhaNaSegunda = QStringLiteral("(não vista)");
    QChar mascara;
    bool focoNaLista = false;
    TRoteiroJanelas roteiro({
        [&](QDialog& w) {
            TpFrmLogin& j = Login(w);
            QCOMPARE(j.windowTitle(), QStringLiteral("Logon no Pressoria"));
            for (int i = 0; i < j.pComboBoxUsuarios->count(); ++i)
                itens << j.pComboBoxUsuarios->itemText(i);
            // The current entry is added after the list, which is why "Administrador" stands twice
            // in the expected value: first as an item, last as the selection.
            itens << j.pComboBoxUsuarios->currentText();
            focoNaLista = j.focusWidget() == j.pComboBoxUsuarios;
            // The mask character comes from the style. The field is passed along so that the
            // answer is the one valid for this widget and not a general default.
            mascara = QChar(
                j.pEditSenha->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, j.pEditSenha));
            QTest::keyClicks(j.pEditSenha, QStringLiteral("errada"));
            QTest::mouseClick(j.pBotaoOK, Qt::LeftButton);
        },
        [&](QDialog& w) {
            TpFrmLogin& j = Login(w);
            // Read before typing, or it would show the new keys instead of what the failed attempt
            // left behind.
            senhaNaSegunda = j.pEditSenha->text();
            QTest::keyClicks(j.pEditSenha, QStringLiteral("1234"));
            QTest::keyClick(j.pEditSenha, Qt::Key_Return);
        },
    });
    UsaRoteiro(roteiro);
    QVERIFY(pControladorDeLogin->ExecutaLogin());
    QVERIFY(roteiro.Concluido());
    QCOMPARE(itens, QStringList({"Administrador", "lia", "Administrador"}));
    QVERIFY(focoNaLista);
    QCOMPARE(mascara, QChar(u'#'));
    QCOMPARE(m_amb->mensagens.Textos(), QStringList({"Erro: Usuário ou senha inválidos."}));
    QCOMPARE(senhaNaSegunda, QString());
    QCOMPARE(pSolvira->PegaNomeUsuarioLogado(), QStringLiteral("Usuário default"));
    QVERIFY(pFrmLogin == nullptr); // freed with the login
}

void TstJanelasConfiguracao::loginCancelado_data()
{
    QTest::addColumn<bool>("fechaJanela");
    QTest::newRow("botao cancelar") << false;
    QTest::newRow("janela fechada") << true;
}

// The right password is typed before leaving, so a login here could only come from wrongly
// accepting it. Both ways out must return false, show no message and leave no current user.
void TstJanelasConfiguracao::loginCancelado()
{
    QFETCH(bool, fechaJanela);
    TRoteiroJanelas roteiro({
        [&](QDialog& w) {
            TpFrmLogin& j = Login(w);
            QTest::keyClicks(j.pEditSenha, QStringLiteral("1234"));
            if (fechaJanela)
                j.close();
            else
                QTest::mouseClick(j.pBotaoCancelar, Qt::LeftButton);
        },
    });
    UsaRoteiro(roteiro);
    QVERIFY(!pControladorDeLogin->ExecutaLogin());
    QVERIFY(roteiro.Concluido());
    QCOMPARE(m_amb->mensagens.Quantidade(), 0);
    QVERIFY(pSolvira->PegaUsuarioAtual() == nullptr);
}

// Return in the user list and on the "OK" button must leave the window open even with the right
// password typed. The second step then logs in with the keypad's Enter, a key code of its own
// beside Return.
void TstJanelasConfiguracao::enterSoNaSenha()
{
    bool abertaAposEnterNaLista = false;
    TRoteiroJanelas roteiro({
        [&](QDialog& w) {
            TpFrmLogin& j = Login(w);
            QTest::keyClicks(j.pEditSenha, QStringLiteral("1234"));
            j.pComboBoxUsuarios->setFocus();
            QTest::keyClick(j.pComboBoxUsuarios, Qt::Key_Return);
            QTest::keyClick(j.pBotaoOK, Qt::Key_Return);
            abertaAposEnterNaLista = j.isVisible();
        },
        [&](QDialog& w) { QTest::keyClick(Login(w).pEditSenha, Qt::Key_Enter); },
    });
    UsaRoteiro(roteiro);
    QVERIFY(pControladorDeLogin->ExecutaLogin());
    QVERIFY(roteiro.Concluido());
    QVERIFY(abertaAposEnterNaLista);
    // No message means that the keys in the first step did not start a login attempt that failed.
    QCOMPARE(m_amb->mensagens.Quantidade(), 0);
}

void TstJanelasConfiguracao::outroUsuarioDaLista()
{
    TRoteiroJanelas roteiro({
        [&](QDialog& w) {
            TpFrmLogin& j = Login(w);
            // One step down from the preselected administrator reaches "lia", the second item.
            QTest::keyClick(j.pComboBoxUsuarios, Qt::Key_Down);
            // The password was stored without the spaces, so this login works only if spaces
            // around it do not count.
            QTest::keyClicks(j.pEditSenha, QStringLiteral(" segredo "));
            QTest::mouseClick(j.pBotaoOK, Qt::LeftButton);
        },
    });
    UsaRoteiro(roteiro);
    QVERIFY(pControladorDeLogin->ExecutaLogin());
    QVERIFY(roteiro.Concluido());
    // The session gives the user's name, "Lia", while the list shows the login, "lia".
    QCOMPARE(pSolvira->PegaNomeUsuarioLogado(), QStringLiteral("Lia"));
}

void TstJanelasConfiguracao::escolhaNaJanela()
{
    const QString externo = m_amb->Ambiente().Arquivo(QStringLiteral("minha.qss"));
    {
        // The inner block closes the file at its end, so its content is on disk before the chooser
        // reads it.
        QFile f(externo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("QLabel { color: #123456; }\n");
    }
    QString resposta;
    int dialogos = 0;
    TEscolhaPele e;
    // Takes the place of the file dialog. The lambda reads "resposta" at the time of the call:
    // empty stands for a cancelled dialog, and the test sets a path later for the accepted one.
    e.EscolheArquivo = [&] {
        ++dialogos;
        return resposta;
    };
    // Starts on item 2, "WinXP", with no external file remembered.
    e.Inicia(2, QString());
    TpFrmMudarPele w(e);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Estilo da Interface"));
    QCOMPARE(w.RadioGroupSkin->title(), QStringLiteral("Skin"));
    QStringList itens;
    for (QAbstractButton* b : w.GrupoItens->buttons())
        itens << b->text();
    // The order matters, since the position of a name is the skin number used in the clicks below.
    QCOMPARE(itens, QStringList({"Externo", "MacOS", "WinXP", "DeepBlue", "Protein", "BlueGlass"}));
    QVERIFY(w.GrupoItens->button(2)->isChecked());
    // The button for changing the file is enabled only while "Externo" is the chosen item.
    QVERIFY(!w.ButtonAlterarSkin->isEnabled());
    QVERIFY(w.EditArquivoSkin->isReadOnly());
    QCOMPARE(w.pBotaoOk->text(), QStringLiteral("&Ok"));
    QCOMPARE(w.pBotaoCancel->text(), QStringLiteral("&Cancel"));

    // MacOS restyles the chooser at once and the program not yet.
    ClicaItem(w.GrupoItens, 1);
    QCOMPARE(w.styleSheet(), FolhaDeEstilo(1, QString()));
    QVERIFY(!w.styleSheet().isEmpty());
    // The preview stays inside the chooser's own sheet; the application's must still be empty.
    QCOMPARE(qApp->styleSheet(), QString());

    // "Externo" with no file opens the dialog; cancelling goes back to MacOS.
    ClicaItem(w.GrupoItens, 0);
    QCOMPARE(dialogos, 1);
    QVERIFY(w.GrupoItens->button(1)->isChecked());
    QVERIFY(!w.ButtonAlterarSkin->isEnabled());
    QCOMPARE(w.styleSheet(), FolhaDeEstilo(1, QString()));

    // From here on the dialog delivers a file, so the same click now keeps "Externo" and shows its
    // sheet.
    resposta = externo;
    ClicaItem(w.GrupoItens, 0);
    QCOMPARE(dialogos, 2);
    QVERIFY(w.GrupoItens->button(0)->isChecked());
    QCOMPARE(w.EditArquivoSkin->text(), externo);
    QVERIFY(w.ButtonAlterarSkin->isEnabled());
    QCOMPARE(w.styleSheet(), Texto(externo));
}

// Runs the chooser through the controller twice. "Ok" must apply skin 3 and store its number as
// text; the cancelled run picks skin 5 and must leave both as they were.
void TstJanelasConfiguracao::mudarPeleComJanela()
{
    TRoteiroJanelas roteiro({
        [](QDialog& w) {
            auto& j = static_cast<TpFrmMudarPele&>(w);
            ClicaItem(j.GrupoItens, 3);
            QTest::mouseClick(j.pBotaoOk, Qt::LeftButton);
        },
    });
    UsaRoteiro(roteiro);
    pControladorConfiguracao->MudarPele();
    QVERIFY(roteiro.Concluido());
    QCOMPARE(qApp->styleSheet(), FolhaDeEstilo(3, QString()));
    QCOMPARE(LeGeral(QStringLiteral("EstiloInterface")), QStringLiteral("3"));
    QVERIFY(pFrmMudarPele == nullptr);

    // "&Cancel" changes nothing.
    TRoteiroJanelas cancela({
        [](QDialog& w) {
            auto& j = static_cast<TpFrmMudarPele&>(w);
            ClicaItem(j.GrupoItens, 5);
            QTest::mouseClick(j.pBotaoCancel, Qt::LeftButton);
        },
    });
    // Replaces the hooks of the finished first script with those of the second.
    UsaRoteiro(cancela);
    pControladorConfiguracao->MudarPele();
    QVERIFY(cancela.Concluido());
    QCOMPARE(qApp->styleSheet(), FolhaDeEstilo(3, QString()));
    QCOMPARE(LeGeral(QStringLiteral("EstiloInterface")), QStringLiteral("3"));
}

// "WinXP" has no file, so an empty sheet is expected. "externo" marks the row whose file the test
// writes itself.
void TstJanelasConfiguracao::folhaAplicada_data()
{
    QTest::addColumn<int>("estilo");
    QTest::addColumn<QString>("arquivo"); // in the source tree's skins folder
    QTest::newRow("MacOS") << 1 << "macos.qss";
    QTest::newRow("WinXP") << 2 << "";
    QTest::newRow("DeepBlue") << 3 << "deepblue.qss";
    QTest::newRow("Protein") << 4 << "protein.qss";
    QTest::newRow("BlueGlass") << 5 << "blueglass.qss";
    QTest::newRow("Externo") << 0 << "externo";
}

void TstJanelasConfiguracao::folhaAplicada()
{
    QFETCH(int, estilo);
    QFETCH(QString, arquivo);
    QString caminho;
    QString esperada;
    if (arquivo == QLatin1String("externo")) {
        caminho = m_amb->Ambiente().Arquivo(QStringLiteral("externo.qss"));
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("QWidget { background-color: #fafafa; color: #123456; }\n");
        // Closed before the file is read back, so that buffered text is written out first.
        f.close();
        esperada = Texto(caminho);
    } else if (!arquivo.isEmpty()) {
        esperada = Texto(QStringLiteral(PRESSORIA_RECURSOS "/skins/") + arquivo);
        // Texto gives an empty string for a missing file, and comparing with that would hide the
        // missing skin.
        QVERIFY(!esperada.isEmpty());
    }
    // A sheet Qt cannot read is reported when widgets are polished.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("(?i)style ?sheet")));
    pControladorConfiguracao->AplicaPele(estilo, caminho);
    QCOMPARE(qApp->styleSheet(), esperada);

    // A window with common kinds of widgets. Qt resolves the sheet for them when they are
    // polished, at the latest when shown, and a warning about the sheet then fails the test.
    QWidget janela;
    auto* l = new QVBoxLayout(&janela);
    auto* rotulo = new QLabel(QStringLiteral("Paciente"));
    l->addWidget(new QMenuBar);
    l->addWidget(rotulo);
    l->addWidget(new QLineEdit);
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("MAPA"), QStringLiteral("MRPA")});
    l->addWidget(combo);
    l->addWidget(new QPushButton(QStringLiteral("&Ok")));
    auto* grupo = new QGroupBox(QStringLiteral("Skin"));
    (new QVBoxLayout(grupo))->addWidget(new QRadioButton(QStringLiteral("MacOS")));
    l->addWidget(grupo);
    auto* abas = new QTabWidget;
    abas->addTab(new QTableView, QStringLiteral("Exames"));
    l->addWidget(abas);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    // The sheet's text colour reaches the widgets.
    const QRegularExpression cor(QStringLiteral("QWidget \\{[^}]*[^-]color: (#[0-9a-fA-F]{6})"));
    // Takes the colour from the "QWidget" rule. The sign before "color" must not be a hyphen,
    // which keeps "background-color" out: the external sheet gives #123456 and not #fafafa.
    const QRegularExpressionMatch m = cor.match(esperada);
    // The empty "WinXP" sheet has no such rule, so the colour check is skipped for it.
    if (m.hasMatch())
        QCOMPARE(rotulo->palette().color(QPalette::WindowText), QColor(m.captured(1)));
    QCOMPARE(pControladorConfiguracao->PegaEstiloAplicado(), estilo);
    // Under the sheet lies Qt's Fusion style.
    qApp->setStyleSheet(QString());
    // The sheet was removed first because, while one is set, Qt wraps the application's style in
    // its own style-sheet style, and the name would not be that of the base style.
    QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
}

QTEST_MAIN(TstJanelasConfiguracao)
#include "tst_janelasconfiguracao.moc"
