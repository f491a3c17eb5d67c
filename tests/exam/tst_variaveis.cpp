/*
 * Checks the texts that exam objects give back for report variables, and the lists of variable
 * names they offer. A readable name is turned into a marker, the exam looks that marker up, and
 * the returned string is compared with the expected one, including rounding, units, decimal commas
 * and blanks. Most tests are data driven: a data slot fills rows and its partner runs once for
 * each row on freshly built objects, so rows do not affect one another. A shared fixture builds a
 * filled blood pressure exam, while the ankle index and kidney function tests set up their own
 * exams and run the calculation before reading values.
 */
#include "ambiente.h"
#include "exam/exameafr.h"
#include "exam/exameitb.h"
#include "exam/examemrpa.h"
#include "store/paciente.h"
#include "store/protocolo.h"
#include "exam/variaveis.h"

#include <QSet>
#include <QTest>

namespace {

// Adds a time of day to a date in February 2011, the month of the exams here. Em(4, 3, 7) is 4
// February 2011 at 03:07.
TDateTime Em(int dia, int hora, int minuto)
{
    return datahora::CodificaData(2011, 2, dia) + datahora::CodificaHora(hora, minuto);
}

// Goes through the marker builder, so a value row fails if either the marker or the lookup
// changes. Tests of malformed markers must call PegaValorVariavel directly instead.
QString Valor(TExame& exame, const QString& nome) { return exame.PegaValorVariavel(MontaMarcadorVariavel(nome)); }

// A period whose values all derive from 'base', so each block reads apart.
TMediaMedidas* Periodo(TExameMRPA& exame, int tipo, int base)
{
    auto* p = new TMediaMedidas(&exame);
    // With base 120 the list is 160, 110, 125, 80, 100, 60. The value rows read the first entry as
    // the upper PAS limit and the last as the lower FP limit, so the order matters.
    p->Inicializa(QStringLiteral("P%1").arg(base), QStringLiteral("00:00"), QStringLiteral("23:59"),
                  {base + 40, base - 10, base + 5, base - 40, base - 20, base - 60}, 15, tipo, false);
    p->AjustaMaiorPAS(base + 50);
    // The same time for every period, as is the 12.5 load below; neither can show which period a
    // value came from.
    p->AjustaHoraMaiorPAS(Em(4, 3, 7));
    p->AjustaMenorPAS(base - 20);
    p->AjustaMenorFC(base - 70);
    p->AjustaMaiorFC(base - 10);
    p->AjustaMediaPAS(base);
    p->AjustaMediaPP(base - 80);
    p->AjustaCargaPADAlta(12.5f);
    // The cast avoids integer division: base 110 gives 13.75, where 110 / 8 would give 13. Eighths
    // are exact in binary, so the expected text has no float noise.
    p->AjustaCargaFCBaixa(float(base) / 8);
    exame.PegaPeriodos().Adiciona(p);
    return p;
}

// A patient, an ambulatory exam of 3 February 2011 14:05 with a total,
// an awake and a sleep period (values 120, 130, 110) and a second awake
// period later in the list.
struct TExameMRPATeste {
    // Patient and protocol are declared before the exam because members are destroyed in reverse
    // order, which lets both outlive the exam that was given their addresses.
    TPaciente paciente;
    TProtocoloMRPA protocolo;
    TExameMRPA exame;
    explicit TExameMRPATeste(int tipo = ExameMAPA, bool comSono = true)
    {
        paciente.AjustaNome(QStringLiteral("Joana Antônia"));
        paciente.AjustaSexo(QStringLiteral("F"));
        paciente.AjustaDataNascimento(datahora::CodificaData(1951, 2, 4));
        protocolo.AjustaNome(QStringLiteral("Padrão 24 horas"));
        exame.AjustaPaciente(&paciente);
        exame.AtribuiProtocolo(&protocolo);
        exame.AjustaTipoExame(tipo);
        exame.AjustaDataExame(Em(3, 14, 5));
        exame.AjustaDataFinalExame(Em(4, 9, 30));
        // 72.125, 172.5, 24.375, 10.125, 23.5 and 0.875 are exact binary values lying halfway
        // between two printed results. The expected texts 72,13, 173, 24,38, 10,13, 24 and 0,88
        // therefore pin rounding of halves upwards.
        exame.AjustaPeso(72.125f);
        exame.AjustaAltura(172.5f);
        exame.AjustaIMC(24.375f);
        exame.AjustaTotalMedidas(80);
        exame.AjustaTotalMedidasValidas(70);
        exame.AjustaTotalMedidasInvalidas(10);
        exame.AjustaPercentualMedidasValidas(87.5f);
        exame.AjustaTempoMonitorizacao(24);
        exame.AjustaDescensoPAS(10.125f);
        // A marker value that prints as " -- ". The FP descent is deliberately distinct: it is
        // never set here and prints as "0,00%".
        exame.AjustaDescensoPAD(TExameMRPA::kNaoCalculavel);
        exame.AjustaAscensaoPAS(23.5f);
        exame.AjustaIARA(0.5f, 0.875f);
        Periodo(exame, TTipoPeriodo::SemTipo, 120);
        Periodo(exame, TTipoPeriodo::Vigilia, 130);
        if (comSono)
            Periodo(exame, TTipoPeriodo::Sono, 110);
        // Makes the choice between two awake periods visible: the awake names must answer from the
        // first one, so the mean reads 130 and not 150.
        Periodo(exame, TTipoPeriodo::Vigilia, 150);
    }
};

} // namespace

