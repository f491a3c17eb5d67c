/*
 * Checks the pressure indices computed by TExameITB and the three filtration estimates of
 * TExameAFR. Each table row fills a fresh exam through its setters, runs one calculation and
 * compares the results as text with a fixed number of decimals, so float noise does not matter.
 * Rows with missing input expect a finite zero instead of a failed division. The remaining tests
 * hold the rules around the calculations: which side is reported, when a setter counts as a
 * change, and where a stage begins.
 */
#include "ambiente.h"
#include "exam/exameafr.h"
#include "exam/exameitb.h"
#include "platform/formato.h"
#include "store/paciente.h"

#include <QTest>
#include <cmath>

namespace {

// The zeros after the point in the mask set the number of decimals. The text comes back rounded
// and with a comma, so Casas(0.9, 4) is "0,9000".
QString Casas(double v, int casas)
{
    return formato::FormataNumero(v, QStringLiteral("0.") + QString(casas, u'0'));
}

} // namespace

class TstExameITBAFR : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { m_amb = std::make_unique<TAmbienteTeste>(); }
    void calculaITB_data();
    void calculaITB();
    void calculaITBMantemLadoDoUsuario();
    void indiceSoMudaEmDuasCasas();
    void calculaRFG_data();
    void calculaRFG();
    void classificacaoMDRD_data();
    void classificacaoMDRD();

private:
    std::unique_ptr<TAmbienteTeste> m_amb;
};

void TstExameITBAFR::calculaITB_data()
{
    QTest::addColumn<int>("metodo");
    QTest::addColumn<QList<int>>("pressoes"); // braquial D/E, tibial D/E, pediosa D/E, tornozelo D/E
    QTest::addColumn<QString>("direito");
    QTest::addColumn<QString>("esquerdo");
    QTest::addColumn<int>("lado");
    QTest::addColumn<int>("tipoResultado");

    // Each side's higher pressure is divided by the higher of the two arm pressures: 118 / 130 =
    // 0.9077 and 140 / 130 = 1.0769. The lower index is the one reported, here the right, side 0.
    QTest::newRow("tibial e pediosa, maior de cada lado") << 0 << QList<int>{120, 130, 110, 140, 118, 90, 0, 0}
                                                          << "0,9077" << "1,0769" << 0 << 0;
    QTest::newRow("índices iguais escolhem o esquerdo") << 0 << QList<int>{100, 90, 90, 60, 0, 90, 0, 0} << "0,9000"
                                                        << "0,9000" << 1 << 1;
    // Method 1 reads only the last two pressures: 117 / 130 = 0.9 and 104 / 130 = 0.8. The 200s
    // would give 1.5385 if they were used.
    QTest::newRow("tornozelo ignora tibial e pediosa") << 1 << QList<int>{120, 130, 200, 200, 200, 200, 117, 104}
                                                       << "0,9000" << "0,8000" << 1 << 1;
    // With nothing to divide by, both indices are 0 and no side is chosen, which is the -1, while
    // the result type reads 0.
    QTest::newRow("sem pressão braquial") << 0 << QList<int>{0, 0, 110, 140, 118, 90, 0, 0} << "0,0000" << "0,0000"
                                          << -1 << 0;
}

void TstExameITBAFR::calculaITB()
{
    QFETCH(int, metodo);
    QFETCH(QList<int>, pressoes);
    QFETCH(QString, direito);
    QFETCH(QString, esquerdo);
    QFETCH(int, lado);
    QFETCH(int, tipoResultado);

    TExameITB e;
    e.AjustaMetodoMedida(metodo);
    e.AjustaPASBraquialDireita(pressoes[0]);
    e.AjustaPASBraquialEsquerda(pressoes[1]);
    e.AjustaPASTibialDireita(pressoes[2]);
    e.AjustaPASTibialEsquerda(pressoes[3]);
    e.AjustaPASPediosaDireita(pressoes[4]);
    e.AjustaPASPediosaEsquerda(pressoes[5]);
    e.AjustaPASTornozeloDireito(pressoes[6]);
    e.AjustaPASTornozeloEsquerdo(pressoes[7]);
    e.CalculaITB();

    QCOMPARE(Casas(e.PegaITBDireito(), 4), direito);
    QCOMPARE(Casas(e.PegaITBEsquerdo(), 4), esquerdo);
    QVERIFY(std::isfinite(e.PegaITBDireito()) && std::isfinite(e.PegaITBEsquerdo()));
    QCOMPARE(e.PegaITBSelecionado(), lado);
    QCOMPARE(e.PegaTipoResultado(), tipoResultado);
}

