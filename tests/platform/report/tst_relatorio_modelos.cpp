// The seven templates of the program: they load from the default folder,
// carry the names the reports bind, and render a clinical report.
#include "ambiente.h"
#include "amostras.h"
#include "apoio.h"
#include "platform/report/exportacao.h"
#include "platform/report/modelosrelatorio.h"
#include "platform/report/relatorio.h"

#include <QTest>

// Works on the real templates from the default folder, not on a fixture. Each is loaded, filled
// with the sample data, prepared, exported to PDF and read back as text, so a name changed in a
// template or a shift in its layout shows up here.
class TstRelatorioModelos : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void modelos_data();
    void modelos();
    void copiasDeBandaDeTendencias();

private:
    // Gives the folder that receives the exported PDFs.
    std::unique_ptr<TAmbienteTeste> m_amb;
};

void TstRelatorioModelos::initTestCase()
{
    m_amb = std::make_unique<TAmbienteTeste>();
}

// One row per template: the variables and objects it must have, the number of sheets it makes with
// the sample data, and texts expected on the first sheet. The lists build on one another, so a
// name added to exame or laudo is required of every row that uses it.
void TstRelatorioModelos::modelos_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QStringList>("variaveis");
    QTest::addColumn<QStringList>("objetos");
    QTest::addColumn<int>("folhas");
    QTest::addColumn<QStringList>("textos");  // on sheet 1
    const QStringList exame{"pCheckExame", "pCheckLaudo", "IdadePaciente"};
    const QStringList laudo{"FrpPrincipal", "SBReportLaudo", "Picture1", "RichLaudo"};
    const QStringList mapaVars = exame + QStringList{
        "pCheckMedidas", "pCheckEstatisticas", "pCheckEstatisticasTotalEPeriodos", "pCheckEstatisticaResumida",
        "pCheckSoEstatisticas", "pCheckTodasMedidas", "pCheckResumoExame", "pCheckDescenso", "pCheckMediaHoraria",
        "pCheckEvolucao", "pCheckIARA", "pCheckAbaixoLimites", "pCheckTendencias", "pCheckCorrelacao",
        "pCheckHistogramas", "pCheckCargasPressoricas"};
    const QStringList mapaObjs = laudo + QStringList{
        "Anamnese", "IndicacaoClinica", "Medicamentos", "MemoDataLaudo", "MemoDuracao", "pShapeMediaHorariaNormal",
        "pShapeMediaHorariaAcima", "pShapeMediaHorariaAbaixo", "LabelQuadrante1", "LabelQuadrante2", "LabelQuadrante3",
        "LabelQuadrante4", "LabelQuadranteAnterior1", "LabelQuadranteAnterior2", "LabelQuadranteAnterior3",
        "LabelQuadranteAnterior4", "FrpTendencias", "MDTendencias", "pGraficoTendenciaPA", "pGraficoTendenciaFC",
        "pLabelGraficoTendencias", "FrpCorrelacao", "MDCorrelacao", "pGraficoCorrelacao", "pLabelGraficoCorrelacao",
        "FrpHistograma", "MDHistogramas", "pGraficoHistoPas", "pGraficoHistoPad", "pGraficoHistoFc",
        "pLabelGraficoHistograma", "FrpCargaPressorica", "MDCargasPressoricas", "pGraficoCargaPas", "pGraficoCargaPad",
        "pGraficoCargaFC", "pLabelGraficoCargaPressorica", "pGraficoEvolucao", "pGraficoIARA", "pGraficoMediaHoraria",
        "Shape21", "Shape20", "Memo192", "Memo193", "Memo194", "Memo195"};
    // Stops before the page total, so the same text fits reports of one sheet and of eight.
    const QStringList cabecalho{"Clínica Cardiológica Boa Vista", "Av. Brasil, 1500", "Página 1 de"};
    const QStringList paciente = cabecalho + QStringList{"Maria Aparecida dos Santos", "62 anos"};
    // This row and the next share both lists, so a name added for one has to exist in the other
    // template as well.
    QTest::newRow("MAPA") << modelos::kPrincipal << mapaVars << mapaObjs << 8
                          << paciente + QStringList{"MONITORIZAÇÃO DA PRESSÃO ARTERIAL", "24 hs 0 min", "[sem] tabagismo", "Período Total"};
    QTest::newRow("telemedicina") << modelos::kTelemedicina << mapaVars << mapaObjs << 8
                                  << paciente + QStringList{"Laudo emitido por telemedicina"};
    QTest::newRow("uma página") << modelos::kSimples << exame + QStringList{"pCheckTendencias"}
                                << laudo + QStringList{"pGraficoTendenciaPA", "pGraficoTendenciaFC", "MemoDataLaudo", "MemoDuracao"}
                                << 1 << paciente + QStringList{"Dra. Helena Ribeiro Costa", "compatível com hipertensão"};
    QTest::newRow("ITB") << modelos::kITB << exame + QStringList{"pCheckExamesITB", "pMetodoMedidaITB"} << laudo << 1
                         << paciente + QStringList{"ITB direito: 1,05", "ITB esquerdo: 0,86", "Artéria pediosa", "CRM: 54321-SP"};
    QTest::newRow("AFR") << modelos::kAFR << exame << laudo << 1
                         << paciente + QStringList{"MDRD", "52,7 mL/min/1,73 m²", "CRM: 54321-SP"};
    // Uses cabecalho and not paciente, because here the patient's name is expected behind a label.
    // Its variables and objects share nothing with the exam reports.
    QTest::newRow("diário") << modelos::kDiario << QStringList{"MAPA"} << QStringList{"Paciente", "Nascimento", "pRichDiario"} << 1
                            << cabecalho + QStringList{"Paciente: Maria Aparecida dos Santos", "Data Nasc.: 20/05/1961",
                                                       "Monitorização Ambulatorial", "Anote abaixo"};
    // The empty variable list makes the first loop of the test do nothing; only the main page is
    // looked up by name.
    QTest::newRow("gerencial") << modelos::kGerencial << QStringList() << QStringList{"FrpPrincipal"} << 1
                               << cabecalho + QStringList{"Período: 01.03.2024 a 31.03.2024", "Total de exames no período: 8",
                                                          "Antônio Ferreira Neto", "23/03/2024", "SulAmérica"};
}