// Qt Test finds the private slots through the meta-object and pairs a slot with its data slot by
// the _data suffix, so both must be renamed together.
class TstVariaveis : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test. The member keeps the environment alive until
    // the test object is destroyed.
    void initTestCase() { m_amb = std::make_unique<TAmbienteTeste>(); }
    void marcador_data();
    void marcador();
    void listas_data();
    void listas();
    void valoresMRPA_data();
    void valoresMRPA();
    void exameDomiciliarRespondeNomesNaoListados();
    void blocoSemPeriodoFicaVazio();
    void sexo_data();
    void sexo();
    void valoresITB_data();
    void valoresITB();
    void valoresAFR_data();
    void valoresAFR();
    void marcadorDesconhecidoOuMaiusculo();

private:
    std::unique_ptr<TAmbienteTeste> m_amb;
};

void TstVariaveis::marcador_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("marcador");
    QTest::newRow("vigília") << "Limites SUPERIOR de PAS para o o período de Vigília"
                             << "<@limitessuperiordepasparaooperíododevigília@>";
    // Only plain letters are lowered: the accented capital stays while M and C become small.
    // Spaces are dropped, but the next row shows that a tab is kept.
    QTest::newRow("maiúscula acentuada fica") << "Índice de Massa Corporal" << "<@Índicedemassacorporal@>";
    QTest::newRow("tabulação fica") << "Peso\tAtual" << "<@peso\tatual@>";
    QTest::newRow("vazio") << "" << "<@@>";
}

void TstVariaveis::marcador()
{
    QFETCH(QString, nome);
    QFETCH(QString, marcador);
    QCOMPARE(MontaMarcadorVariavel(nome), marcador);
}

void TstVariaveis::listas_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("metodo");
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<QStringList>("amostra"); // {index, name, index, name...}
    const QString ultimoTotal = QStringLiteral("Distribuição Percentual Abaixo dos Limites FP Total");
    QTest::newRow("MRPA") << int(ExameMRPA) << 0 << 50
                          << QStringList{"0", "Nome do paciente", "13", "Término do exame - data e hora", "49",
                                         ultimoTotal};
    // The three types share one expectation of 129 names. Position 49 holds the same name as in
    // the 50-name list, and the additional names start at 50.
    for (int tipo : {int(ExameMAPA), int(ExameMAPATR), int(ExameMAPATC)})
        QTest::addRow("%s", qPrintable(NomeTipoExame(tipo)))
            << tipo << 0 << 129
            << QStringList{"49", ultimoTotal, "50", "Descenso do sono PAS", "57",
                           "Limites SUPERIOR de PAS para o o período de Vigília", "128",
                           "Distribuição Percentual Abaixo dos Limites FP Sono"};
    QTest::newRow("ITB tibial e pediosa") << int(ExameITB) << 0 << 15
                                          << QStringList{"5", "Índice de Massa Corporal", "8", "PAS tibial direita",
                                                         "11", "PAS pediosa esquerda", "14", "ITB selecionado"};
    // Two ankle pressures replace the four tibial and pedal ones, so the list shrinks from 15 to
    // 13 and the names after them move up by two.
    QTest::newRow("ITB tornozelo") << int(ExameITB) << 1 << 13
                                   << QStringList{"7", "PAS braquial esquerda", "8", "PAS tornozelo direito", "9",
                                                  "PAS tornozelo esquerdo", "10", "ITB direito"};
    QTest::newRow("AFR") << int(ExameAFR) << 0 << 11
                         << QStringList{"6", "RFG em MDRD", "8", "RFG em SANAKA", "10", "Albumina"};
}