void TstExameITBAFR::calculaITBMantemLadoDoUsuario()
{
    TExameITB e;
    // The other arm is not set, so 120 is the divisor: 100 / 120 = 0.8333 on the right against 110
    // / 120 = 0.9167 on the left, and the right side is chosen.
    e.AjustaPASBraquialDireita(120);
    e.AjustaPASTibialDireita(100);
    e.AjustaPASTibialEsquerda(110);
    e.CalculaITB();
    QCOMPARE(e.PegaITBSelecionado(), int(TExameITB::LadoDireito));

    // the user reports the other side; a later computation keeps it
    e.AjustaITBSelecionado(TExameITB::LadoEsquerdo);
    e.AjustaTipoResultado(TExameITB::LadoEsquerdo);
    // The right index drops to 80 / 120 and is still the lower one, so an automatic choice would
    // go back to the right.
    e.AjustaPASTibialDireita(80);
    e.CalculaITB();
    QCOMPARE(Casas(e.PegaITBDireito(), 4), QStringLiteral("0,6667"));
    QCOMPARE(e.PegaITBSelecionado(), int(TExameITB::LadoEsquerdo));
    QCOMPARE(e.PegaTipoResultado(), int(TExameITB::LadoEsquerdo));
}

void TstExameITBAFR::indiceSoMudaEmDuasCasas()
{
    TExameITB e;
    e.AjustaITBDireito(0.9081f);
    e.AjustaEstado(TObjetoPersistente::Gravado);

    e.AjustaITBDireito(0.9077f); // same "0,91"
    QCOMPARE(e.PegaITBDireito(), 0.9081f);
    QCOMPARE(e.PegaEstado(), uint8_t(TObjetoPersistente::Gravado));

    // Rounds to 0,92, a visible change, so both the value and the state move.
    e.AjustaITBDireito(0.9151f);
    QCOMPARE(e.PegaITBDireito(), 0.9151f);
    QCOMPARE(e.PegaEstado(), uint8_t(TObjetoPersistente::Modificado));
}

void TstExameITBAFR::calculaRFG_data()
{
    QTest::addColumn<QString>("sexo");
    QTest::addColumn<int>("idade");
    QTest::addColumn<int>("raca"); // -1: never answered
    QTest::addColumn<float>("creatinina");
    QTest::addColumn<float>("peso");
    QTest::addColumn<float>("albumina");
    QTest::addColumn<QString>("mdrd");
    QTest::addColumn<int>("estagio");
    QTest::addColumn<QString>("cockroft");
    QTest::addColumn<QString>("sanaka");

    QTest::newRow("homem de 60") << "M" << 60 << 0 << 1.0f << 0.0f << 0.0f << "78,40" << 2 << "0,00" << "0,00";
    // Women get 0.742 times the men's value: 78.40 * 0.742 = 58.17, which falls below 60 and so
    // into stage 3.
    QTest::newRow("mulher de 60") << "F" << 60 << 0 << 1.0f << 0.0f << 0.0f << "58,17" << 3 << "0,00" << "0,00";
    QTest::newRow("mulher com fator de raça") << "F" << 60 << 1 << 1.0f << 0.0f << 0.0f << "70,39" << 2 << "0,00"
                                              << "0,00";
    // An unanswered question gets the same factor of 1.21 as answer 1: 78.40 * 1.21 = 94.86,
    // enough to move the man from stage 2 to stage 1.
    QTest::newRow("raça sem resposta aplica o fator") << "M" << 60 << -1 << 1.0f << 0.0f << 0.0f << "94,86" << 1
                                                      << "0,00" << "0,00";
    QTest::newRow("sexo vazio conta como feminino") << "" << 60 << 0 << 1.0f << 0.0f << 0.0f << "58,17" << 3 << "0,00"
                                                    << "0,00";
    // Cockcroft: (140 - 60) * 70 / (72 * 1.0) = 77.78, times 0.85 for the woman below, 66.11.
    // Sanaka: 70 * (19 * 4 + 32) / 100 = 75.60, and 70 * (13 * 4 + 29) / 100 = 56.70 for her.
    QTest::newRow("Cockcroft e Sanaka, homem") << "M" << 60 << 0 << 1.0f << 70.0f << 4.0f << "78,40" << 2 << "77,78"
                                               << "75,60";
    QTest::newRow("Cockcroft e Sanaka, mulher") << "F" << 60 << 0 << 1.0f << 70.0f << 4.0f << "58,17" << 3
                                                << "66,11" << "56,70";
    QTest::newRow("sem albumina não há Sanaka") << "M" << 60 << 0 << 1.0f << 70.0f << 0.0f << "78,40" << 2 << "77,78"
                                                << "0,00";
    QTest::newRow("creatinina zero") << "M" << 60 << 0 << 0.0f << 70.0f << 4.0f << "0,00" << 0 << "0,00" << "0,00";
    QTest::newRow("creatinina negativa") << "M" << 60 << 0 << -1.0f << 70.0f << 4.0f << "0,00" << 0 << "0,00"
                                         << "0,00";
    // Age 0 clears only the MDRD value and its stage; Cockcroft still gives 140 * 70 / 72 =
    // 136.11.
    QTest::newRow("idade zero: só o MDRD fica sem valor") << "M" << 0 << 0 << 1.0f << 70.0f << 4.0f << "0,00" << 0
                                                          << "136,11" << "75,60";
}

