// A start with an exam file named on the command line: the real main window,
// its start sequence and the workflow on a fresh database, the companion
// played by the fake on loopback. The companion imports the file into the
// database and answers the new exam's id; that exam is then opened.
#include "exameimportado.h"
#include "../shell/companheirofalso.h"

#include "exam/exame.h"
#include "store/solvira.h"
#include "workflow/controladorexame.h"

#include <QTest>

class TstExameImportadoInicio : public QObject {
    Q_OBJECT

private slots:
    void inicio_data()
    {
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<int>("estado");
        QTest::addColumn<int>("idExame"); // the exam open at the end; 0: none
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("importado") << QByteArray("OK;17\r\n") << 27 << 17 << QStringList();
        QTest::newRow("recusado") << QByteArray("NOK;;Falhou;\r\n") << 0 << 0
                                  << QStringList{QStringLiteral("Atenção: Falhou")};
    }
    void inicio()
    {
        QFETCH(QByteArray, resposta);
        QFETCH(int, estado);
        QFETCH(int, idExame);
        QFETCH(QStringList, mensagens);
        const QString arquivo = QStringLiteral("/dados/Exame José.PMXML");
        TCompanheiroFalso companheiro({{{resposta}}});
        TProgramaTeste j([&](TProgramaTeste& f) { PreparaExameImportado(f, companheiro.Porta(), arquivo); });

        QCOMPARE(companheiro.Recebidos(), QList<QByteArray>{"RECEBER;/dados/Exame Jos\xe9.PMXML\r\n"});
        QCOMPARE(j.mensagens.Textos(), mensagens);
        QCOMPARE(j.janela->EstadoTela(), estado);
        QCOMPARE(j.janela->isMaximized(), true);
        TExame* aberto = pControladorExame ? pControladorExame->Exame : nullptr;
        QCOMPARE(aberto ? aberto->PegaID() : 0, idExame);
        if (aberto) {
            QCOMPARE(aberto->PegaIdPaciente(), 16);
            QCOMPARE(pSolvira->PegaTipoExameAtual(), 0);
        }
    }
};

QTEST_MAIN(TstExameImportadoInicio)
#include "tst_exameimportadoinicio.moc"