void TstVariaveis::listas()
{
    QFETCH(int, tipo);
    QFETCH(int, metodo);
    QFETCH(int, quantidade);
    QFETCH(QStringList, amostra);

    std::unique_ptr<TExame> exame;
    // Type and method are set before the list is built, since its content depends on them.
    if (tipo == ExameITB) {
        auto* itb = new TExameITB;
        itb->AjustaMetodoMedida(metodo);
        exame.reset(itb);
    } else if (tipo == ExameAFR) {
        exame = std::make_unique<TExameAFR>();
    } else {
        exame = std::make_unique<TExameMRPA>();
        exame->AjustaTipoExame(tipo);
    }
    exame->MontaListaVariaveis();
    exame->MontaListaVariaveis(); // refilled, not appended
    const QStringList& lista = *exame->PegaListaVariaveis();
    // A failed QCOMPARE leaves the function, so the size check also protects the indexed reads
    // below.
    QCOMPARE(lista.size(), quantidade);
    // Steps over pairs: the text "49" becomes position 49 and the next entry is the name expected
    // there.
    for (int i = 0; i < amostra.size(); i += 2)
        QCOMPARE(lista.at(amostra.at(i).toInt()), amostra.at(i + 1));

    // every listed name has a marker of its own
    QSet<QString> marcadores;
    // Markers drop spaces and letter case, so two different names could collapse into one. The set
    // would then be smaller than the list.
    for (const QString& nome : lista)
        marcadores.insert(MontaMarcadorVariavel(nome));
    QCOMPARE(marcadores.size(), quantidade);
}