// Names are checked before the report is filled, so a missing one is reported by name and not as a
// later failure in the sample data or the output.
void TstRelatorioModelos::modelos()
{
    QFETCH(QString, arquivo);
    QFETCH(QStringList, variaveis);
    QFETCH(QStringList, objetos);
    QFETCH(int, folhas);
    QFETCH(QStringList, textos);
    TRelatorio r;
    r.Carrega(modelos::PastaPadrao(), arquivo);
    for (const QString& v : variaveis)
        QVERIFY2(r.ExisteVariavel(v), qPrintable(v));
    for (const QString& o : objetos)
        QVERIFY2(r.ProcuraObjeto(o), qPrintable(o));
    // Templates without the report subreport skip this. Where it exists, the picture must be found
    // by going through the page and the subreport, not just by a search of the whole report.
    if (r.ProcuraObjeto(QStringLiteral("SBReportLaudo")))
        QVERIFY(r.Procura<TPagina>(QStringLiteral("FrpPrincipal"))->Procura(QStringLiteral("SBReportLaudo"))->Procura(QStringLiteral("Picture1")));

    // Has to come before Prepara, which builds the sheets from the variables and data held at that
    // moment.
    amostras::Preenche(r);
    const TDocumentoPronto doc = r.Prepara();
    QCOMPARE(int(doc.paginas.size()), folhas);
    // The template's file name is part of the PDF's name, so the rows do not overwrite each
    // other's output.
    const QString pdf = m_amb->Arquivo(arquivo + QStringLiteral(".pdf"));
    exportacao::Pdf(doc, pdf);
    // Reads the text back from the PDF and not from doc, so the export is tested too. Sheets count
    // from 1.
    const QString texto = TextoPdf(pdf, 1);
    for (const QString& t : textos)
        QVERIFY2(texto.contains(t), qPrintable(t + QStringLiteral(" falta em:\n") + texto));
    // A4 in points: 210 mm is 595.28 and 297 mm is 841.89. Half a point of tolerance absorbs
    // rounding, and the order of the sides requires portrait on every sheet.
    for (const QSizeF& s : TamanhosPdf(pdf))
        QVERIFY(qAbs(s.width() - 595.3) < 0.5 && qAbs(s.height() - 841.9) < 0.5);
}

void TstRelatorioModelos::copiasDeBandaDeTendencias()
{
    // The trend part with three periods: two copies of the template band,
    // each with its own caption, after the total period's band.
    TRelatorio r;
    r.Carrega(modelos::PastaPadrao(), modelos::kPrincipal);
    amostras::Preenche(r);
    const QStringList periodos{"Vigília", "Sono"};
    for (int i = 1; i <= 2; ++i) {
        const QString nome = QStringLiteral("MDTendencia%1").arg(i);
        // Each copy goes further down: (1 + 1) * 15.68 + 0.5 = 31.86 and (2 + 1) * 15.68 + 0.5 =
        // 47.54. Bands print by their top, so these values set the order.
        r.CopiaBanda(QStringLiteral("MDTendencias"), nome, (i + 1) * 15.68 + 0.5);
        // Objects in a copy are named after the new band, such as
        // MDTendencia1_pLabelGraficoTendencias, so each caption can be set without touching the
        // others.
        r.Procura<TMemo>(nome + QStringLiteral("_pLabelGraficoTendencias"))
            ->AjustaTexto(QStringLiteral("Gráfico de Tendências: ") + periodos[i - 1]);
    }
    // Puts the original at 0.5, above both copies, so the total period comes first.
    r.Procura<TBanda>(QStringLiteral("MDTendencias"))->AjustaTopo(0.5);
    const TDocumentoPronto doc = r.Prepara();
    const QString pdf = m_amb->Arquivo(QStringLiteral("tendencias.pdf"));
    exportacao::Pdf(doc, pdf);
    QString tudo;
    // Joins the sheets in page order, so a position in tudo reflects the printing order even
    // across sheets.
    for (int f = 1; f <= int(doc.paginas.size()); ++f)
        tudo += TextoPdf(pdf, f);
    const qsizetype total = tudo.indexOf(QStringLiteral("Gráfico de Tendências: Período Total"));
    const qsizetype vigilia = tudo.indexOf(QStringLiteral("Gráfico de Tendências: Vigília"));
    const qsizetype sono = tudo.indexOf(QStringLiteral("Gráfico de Tendências: Sono"));
    // indexOf gives -1 for a missing text. With total at least 0 and each position greater than
    // the last, the chain also proves that all three captions were found.
    QVERIFY(total >= 0 && total < vigilia && vigilia < sono);
    // Eight sheets as in the MAPA row, plus one for each of the two copies.
    QCOMPARE(int(doc.paginas.size()), 10);  // each trend band fills a sheet
}

QTEST_MAIN(TstRelatorioModelos)
#include "tst_relatorio_modelos.moc"
