#include "shell/inicio.h"
#include "shell/versao.h"

#include <QLocale>
#include <QtTest>

class TstInicio : public QObject {
    Q_OBJECT
private slots:
    void caminhoLinhaComando_data();
    void caminhoLinhaComando();
    void verificacoes_data();
    void verificacoes();
    void formatoDoProgramaPassa();
    void versao();
};

void TstInicio::caminhoLinhaComando_data()
{
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QString>("caminho");
    QTest::newRow("nenhum") << QStringList{} << QString();
    QTest::newRow("um caminho") << QStringList{"/dados/exame.PMXML"} << "/dados/exame.PMXML";
    QTest::newRow("entre aspas") << QStringList{"\"/dados/meu exame.PMXML\""} << "/dados/meu exame.PMXML";
    QTest::newRow("partido em brancos") << QStringList{"/dados/meu", "exame.PMXML"} << "/dados/meu exame.PMXML";
    QTest::newRow("so aspas") << QStringList{"\"\""} << QString();
    QTest::newRow("uma aspa so") << QStringList{"\""} << "\"";
}

void TstInicio::caminhoLinhaComando()
{
    QFETCH(QStringList, argumentos);
    QFETCH(QString, caminho);
    QCOMPARE(CaminhoExameLinhaComando(argumentos), caminho);
}

void TstInicio::verificacoes_data()
{
    QTest::addColumn<int>("largura");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("inicioMensagem");
    QTest::newRow("aprovado") << 1024 << "dd/MM/yyyy" << QString() << QString();
    QTest::newRow("minusculas passam") << 1280 << "dd/mm/yyyy" << QString() << QString();
    QTest::newRow("tela estreita")
        << 1023 << "dd/MM/yyyy" << "Atenção!" << "O Pressoria foi feito para ser executado na resolução mínima";
    QTest::newRow("so a tela quando as duas falham")
        << 800 << "M/d/yy" << "Atenção!" << "O Pressoria foi feito para ser executado na resolução mínima";
    QTest::newRow("formato de data") << 1024 << "M/d/yy" << "Antenção!"
                                     << "O Pressoria foi feito para ser executado com o formato de data DD/MM/YYYY.\n";
}

void TstInicio::verificacoes()
{
    QFETCH(int, largura);
    QFETCH(QString, formato);
    QFETCH(QString, titulo);
    QFETCH(QString, inicioMensagem);
    const TVerificacaoInicio v = VerificaAmbienteInicio(largura, formato);
    QCOMPARE(v.aprovado, titulo.isEmpty());
    QCOMPARE(v.titulo, titulo);
    QVERIFY2(v.mensagem.startsWith(inicioMensagem), qPrintable(v.mensagem));
    if (!v.aprovado)
        QVERIFY(v.mensagem.contains(u'\n'));
}

void TstInicio::formatoDoProgramaPassa()
{
    // The program sets this locale at start; its short date must pass.
    const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    QVERIFY(VerificaAmbienteInicio(1024, ptBR.dateFormat(QLocale::ShortFormat)).aprovado);
    QCOMPARE(ptBR.decimalPoint(), QStringLiteral(","));
}

void TstInicio::versao()
{
    QCOMPARE(PegaVersao(), QStringLiteral(PRESSORIA_VERSAO));
    QCOMPARE(TextoVersao(QString()), QStringLiteral("Versão não encontrada."));
    QCOMPARE(TextoVersao(QStringLiteral("1.2.3")), QStringLiteral("1.2.3"));
    const QString programa = QCoreApplication::applicationFilePath();
    QCOMPARE(VerificaPropriedadeArquivo(programa, QStringLiteral("FileVersion")), QStringLiteral(PRESSORIA_VERSAO));
    QCOMPARE(VerificaPropriedadeArquivo(programa, QStringLiteral("fileversion")), QStringLiteral("?????"));
    QCOMPARE(VerificaPropriedadeArquivo(programa, QStringLiteral("Comments")), QString());
    QCOMPARE(VerificaPropriedadeArquivo(QStringLiteral("/bin/sh"), QStringLiteral("FileVersion")), QString());
}

QTEST_GUILESS_MAIN(TstInicio)
#include "tst_inicio.moc"