void TstVariaveis::valoresMRPA_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("valor");
    QTest::newRow("nome") << "Nome do paciente" << "Joana Antônia";
    // Born on 4 February 1951 and examined on 3 February 2011, one day before turning 60.
    // Subtracting years alone would give 60.
    QTest::newRow("idade na data do exame") << "Idade do Paciente" << "59";
    QTest::newRow("peso") << "Peso" << "72,13 kg";
    QTest::newRow("altura") << "Altura" << "173 cm";
    QTest::newRow("IMC") << "Índice de Massa Corporal" << "24,38 kg/m²";
    QTest::newRow("protocolo") << "Protocolo usado" << "Padrão 24 horas";
    QTest::newRow("total de medidas") << "Total de medidas" << "80";
    QTest::newRow("válidas") << "Números de medidas válidas total" << "70";
    QTest::newRow("inválidas") << "Número de medidas inválidas total" << "10";
    QTest::newRow("percentual") << "Percentual válido total" << "87,50%";
    QTest::newRow("duração ambulatorial") << "Duração do exame" << "24 Horas";
    QTest::newRow("início") << "Início do exame - data e hora" << "14:05 de 03/02/2011";
    QTest::newRow("término") << "Término do exame - data e hora" << "09:30 de 04/02/2011";
    QTest::newRow("descenso") << "Descenso do sono PAS" << "10,13%";
    QTest::newRow("descenso não calculável") << "Descenso do sono PAD" << " -- ";
    QTest::newRow("descenso zero") << "Descenso do sono FP" << "0,00%";
    QTest::newRow("ascensão") << "Ascensão Matinal" << "24 mmHg";
    QTest::newRow("IARA") << "Inclinação Reta IARA" << "0,5";
    QTest::newRow("IARA R2") << "IARA R2" << "0,88";
    // Total period, base 120: 120 + 40. The next row takes the first awake period, 130 - 60 = 70.
    QTest::newRow("limite total") << "Limites SUPERIOR de PAS para o período Total" << "160";
    QTest::newRow("limite FC vigília") << "Limites INFERIOR de FP para o período de Vigília" << "70";
    QTest::newRow("máximo vigília com FC") << "Valor máximo de FC Vigília" << "120";
    QTest::newRow("hora do máximo") << "Hora e dia do valor máximo de PAS Sono" << "às 03:07 de 04/02/2011";
    QTest::newRow("mínimo sono") << "Valor Mínimo de PAS Sono" << "90";
    QTest::newRow("média total") << "Média PAS Total" << "120";
    QTest::newRow("média PP vigília") << "Média PP Vigília" << "50";
    QTest::newRow("carga alta") << "Distribuição Percentual Acima dos Limites PAD Total" << "12,50%";
    // Sleep period, base 110: 110 / 8 = 13.75.
    QTest::newRow("carga baixa sono") << "Distribuição Percentual Abaixo dos Limites FP Sono" << "13,75%";
    QTest::newRow("carga nunca calculada") << "Distribuição Percentual Dentro dos Limites PAS Vigília" << "0,00%";
    // Names without a period suffix answer from the total period: 120 - 20 = 100 here and 120 - 70
    // = 50 below.
    QTest::newRow("mínimo sem período") << "Valor Mínimo de PAS" << "100";
    QTest::newRow("FC mínima sem período") << "Valor Mínimo de FP" << "50";
}

void TstVariaveis::valoresMRPA()
{
    QFETCH(QString, nome);
    QFETCH(QString, valor);
    TExameMRPATeste t;
    QCOMPARE(Valor(t.exame, nome), valor);
}

// The home exam lists only 50 names, yet lookup still answers those outside the list. The list is
// what is offered, not a filter on markers. The duration unit also follows the type: 24 reads as
// "Dias" here and "Horas" in the ambulatory exam.
void TstVariaveis::exameDomiciliarRespondeNomesNaoListados()
{
    TExameMRPATeste t(ExameMRPA);
    t.exame.MontaListaVariaveis();
    QVERIFY(!t.exame.PegaListaVariaveis()->contains(QStringLiteral("Descenso do sono PAS")));
    QCOMPARE(Valor(t.exame, QStringLiteral("Descenso do sono PAS")), QStringLiteral("10,13%"));
    QCOMPARE(Valor(t.exame, QStringLiteral("Média PAS Vigília")), QStringLiteral("130"));
    QCOMPARE(Valor(t.exame, QStringLiteral("Duração do exame")), QStringLiteral("24 Dias"));
    QCOMPARE(Valor(t.exame, QStringLiteral("Ascensão Matinal")), QStringLiteral("24 mmHg"));
    t.exame.AjustaAscensaoPAS(TExameMRPA::kNaoCalculavel);
    QCOMPARE(Valor(t.exame, QStringLiteral("Ascensão Matinal")), QStringLiteral(" -- "));
}

// A missing sleep period or protocol gives an empty text without disturbing the awake values.
void TstVariaveis::blocoSemPeriodoFicaVazio()
{
    TExameMRPATeste t(ExameMAPA, false);
    t.exame.AtribuiProtocolo(nullptr);
    QCOMPARE(Valor(t.exame, QStringLiteral("Média PAS Sono")), QString());
    QCOMPARE(Valor(t.exame, QStringLiteral("Hora e dia do valor máximo de PAS Sono")), QString());
    QCOMPARE(Valor(t.exame, QStringLiteral("Protocolo usado")), QString());
    QCOMPARE(Valor(t.exame, QStringLiteral("Média PAS Vigília")), QStringLiteral("130"));

    TExameMRPA vazio; // no patient, no period: every name answers without raising
    // The results are ignored on purpose; an exception from any listed name would fail the test.
    for (const QString& nome : variaveis::ListaMRPA(ExameMAPA))
        Valor(vazio, nome);
    QCOMPARE(Valor(vazio, QStringLiteral("Nome do paciente")), QString());
    QCOMPARE(Valor(vazio, QStringLiteral("Idade do Paciente")), QString());
    QCOMPARE(Valor(vazio, QStringLiteral("Sexo")), QString());
    QCOMPARE(Valor(vazio, QStringLiteral("Média PAS Total")), QString());
    // Exam fields hold plain numbers, so an unset weight prints as zero, while patient and period
    // values come back empty.
    QCOMPARE(Valor(vazio, QStringLiteral("Peso")), QStringLiteral("0,00 kg"));
}