void TstExameITBAFR::calculaRFG()
{
    QFETCH(QString, sexo);
    QFETCH(int, idade);
    QFETCH(int, raca);
    QFETCH(float, creatinina);
    QFETCH(float, peso);
    QFETCH(float, albumina);
    QFETCH(QString, mdrd);
    QFETCH(int, estagio);
    QFETCH(QString, cockroft);
    QFETCH(QString, sanaka);

    TPaciente paciente;
    paciente.AjustaSexo(sexo);
    // Born on 10 March and examined on 1 June 2020, the patient has already had the year's
    // birthday, so the age is exactly idade.
    paciente.AjustaDataNascimento(datahora::CodificaData(2020 - idade, 3, 10));
    TExameAFR e;
    e.AjustaPaciente(&paciente);
    e.AjustaDataExame(datahora::CodificaData(2020, 6, 1));
    // For the unanswered case the setter is not called at all, so the exam is tested in the state
    // it has when new.
    if (raca != TExameAFR::RacaNaoInformada)
        e.AjustaRaca(raca);
    e.AjustaCreatinina(creatinina);
    e.AjustaPeso(peso);
    e.AjustaAlbumina(albumina);
    // a stale stage must not survive a computation without a result
    e.AjustaClassificacaoMDRD(4);
    e.CalculaRFG();

    QCOMPARE(Casas(e.PegaResultadoMDRD(), 2), mdrd);
    QCOMPARE(e.PegaClassificacaoMDRD(), estagio);
    QCOMPARE(Casas(e.PegaResultadoCockroft(), 2), cockroft);
    QCOMPARE(Casas(e.PegaResultadoSanaka(), 2), sanaka);
    for (float v : {e.PegaResultadoMDRD(), e.PegaResultadoCockroft(), e.PegaResultadoSanaka()})
        QVERIFY(std::isfinite(v));
}

void TstExameITBAFR::classificacaoMDRD_data()
{
    QTest::addColumn<double>("mdrd");
    QTest::addColumn<int>("estagio");
    // The value is rounded to one decimal before it is compared: 89.96 becomes 90.0 and reaches
    // stage 1, while 89.94 becomes 89.9 and stays in stage 2.
    QTest::newRow("89,96 arredonda para 90") << 89.96 << 1;
    QTest::newRow("89,94") << 89.94 << 2;
    QTest::newRow("60") << 60.0 << 2;
    QTest::newRow("59,95 arredonda para 60") << 59.95 << 2;
    QTest::newRow("59,94") << 59.94 << 3;
    QTest::newRow("30") << 30.0 << 3;
    QTest::newRow("15") << 15.0 << 4;
    QTest::newRow("14,94") << 14.94 << 5;
    // One decimal would turn this into 0.0, yet it must get stage 5 and not be mistaken for the
    // missing result of the next row.
    QTest::newRow("quase zero") << 0.01 << 5;
    QTest::newRow("zero: nenhum estágio") << 0.0 << 0;
}

void TstExameITBAFR::classificacaoMDRD()
{
    QFETCH(double, mdrd);
    QFETCH(int, estagio);
    QCOMPARE(TExameAFR::ClassificaMDRD(mdrd), estagio);
}

QTEST_GUILESS_MAIN(TstExameITBAFR)
#include "tst_exameitbafr.moc"
