// A new installation started as its first user would, in the program as
// main() assembles it: the first-run question opens the users window (the
// administrator's password changed, longer than ten characters) and then
// "Ambiente" (automatic login turned off); at the next start the login
// window refuses the initial password and takes the new one, the password
// is stored hashed, and the question does not come again.
#include "programateste.h"

#include "settings/ui/frmusuarios.h"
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

void Clica(QWidget& w, const char* nome) { TProgramaTeste::ClicaEm(w, nome); }
void Digita(QWidget& w, const char* nome, const QString& texto) { TProgramaTeste::Digita(w, nome, texto); }

} // namespace

class TstPrimeiroInicio : public QObject {
    Q_OBJECT
private slots:
    void conselhoDoLeiaMe();
};

void TstPrimeiroInicio::conselhoDoLeiaMe()
{
    // Eleven characters: the whole password is taken and kept.
    const QString novaSenha = QStringLiteral("Sol2024Azul");

    // ------------------------------------------------ first start
    TProgramaTeste::TOpcoes primeira;
    primeira.primeiraExecucao = true;
    primeira.antesDoInicio = [&novaSenha](TProgramaTeste& p) {
        p.mensagens.Responde(BotaoSim);
        p.modais.Espera([&novaSenha](QWidget& j) { // "Usuários"
            auto& u = dynamic_cast<TpFrmUsuarios&>(j);
            QCOMPARE(u.pComboBoxUsuarios->currentText(), QStringLiteral("Usuário default"));
            Clica(j, "pBotaoAlterarUsuario");
            Digita(j, "pEditSenha", novaSenha);
            Digita(j, "pEditConfirmacaoSenha", novaSenha);
            QCOMPARE(j.findChild<QLineEdit*>(QStringLiteral("pEditSenha"))->text(), novaSenha);
            Clica(j, "pBotaoUsuarioOk");
            Clica(j, "pBotaoOkUsuarios");
        });
        p.modais.Espera([](QWidget& j) { // "Ambiente"
            j.findChild<QTabWidget*>(QStringLiteral("pPageControl"))->setCurrentIndex(1);
            auto* login = j.findChild<QCheckBox*>(QStringLiteral("pCheckBoxAutoLogin"));
            QVERIFY(login->isChecked());
            QTest::mouseClick(login, Qt::LeftButton, {}, QPoint(6, login->height() / 2));
            QVERIFY(!login->isChecked());
            Clica(j, "pBotaoOk");
        });
    };
    TProgramaTeste p(primeira);
    QVERIFY(p.janela->isVisible());
    QVERIFY(p.modais.Concluido());
    QCOMPARE(p.modais.Inesperadas(), QStringList());
    QCOMPARE(p.mensagens.Textos().value(0), kPergunta);
    // The settings windows are on the menu.
    for (const char* item : {"pMenuAmbiente", "pMenuItemPeriodos", "pMenuItemProtocolos", "pMenuItemConfigUsuarios"})
        QVERIFY2(p.janela->Acao(QLatin1String(item))->isEnabled(), item);

    // ------------------------------------------------ next start
    p.mensagens.Limpa();
    p.modais.Limpa();
    TProgramaTeste::TOpcoes proxima;
    proxima.antesDoInicio = [&novaSenha](TProgramaTeste& q) {
        q.modais.Espera([](QWidget& j) {
            Digita(j, "pEditSenha", QStringLiteral("1234"));
            Clica(j, "pBotaoOK");
        });
        q.modais.Espera([&novaSenha](QWidget& j) {
            Digita(j, "pEditSenha", novaSenha);
            Clica(j, "pBotaoOK");
        });
    };
    p.Reinicia(proxima);
    QVERIFY(p.janela->isVisible());
    QVERIFY(p.modais.Concluido());
    QCOMPARE(p.modais.Inesperadas(), QStringList());
    QCOMPARE(p.modais.Vistas().size(), 2);
    // "1234" refused; no first-run question this time.
    QCOMPARE(p.mensagens.Textos(), QStringList{QStringLiteral("Erro: Usuário ou senha inválidos.")});
    QVERIFY(p.janela->PainelStatus(0).endsWith(QStringLiteral("Usuário default")));
    QCOMPARE(p.Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE IDENT = 'Administrador' "
                                            "AND SENHA STARTING WITH '$argon2id$'")),
             1);
}

QTEST_MAIN(TstPrimeiroInicio)
#include "tst_primeirainicio.moc"