void TstVariaveis::sexo_data()
{
    QTest::addColumn<QString>("sexo");
    QTest::addColumn<QString>("valor");
    QTest::newRow("M") << "M" << "Masculino";
    QTest::newRow("F") << "F" << "Feminino";
    // Only a capital "M" gives "Masculino" in these rows; an empty or lowercase code falls to
    // "Feminino". Having no patient at all is different and gives an empty text.
    QTest::newRow("vazio") << "" << "Feminino";
    QTest::newRow("m minúsculo") << "m" << "Feminino";
}

void TstVariaveis::sexo()
{
    QFETCH(QString, sexo);
    QFETCH(QString, valor);
    TPaciente paciente;
    paciente.AjustaSexo(sexo);
    TExameMRPA mrpa;
    TExameITB itb;
    TExameAFR afr;
    // One patient goes through three exam classes, so they must agree on the wording.
    for (TExame* e : std::initializer_list<TExame*>{&mrpa, &itb, &afr}) {
        e->AjustaPaciente(&paciente);
        QCOMPARE(Valor(*e, QStringLiteral("Sexo")), valor);
    }
}

void TstVariaveis::valoresITB_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("valor");
    QTest::newRow("peso") << "Peso" << "72,5 Kg";
    QTest::newRow("altura") << "Altura" << "171 cm";
    QTest::newRow("IMC sem unidade") << "Índice de Massa Corporal" << "24,8";
    // This exam writes the date before the time, unlike the blood pressure exam, and answers the
    // name although its list does not offer it.
    QTest::newRow("início não listado") << "Início do exame - data e hora" << "03/02/2011 14:05";
    QTest::newRow("braquial") << "PAS braquial direita" << "130";
    QTest::newRow("pressão zero") << "PAS braquial esquerda" << "";
    // Method 1 removes the tibial names from the list, but the stored pressure can still be read.
    QTest::newRow("tibial com método de tornozelo") << "PAS tibial direita" << "110";
    QTest::newRow("tornozelo") << "PAS tornozelo direito" << "117";
    // 117 / 130 = 0.90, the right ankle over the only arm pressure that was set.
    QTest::newRow("índice") << "ITB direito" << "0,90";
    QTest::newRow("índice zero") << "ITB esquerdo" << "";
    // The left index is zero and blank under its own name, yet prints as "0,00" when read as the
    // selected result.
    QTest::newRow("selecionado com índice zero") << "ITB selecionado" << "0,00";
    QTest::newRow("nome do paciente") << "Nome do paciente" << "José";
    QTest::newRow("idade") << "Idade do Paciente" << "40";
}

void TstVariaveis::valoresITB()
{
    QFETCH(QString, nome);
    QFETCH(QString, valor);
    TPaciente paciente;
    paciente.AjustaNome(QStringLiteral("José"));
    paciente.AjustaDataNascimento(datahora::CodificaData(1970, 12, 1));
    TExameITB e;
    e.AjustaPaciente(&paciente);
    e.AjustaDataExame(Em(3, 14, 5));
    e.AjustaPeso(72.5f);
    e.AjustaAltura(170.5f);
    e.AjustaIMC(24.8f);
    e.AjustaMetodoMedida(1);
    e.AjustaPASBraquialDireita(130);
    e.AjustaPASTibialDireita(110);
    e.AjustaPASTornozeloDireito(117);
    e.AjustaPASTornozeloEsquerdo(0);
    // Must follow the pressures, as it derives the indices and the selected side from them. The
    // check below confirms that the left side, with its zero ankle pressure, was chosen, which the
    // zero index row relies on.
    e.CalculaITB();
    QCOMPARE(e.PegaTipoResultado(), int(TExameITB::LadoEsquerdo));
    QCOMPARE(Valor(e, nome), valor);
}

