// A new installation started as its first user would: the first-run
// question opens the users window (the administrator's password changed)
// and then "Ambiente" (automatic login turned off); at the next start the
// login window refuses the initial password and takes the new one, the
// password is stored hashed, and the question does not come again.
#include "ambiente.h"
#include "bancoteste.h"
#include "mensagensteste.h"
#include "janelasroteirizadas.h"
#include "settings/controladoresconfiguracao.h"
#include "settings/controladorlogin.h"
#include "settings/ui/frmambiente.h"
#include "settings/ui/frmlogin.h"
#include "settings/ui/frmusuarios.h"
#include "settings/ui/janelasconfiguracao.h"
#include "shell/ui/frmprincipal.h"
#include "store/datamodule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

const QString kPergunta = QStringLiteral("Atenção: Esta é a primeira vez que o Pressoria está sendo executado e\n"
                                         "é necessária uma rápida configuração.\nDeseja configurar agora?");

void Clica(QWidget& w, const char* nome)
{
    auto* b = w.findChild<QPushButton*>(QLatin1String(nome));
    QVERIFY2(b && b->isEnabled() && b->isVisible(), nome);
    QTest::mouseClick(b, Qt::LeftButton);
}

void Digita(QWidget& w, const char* nome, const QString& texto)
{
    auto* e = w.findChild<QLineEdit*>(QLatin1String(nome));
    QVERIFY2(e && e->isVisible(), nome);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texto);
}

} // namespace

class TstPrimeiroInicio : public QObject {
    Q_OBJECT
private slots:
    void conselhoDoLeiaMe();
};

void TstPrimeiroInicio::conselhoDoLeiaMe()
{
    TAmbienteTeste amb;
    TMensagensTeste mensagens;
    {
        TBancoTeste banco(amb);
        banco.GravaDbcIni();
    }
    RegistraControladoresConfiguracao();
    RegistraJanelasConfiguracao();
    const QString novaSenha = QStringLiteral("Sol2024");

    // ------------------------------------------------ first start
    TRoteiroJanelas roteiro({
        [&novaSenha](QDialog& j) { // "Usuários"
            auto& u = static_cast<TpFrmUsuarios&>(j);
            QCOMPARE(u.pComboBoxUsuarios->currentText(), QStringLiteral("Usuário default"));
            Clica(j, "pBotaoAlterarUsuario");
            Digita(j, "pEditSenha", novaSenha);
            Digita(j, "pEditConfirmacaoSenha", novaSenha);
            Clica(j, "pBotaoUsuarioOk");
            Clica(j, "pBotaoOkUsuarios");
        },
        [](QDialog& j) { // "Ambiente"
            j.findChild<QTabWidget*>(QStringLiteral("pPageControl"))->setCurrentIndex(1);
            auto* login = j.findChild<QCheckBox*>(QStringLiteral("pCheckBoxAutoLogin"));
            QVERIFY(login->isChecked());
            QTest::mouseClick(login, Qt::LeftButton, {}, QPoint(6, login->height() / 2));
            QVERIFY(!login->isChecked());
            Clica(j, "pBotaoOk");
        },
    });
    TControladorConfiguracao::AjustaExibeJanela(TJanelaConfiguracao::Usuarios, [&roteiro] {
        TpFrmUsuarios janela;
        return roteiro.Executa(janela);
    });
    mensagens.Responde(BotaoSim);
    {
        TpDataModule dm;
        TpFrmPrincipal principal;
        TAmbienteRoteirizado ambiente(roteiro, &principal);
        principal.show();
        principal.FormShow();
        QVERIFY(principal.isVisible());
        QVERIFY(roteiro.Concluido());
        QCOMPARE(mensagens.Textos().value(0), kPergunta);
        // The settings windows are on the menu.
        for (const char* item : {"pMenuAmbiente", "pMenuItemPeriodos", "pMenuItemProtocolos", "pMenuItemConfigUsuarios"})
            QVERIFY2(principal.Acao(QLatin1String(item))->isEnabled(), item);
        QVERIFY(principal.close());
    }

    // ------------------------------------------------ next start
    mensagens.Limpa();
    int janelasLogin = 0;
    TRoteiroJanelas login({
        [&janelasLogin](QDialog& j) {
            ++janelasLogin;
            Digita(j, "pEditSenha", QStringLiteral("1234"));
            Clica(j, "pBotaoOK");
        },
        [&novaSenha](QDialog& j) {
            Digita(j, "pEditSenha", novaSenha);
            Clica(j, "pBotaoOK");
        },
    });
    TControladorDeLogin::AjustaFabricaJanela([&login] { return std::make_unique<TLoginRoteirizado>(login); });
    TpDataModule dm;
    TpFrmPrincipal principal;
    TAmbienteRoteirizado ambiente(login, &principal);
    principal.show();
    principal.FormShow();
    QVERIFY(principal.isVisible());
    QVERIFY(login.Concluido());
    QCOMPARE(janelasLogin, 1);
    QCOMPARE(login.Execucoes(), 2);
    // "1234" refused; no first-run question this time.
    QCOMPARE(mensagens.Textos(), QStringList{QStringLiteral("Erro: Usuário ou senha inválidos.")});
    QVERIFY(principal.PainelStatus(0).endsWith(QStringLiteral("Usuário default")));
    db::TConsulta q(pDataModule->pSQLConnection,
                    QStringLiteral("SELECT SENHA FROM USUARIOS WHERE IDENT = 'Administrador'"));
    q.Abre();
    QVERIFY(q.Campo(0).ComoTexto().startsWith(QLatin1String("$argon2id$")));
    QVERIFY(principal.close());
    TControladorDeLogin::AjustaFabricaJanela({});
    TControladorConfiguracao::AjustaExibeJanela(TJanelaConfiguracao::Usuarios, {});
}

QTEST_MAIN(TstPrimeiroInicio)
#include "tst_primeirainicio.moc"