void TstVariaveis::valoresAFR_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("valor");
    QTest::newRow("peso") << "Peso" << "70 Kg";
    // The zero number is left out but the unit stays, with its leading space. The body mass index
    // has no unit here, so its zero gives an empty text.
    QTest::newRow("altura zero") << "Altura" << " cm";
    QTest::newRow("IMC zero") << "Índice de Massa Corporal" << "";
    QTest::newRow("MDRD") << "RFG em MDRD" << "78,4 (ml/min/1.73 m2)";
    // (140 - 60) * 70 / (72 * 1.0) = 77.78, shown with one decimal; a male patient gets no
    // reduction factor.
    QTest::newRow("Cockcroft") << "RFG em COCKCROFT" << "77,8 (ml/min)";
    QTest::newRow("Sanaka sem decimal") << "RFG em SANAKA" << "75 (ml/min)";
    QTest::newRow("creatinina") << "Creatinina" << "1,00 (mg/dL)";
    QTest::newRow("albumina zero") << "Albumina" << " ---- ";
}

void TstVariaveis::valoresAFR()
{
    QFETCH(QString, nome);
    QFETCH(QString, valor);
    TPaciente paciente;
    paciente.AjustaSexo(QStringLiteral("M"));
    paciente.AjustaDataNascimento(datahora::CodificaData(1951, 1, 1)); // 60 at the exam
    TExameAFR e;
    e.AjustaPaciente(&paciente);
    e.AjustaDataExame(Em(3, 14, 5));
    e.AjustaPeso(70);
    e.AjustaRaca(0);
    e.AjustaCreatinina(1.0f);
    e.CalculaRFG();
    // Set after the calculation so that the row reads exactly 75, whatever CalculaRFG left in that
    // field.
    e.AjustaResultadoSanaka(75.0f);
    QCOMPARE(Valor(e, nome), valor);

    // An exam with no data shows dashes for the filtration rates and creatinine. Other names have
    // different blanks, so they are skipped.
    TExameAFR vazio;
    if (nome.startsWith(QStringLiteral("RFG")) || nome == QLatin1String("Creatinina"))
        QCOMPARE(Valor(vazio, nome), QStringLiteral(" ---- "));
}

// Lookup needs the exact marker: a missing accent, a capital letter, absent delimiters or a name
// belonging to another exam class all give an empty text, not an error. The base exam answers
// nothing and has a null list, so callers must test the pointer before using it.
void TstVariaveis::marcadorDesconhecidoOuMaiusculo()
{
    TExameMRPATeste t;
    TExameITB itb;
    TExameAFR afr;
    TExame base;
    QCOMPARE(t.exame.PegaValorVariavel(QStringLiteral("<@mediapastotal@>")), QString());
    QCOMPARE(t.exame.PegaValorVariavel(QStringLiteral("<@médiapastotal@>")), QStringLiteral("120"));
    QCOMPARE(t.exame.PegaValorVariavel(QStringLiteral("<@Médiapastotal@>")), QString());
    QCOMPARE(t.exame.PegaValorVariavel(QStringLiteral("Média PAS Total")), QString());
    QCOMPARE(itb.PegaValorVariavel(QStringLiteral("<@Itbdireito@>")), QString());
    QCOMPARE(itb.PegaValorVariavel(QStringLiteral("<@médiapastotal@>")), QString());
    QCOMPARE(afr.PegaValorVariavel(QStringLiteral("<@itbdireito@>")), QString());
    QCOMPARE(base.PegaValorVariavel(QStringLiteral("<@nomedopaciente@>")), QString());
    QVERIFY(!base.PegaListaVariaveis());
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TstVariaveis)
#include "tst_variaveis.moc"
