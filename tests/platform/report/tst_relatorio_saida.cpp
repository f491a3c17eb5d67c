// A template with variables, a master/detail pair of datasets, a hidden
// band, a filtered master band and a copied band, prepared and written as
// PDF, page pictures and the preview's other formats.
#include "ambiente.h"
#include "apoio.h"
#include "platform/report/erro.h"
#include "platform/report/exportacao.h"
#include "platform/report/pintor.h"
#include "platform/report/relatorio.h"
#include "platform/report/textorico.h"
#include "platform/report/visualizador.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// Three master rows whose ID ties them to the IDPACIENTE of Medidas(). The expectations on sheet 1
// want patients A and C and neither B nor B's measurements.
std::shared_ptr<TConjuntoDadosMemoria> Pacientes()
{
    return std::make_shared<TConjuntoDadosMemoria>(
        QStringList{"ID", "NOME", "IDADE"},
        QList<QVariantList>{{1, "A", 40}, {2, "B", 12}, {3, "C", 65}});
}

// Detail rows for all three patients, 10 + 5 + 40 = 55 in total, linked to a patient by
// IDPACIENTE. B gets rows too, so that their absence from the sheets can be tested, and C gets
// enough to run over a sheet end.
std::shared_ptr<TConjuntoDadosMemoria> Medidas()
{
    auto d = std::make_shared<TConjuntoDadosMemoria>(QStringList{"IDPACIENTE", "ROTULO", "PAS"});
    const QList<std::pair<int, int>> quantos{{1, 10}, {2, 5}, {3, 40}};
    // The label is the patient's letter and a two-digit number: id 3 and i 7 give 'A' + 2 = 'C',
    // so "C-07", with PAS 127. The padding matters to the text searches: an unpadded "C-3" would
    // also be found inside "C-33".
    for (const auto& [id, n] : quantos)
        for (int i = 1; i <= n; ++i)
            d->Acrescenta({id, QStringLiteral("%1-%2").arg(QChar(u'A' + id - 1)).arg(i, 2, 10, QChar(u'0')), 120 + i});
    return d;
}

// The box of the strongly blue pixels of a picture (antialiased edges
// left out); empty when there are none.
QRect CaixaAzul(const QImage& img)
{
    // Starts as a null rectangle, and uniting with a null rectangle gives the other one, so the
    // first blue pixel sets the box and later ones widen it. White lettering inside the blue fails
    // the red and green limits but leaves the outer box as it is.
    QRect caixa;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qBlue(p) > 180 && qRed(p) < 90 && qGreen(p) < 90)
                caixa |= QRect(x, y, 1, 1);
        }
    return caixa;
}

} // namespace

// Qt Test runs initTestCase first and then the slots in the order declared, once per row where a
// _data slot exists. The main template is prepared once there, and several tests read the shared
// m_doc and m_pdf; tests that need another layout build a TRelatorio of their own and leave the
// shared one alone.
class TstRelatorioSaida : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pdfTemCadaTextoNaSuaFolha_data();
    void pdfTemCadaTextoNaSuaFolha();
    void pdfTemTamanhosMetadadosEFontes();
    void jpegDasFolhasA288dpi();
    void bandaMaiorQueAFolhaDivideEntreLinhas();
    void exportacoesDoVisualizador_data();
    void exportacoesDoVisualizador();
    void progressoAcompanhaAsFolhas();
    void errosAoPreparar_data();
    void errosAoPreparar();
    void textoRicoPassaPeloCarregador();
    void visualizadorNavega();
    void papelDaImpressora_data();
    void papelDaImpressora();
    void figuraNoSeuRetangulo_data();
    void figuraNoSeuRetangulo();
    void titulosDasColunasEmCadaFolha();
    void celulasAcompanhamALinha();

private:
    // Supplies the paths for the files the tests write, so initTestCase has to create it before
    // anything else. As the first member it is also destroyed last.
    std::unique_ptr<TAmbienteTeste> m_amb;
    TRelatorio m_rel;
    QString m_pdf;
    // The prepared sheets of the main template. The PDF, picture and preview tests read them
    // without preparing again, so a test must not change them.
    TDocumentoPronto m_doc;
    QStringList m_chamadas;
};

void TstRelatorioSaida::initTestCase()
{
    m_amb = std::make_unique<TAmbienteTeste>();
    // Variables, data sets, functions and the copied band all have to be in place before
    // Prepara(), because the sheets in m_doc are what results from them at that moment.
    m_rel.Carrega(PastaDadosTeste() + QStringLiteral("/report"), QStringLiteral("completo.Rel"));
    m_rel.AjustaVariavel(QStringLiteral("Titulo"), QStringLiteral("Relatório da Clínica"));
    m_rel.LigaConjunto(QStringLiteral("Pacientes"), Pacientes());
    m_rel.LigaConjunto(QStringLiteral("medidas"), Medidas());
    // The fixed answer 140 is the source of "limite 140" in the expected texts. With no argument,
    // value(0) is an invalid variant and the recorded string is empty.
    m_rel.RegistraFuncao(QStringLiteral("pegalimitepas"), [this](const QVariantList& a) {
        m_chamadas.append(a.value(0).toString());
        return QVariant(140);
    });
    // The copied band's object is found under the new band's name, an underscore and its old name:
    // MemoBloco becomes MDBloco1_MemoBloco.
    TBanda* copia = m_rel.CopiaBanda(QStringLiteral("MDBloco"), QStringLiteral("MDBloco1"), 45);
    QCOMPARE(copia->Objetos().size(), size_t(1));
    // Only the copy's text changes. Sheet 2 must show both "Bloco original" and "Cópia do bloco",
    // which fails if the two bands share one memo.
    m_rel.Procura<TMemo>(QStringLiteral("MDBloco1_MemoBloco"))->AjustaTexto(QStringLiteral("Cópia do bloco"));
    m_doc = m_rel.Prepara();
    m_pdf = m_amb->Arquivo(QStringLiteral("completo.pdf"));
    exportacao::Pdf(m_doc, m_pdf);
}

void TstRelatorioSaida::pdfTemCadaTextoNaSuaFolha_data()
{
    QTest::addColumn<int>("folha");
    QTest::addColumn<QStringList>("presentes");
    QTest::addColumn<QStringList>("ausentes");
    // The sheet ends between C-33 and C-34, so these rows fix the exact break; a change in font
    // metrics, margins or band heights moves it. "Página 1 de 3" also counts the last sheet,
    // although that one prints no page number.
    QTest::newRow("1") << 1
                       << QStringList{"Clínica Exemplo", "Relatório da Clínica", "Paciente A", "Medida A-01 limite 140",
                                      "Medida A-10", "Paciente C", "Medida C-01", "Medida C-33", "Página 1 de 3"}
                       << QStringList{"Paciente B", "Medida B-", "Medida C-34", "Bloco"};
    // The rows of patient C go on here without the patient's line being printed again, hence
    // "Paciente" among the absent texts. The clinic heading repeats, while the report title stays
    // on sheet 1.
    QTest::newRow("2") << 2
                       << QStringList{"Clínica Exemplo", "Medida C-34", "Medida C-40", "Bloco original",
                                      "Cópia do bloco", "Página 2 de 3"}
                       << QStringList{"Relatório da Clínica", "Medida C-33", "Banda oculta", "Paciente"};
    // The search is case-sensitive: the "página" in the expected text does not clash with the
    // absent "Página".
    QTest::newRow("3") << 3 << QStringList{"Segunda página modelo"}
                       << QStringList{"Clínica Exemplo", "Página", "Medida"};
}

void TstRelatorioSaida::pdfTemCadaTextoNaSuaFolha()
{
    QFETCH(int, folha);
    QFETCH(QStringList, presentes);
    QFETCH(QStringList, ausentes);
    // Checked before the text is read, so that a wrong number of sheets is reported as such and
    // not as missing words. The document's sheets count from 0, those given to TextoPdf from 1.
    QCOMPARE(int(m_doc.paginas.size()), 3);
    const QString texto = TextoPdf(m_pdf, folha);
    for (const QString& p : presentes)
        QVERIFY2(texto.contains(p), qPrintable(p + QStringLiteral(" falta em:\n") + texto));
    for (const QString& a : ausentes)
        QVERIFY2(!texto.contains(a), qPrintable(a + QStringLiteral(" sobra em:\n") + texto));
    // The copy follows the band it came from.
    if (folha == 2)
        QVERIFY(texto.indexOf(QStringLiteral("Bloco original")) < texto.indexOf(QStringLiteral("Cópia do bloco")));
}

void TstRelatorioSaida::pdfTemTamanhosMetadadosEFontes()
{
    // Sizes are in points, 72 to the inch. A4 is 210 x 297 mm, and 210 / 25.4 * 72 = 595.28;
    // Letter is 8.5 x 11 inches, which gives 612 x 792. One PDF has to hold both papers.
    const QList<QSizeF> tamanhos = TamanhosPdf(m_pdf);
    QCOMPARE(tamanhos.size(), 3);
    for (int i : {0, 1}) {
        QVERIFY(qAbs(tamanhos[i].width() - 595.28) < 0.5);
        QVERIFY(qAbs(tamanhos[i].height() - 841.89) < 0.5);
    }
    QVERIFY(qAbs(tamanhos[2].width() - 612) < 0.5 && qAbs(tamanhos[2].height() - 792) < 0.5);

    const QString info = InfoPdf(m_pdf);
    // The \s+ takes up the padding between label and value, and the line break at the end makes
    // the value match to its last character.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Velantis Pressoria\n"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Relatório do Pressoria\n"))), qPrintable(info));

    // The sheet drawn by pdftoppm at 72 dpi has the sheet's size in points.
    QProcess ppm;
    // Draws sheet 3 alone; pdftoppm adds the sheet number to the given name, hence folha-3.png
    // below.
    ppm.start(QStringLiteral("pdftoppm"), {"-r", "72", "-f", "3", "-l", "3", "-png", m_pdf, m_amb->Arquivo("folha")});
    // waitForFinished also returns false when the tool cannot be started, so pdftoppm and pdffonts
    // must be installed for this test to pass.
    QVERIFY(ppm.waitForFinished(60000) && ppm.exitCode() == 0);
    const QImage img(m_amb->Arquivo(QStringLiteral("folha-3.png")));
    QCOMPARE(img.size(), QSize(612, 792));

    QProcess fontes;
    fontes.start(QStringLiteral("pdffonts"), {m_pdf});
    QVERIFY(fontes.waitForFinished(60000) && fontes.exitCode() == 0);
    // The first two lines of pdffonts are the column headings and a row of dashes; the fonts begin
    // after them.
    const QStringList linhas = QString::fromUtf8(fontes.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!linhas.isEmpty());
    // Counted from the end, because a font type such as "CID TrueType" holds a space and would
    // shift a count from the front. The object column is two numbers, so from the end come
    // generation, object, uni, sub and then emb: the fifth must be "yes", meaning the font is
    // embedded.
    for (const QString& l : linhas)  // columns: name type encoding emb sub uni object
        QVERIFY2(l.split(u' ', Qt::SkipEmptyParts).value(l.split(u' ', Qt::SkipEmptyParts).size() - 5) == QLatin1String("yes"),
                 qPrintable(l));
}

void TstRelatorioSaida::jpegDasFolhasA288dpi()
{
    // One file per sheet, with the number, counted from 1, put before the extension: B123.jpg
    // becomes B123.1.jpg and so on. The returned list has to follow sheet order, as the loop below
    // pairs it with the sizes.
    const QStringList arquivos = exportacao::Imagens(m_doc, m_amb->Arquivo(QStringLiteral("B123.jpg")), "JPG", 288);
    QCOMPARE(arquivos, (QStringList{m_amb->Arquivo("B123.1.jpg"), m_amb->Arquivo("B123.2.jpg"), m_amb->Arquivo("B123.3.jpg")}));
    // Paper size in inches times 288, rounded: A4 is 8.268 x 11.693 inches, giving 2381 x 3368,
    // and Letter 8.5 x 11 gives 2448 x 3168.
    const QList<QSize> esperados{{2381, 3368}, {2381, 3368}, {2448, 3168}};
    for (int i = 0; i < 3; ++i) {
        QImageReader leitor(arquivos[i]);
        QCOMPARE(leitor.format(), QByteArray("jpeg"));
        QCOMPARE(leitor.size(), esperados[i]);
        // JFIF header: units 1 (dots per inch), then X and Y density.
        QFile f(arquivos[i]);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray h = f.read(20);
        // The length 5 is given so that the zero byte ending the identifier is compared too. The
        // identifier starts at byte 6, after the start marker, the segment marker and the segment
        // length, two bytes each.
        QCOMPARE(h.mid(6, 5), QByteArray("JFIF\0", 5));
        QCOMPARE(int(h[13]), 1);
        // Densities are stored high byte first: 288 is 1 * 256 + 32. The uchar casts keep bytes
        // above 127 from turning negative where char is signed.
        QCOMPARE((uchar(h[14]) << 8) | uchar(h[15]), 288);
        QCOMPARE((uchar(h[16]) << 8) | uchar(h[17]), 288);
    }
}

void TstRelatorioSaida::bandaMaiorQueAFolhaDivideEntreLinhas()
{
    TRelatorio r;
    r.Carrega(PastaDadosTeste() + QStringLiteral("/report"), QStringLiteral("longo.Rel"));
    // The words in brackets look like an expression of the memo language, yet they must be printed
    // as they stand: the search below looks for whole lines, brackets included.
    QStringList linhas;
    for (int i = 1; i <= 150; ++i)
        linhas.append(QStringLiteral("Linha %1 [sem expressão]").arg(i, 3, 10, QChar(u'0')));
    r.Procura<TMemo>(QStringLiteral("MemoLongo"))->AjustaTexto(linhas.join(u'\n'));
    const TDocumentoPronto doc = r.Prepara();
    // Three sheets mean that the text runs over more than one sheet end; with two, the split would
    // have been tried once at most.
    QVERIFY(doc.paginas.size() >= 3);
    const QString pdf = m_amb->Arquivo(QStringLiteral("longo.pdf"));
    exportacao::Pdf(doc, pdf);
    QString tudo;
    for (int f = 1; f <= int(doc.paginas.size()); ++f)
        tudo += TextoPdf(pdf, f);
    QVERIFY(TextoPdf(pdf, 1).contains(QStringLiteral("Antes do texto longo")));
    // Every line once, in order: no line cut in two or printed twice.
    qsizetype pos = 0;
    for (const QString& l : linhas) {
        QCOMPARE(tudo.count(l), 1);
        const qsizetype p = tudo.indexOf(l);
        QVERIFY(p > pos);
        pos = p;
    }
    // The text after the memo belongs on the last sheet, which shows that the layout goes on below
    // the last piece of the split memo.
    QVERIFY(TextoPdf(pdf, int(doc.paginas.size())).contains(QStringLiteral("Depois do texto longo")));
}

void TstRelatorioSaida::exportacoesDoVisualizador_data()
{
    // Each row pairs a format number of Exporta() with the file it must produce and a text to look
    // for in it. C-40 is the last measurement, so finding it means that the export went beyond the
    // first sheet.
    QTest::addColumn<int>("filtro");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("HTML") << 3 << "r.htm" << "Medida C-40 limite 140";
    QTest::newRow("CSV") << 4 << "r.csv" << "Medida C-40 limite 140";
    QTest::newRow("texto") << 5 << "r.txt" << "Medida C-40 limite 140";
    QTest::newRow("XML") << 6 << "r.xml" << "criador=\"Velantis Pressoria\"";
    // The picture formats write one file per sheet, so the rows name a numbered file: here the
    // third sheet, and below the second.
    QTest::newRow("BMP") << 2 << "r.3.bmp" << "";
    QTest::newRow("JPEG") << 1 << "r.2.jpg" << "";
}

void TstRelatorioSaida::exportacoesDoVisualizador()
{
    QFETCH(int, filtro);
    QFETCH(QString, arquivo);
    QFETCH(QString, esperado);
    TJanelaVisualizacao janela(m_doc);
    // The name is passed without an extension, and Exporta() has to add the one of the format: "r"
    // with format 4 becomes r.csv.
    QVERIFY(janela.Exporta(filtro, m_amb->Arquivo(QStringLiteral("r"))));
    QFile f(m_amb->Arquivo(arquivo));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(arquivo));
    // Read as UTF-8, so the accented words searched for in the CSV are found only if the export
    // wrote that encoding.
    const QString texto = QString::fromUtf8(f.readAll());
    QVERIFY(texto.contains(esperado));
    if (filtro == 4)  // the CSV keeps the sheet's rows: the row label, then its data
        QVERIFY(texto.contains(QStringLiteral("Clínica Exemplo\r\n")));
}

void TstRelatorioSaida::progressoAcompanhaAsFolhas()
{
    QStringList eventos;
    // The callbacks hold references to the local list, while m_rel lives on after this test. They
    // are therefore taken off again right after Prepara(), before the first check that could leave
    // the function.
    m_rel.AjustaEventosProgresso({[&] { eventos << "inicio"; }, [&](int f) { eventos << QString::number(f); },
                                  [&] { eventos << "fim"; }});
    m_rel.Prepara();
    m_rel.AjustaEventosProgresso({});
    QCOMPARE(eventos.first(), QStringLiteral("inicio"));
    QCOMPARE(eventos.last(), QStringLiteral("fim"));
    // Compares the tail only, so the sheets may be reported more than once: inicio, 1, 2, 3, 1, 2,
    // 3, fim passes as well as a single round.
    QCOMPARE(eventos.mid(eventos.size() - 4), (QStringList{"1", "2", "3", "fim"}));
}

void TstRelatorioSaida::errosAoPreparar_data()
{
    QTest::addColumn<QByteArray>("memo");
    QTest::addColumn<QString>("mensagem");
    // Each memo holds one name the report cannot resolve. The messages are compared whole, and the
    // unknown data set, field or function must be quoted as it was written in the memo.
    QTest::newRow("conjunto não ligado") << QByteArray("[Outro.\"X\"]") << "O conjunto de dados \"Outro\" não está ligado ao relatório.";
    QTest::newRow("campo inexistente") << QByteArray("[Pacientes.\"CPF\"]") << "O campo \"CPF\" não existe no conjunto de dados \"Pacientes\".";
    QTest::newRow("função não registrada") << QByteArray("[pegalimitepad(1)]") << "A função \"pegalimitepad\" não está registrada no relatório.";
}

void TstRelatorioSaida::errosAoPreparar()
{
    QFETCH(QByteArray, memo);
    QFETCH(QString, mensagem);
    // The memo is escaped before it goes into the XML, so its quotes are written as &quot; and
    // come back as quotes when the template is read. The same file is written anew for each row.
    const QString caminho = EscreveArquivo(m_amb->Raiz(), QStringLiteral("erro.Rel"),
        "<relatorio versao='1'><pagina nome='P'><banda nome='B'><memo nome='M'>" + QString::fromUtf8(memo).toHtmlEscaped().toUtf8() +
            "</memo></banda></pagina></relatorio>");
    TRelatorio r;
    r.CarregaArquivo(caminho);
    r.LigaConjunto(QStringLiteral("Pacientes"), Pacientes());
    // Loading and linking stand outside the try: an unresolved name must not stop the template
    // from loading and is reported only when the sheets are prepared.
    try {
        r.Prepara();
        QFAIL("preparou");
    } catch (const ERelatorio& e) {
        QCOMPARE(e.Mensagem(), mensagem);
    }
}

void TstRelatorioSaida::textoRicoPassaPeloCarregador()
{
    // Two rich texts with different sources: the first gets its content from code, the second from
    // the LAUDO field of a linked data set.
    const QString caminho = EscreveArquivo(m_amb->Raiz(), QStringLiteral("rico.Rel"),
        "<relatorio versao='1'><pagina nome='P'><banda nome='B'>"
        "<textorico nome='pRichDiario' largura='300' altura='20'/>"
        "<textorico nome='RichLaudo' y='30' largura='300' altura='20' campo='Exames.\"LAUDO\"'/>"
        "</banda></pagina></relatorio>");
    TRelatorio r;
    r.CarregaArquivo(caminho);
    // The byte E1 is "á" in Windows-1252 and is not valid UTF-8 here, so content that is not RTF
    // has to be read as single-byte text to come out as "Diário".
    r.Procura<TTextoRico>(QStringLiteral("pRichDiario"))->AjustaConteudo(QByteArray("Di\xe1rio do paciente"));
    // The space after \b ends the control word and is not text, so the result is "Laudo normal"
    // with one space. The closing \par must not leave a line break in the item's text.
    const QByteArray laudo("{\\rtf1\\ansi\\ansicpg1252 Laudo \\b normal\\b0\\par}");
    r.LigaConjunto(QStringLiteral("Exames"), std::make_shared<TConjuntoDadosMemoria>(
        QStringList{"LAUDO"}, QList<QVariantList>{{laudo}}));
    // Prepares the report anew on each call, so that the second call picks up the loader set in
    // between.
    auto textos = [&] {
        QStringList l;
        const TDocumentoPronto doc = r.Prepara();
        for (const TItemPronto& i : doc.paginas.at(0).itens)
            l.append(i.texto);
        return l;
    };
    QCOMPARE(textos(), (QStringList{"Diário do paciente", "Laudo normal"}));
    // The loader is set for the whole rich-text layer, not for one report. It is taken off again
    // before the comparison, because a failing QCOMPARE returns at once and would leave it in
    // place for the later tests.
    textorico::AjustaCarregador([](const QByteArray& b, QTextDocument& d) { d.setPlainText("RTF:" + QString::number(b.size())); });
    const QStringList comCarregador = textos();
    textorico::AjustaCarregador({});
    // The sizes show that the loader gets the stored bytes unchanged: "Diário do paciente" is 18
    // bytes with one byte per letter, and the RTF arrives with its control words.
    QCOMPARE(comCarregador, (QStringList{"RTF:18", "RTF:" + QString::number(laudo.size())}));
}

void TstRelatorioSaida::visualizadorNavega()
{
    TJanelaVisualizacao janela(m_doc);
    QCOMPARE(janela.TotalPaginas(), 3);
    // The preview counts its sheets from 0, so the last of three is number 2.
    QCOMPARE(janela.PaginaAtual(), 0);
    QTest::keyClick(&janela, Qt::Key_PageDown);
    QTest::keyClick(&janela, Qt::Key_PageDown);
    // The third key press comes when the last sheet is already showing; the preview has to stay
    // there and not go past the end or back to the start.
    QTest::keyClick(&janela, Qt::Key_PageDown);
    QCOMPARE(janela.PaginaAtual(), 2);
    janela.AjustaZoom(2.0);
    QCOMPARE(janela.Zoom(), 2.0);
    QTest::keyClick(&janela, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(janela.PaginaAtual(), 0);
    QVERIFY(!janela.isModal());
}

void TstRelatorioSaida::papelDaImpressora_data()
{
    QTest::addColumn<int>("impressora");  // -1: the printer does not tell
    QTest::addColumn<int>("pagina");      // -1: the page keeps its paper
    QTest::newRow("não informa") << -1 << -1;
    QTest::newRow("A4") << int(QPageSize::A4) << int(QPageSize::A4);
    QTest::newRow("Carta") << int(QPageSize::Letter) << int(QPageSize::Letter);
    // Legal has the width of Letter, 8.5 inches, but is 14 inches long instead of 11, so what is
    // laid out for Letter fits on it.
    QTest::newRow("Ofício vira Carta") << int(QPageSize::Legal) << int(QPageSize::Letter);
}

void TstRelatorioSaida::papelDaImpressora()
{
    QFETCH(int, impressora);
    QFETCH(int, pagina);
    // The -1 of the table becomes an empty optional here, and an empty result is turned back into
    // -1 for the comparison.
    const auto r = exportacao::PapelParaImpressora(
        impressora < 0 ? std::nullopt : std::optional(QPageSize::PageSizeId(impressora)));
    QCOMPARE(r ? int(*r) : -1, pagina);
}

void TstRelatorioSaida::figuraNoSeuRetangulo_data()
{
    QTest::addColumn<QString>("ajuste");
    QTest::addColumn<QSize>("tela");  // the canvas the drawing was recorded on
    QTest::addColumn<QRectF>("alvo"); // where it lands, in the picture's rectangle (300 x 150)
    // Stretching ignores the proportions: the square canvas fills all 300 x 150.
    QTest::newRow("esticar") << "esticar" << QSize(200, 200) << QRectF(0, 0, 300, 150);
    // The smaller of 300 / 200 and 150 / 200 is the scale, 0.75, which makes 150 x 150; the 150
    // left over in width is split into 75 on each side.
    QTest::newRow("proporcional") << "proporcional" << QSize(200, 200) << QRectF(75, 0, 150, 150);
    // Centred at its own size: (300 - 100) / 2 = 100 from the left and (150 - 60) / 2 = 45 from
    // the top.
    QTest::newRow("centro") << "centro" << QSize(100, 60) << QRectF(100, 45, 100, 60);
    // At its own size this drawing would start at -50, -125 and reach over the neighbouring texts;
    // clipping leaves exactly the picture's rectangle.
    QTest::newRow("centro, maior que o retângulo") << "centro" << QSize(400, 400) << QRectF(0, 0, 300, 150);
}

// A recorded drawing (a chart picture) lands in its picture's rectangle as
// the fit mode says, clipped to it, at the same place on every device: the
// page pictures at any resolution, the preview, the PDF and the printer.
void TstRelatorioSaida::figuraNoSeuRetangulo()
{
    QFETCH(QString, ajuste);
    QFETCH(QSize, tela);
    QFETCH(QRectF, alvo);
    const QString caminho = EscreveArquivo(m_amb->Raiz(), QStringLiteral("figura.Rel"),
        "<relatorio versao='1'><pagina nome='P'><banda nome='B' altura='300'>"
        "<memo nome='Antes' x='0' y='0' largura='300' altura='20'>Antes da figura</memo>"
        "<figura nome='pGrafico' x='120' y='40' largura='300' altura='150' ajuste='" + ajuste.toUtf8() + "'/>"
        "<memo nome='Depois' x='0' y='200' largura='300' altura='20'>Depois da figura</memo>"
        "</banda></pagina></relatorio>");
    TRelatorio r;
    r.CarregaArquivo(caminho);
    QPicture desenho;
    {
        // The painter lives in its own block because the recording is complete only once the
        // painter has ended, and the picture is used right after it.
        QPainter p(&desenho);
        // This blue is strong enough for CaixaAzul() to find, and it covers the canvas to its
        // edges, so the box found is the box of the whole drawing.
        p.fillRect(QRect(QPoint(0, 0), tela), QColor(0, 0, 230));
        p.setFont(QFont(QStringLiteral("Arial"), 9));
        p.setPen(Qt::white);
        p.drawText(QRect(QPoint(0, 0), tela), Qt::AlignCenter, QStringLiteral("PAS"));
    }
    r.Procura<TFigura>(QStringLiteral("pGrafico"))->AjustaDesenho(desenho, QSizeF(tela));
    const TDocumentoPronto doc = r.Prepara();
    // Points into doc, which stays unchanged until the end of the test.
    const TItemPronto* figura = nullptr;
    for (const TItemPronto& i : doc.paginas.at(0).itens)
        if (i.nome == QLatin1String("pGrafico"))
            figura = &i;
    QVERIFY(figura);
    // The table gives positions inside the picture's rectangle; the item's own corner, which
    // includes the page margin, moves them onto the sheet.
    const QRectF esperado = alvo.translated(figura->ret.topLeft());  // report pixels on the sheet

    // A failed check in here returns from the lambda only, so the test is marked as failed but the
    // remaining devices are still compared.
    const auto confere = [&](const QImage& img, double dpi, const QPointF& deslocamento, const char* onde) {
        QVERIFY2(!img.isNull(), onde);
        // Report units are 96 to the inch. At 288 dpi the factor is 3, and the 300 x 150 rectangle
        // is looked for as 900 x 450; the offset is added after scaling because it is in device
        // pixels.
        const double f = dpi / 96.0;
        const QRectF px(esperado.left() * f + deslocamento.x(), esperado.top() * f + deslocamento.y(),
                        esperado.width() * f, esperado.height() * f);
        const QRect achado = CaixaAzul(img);
        // Allows one report pixel plus 1.5 device pixels for rounding and soft edges: 2.5 pixels
        // at 96 dpi, 4.5 at 288.
        const double folga = 1.5 + f;
        // QRect::right() and bottom() name the last pixel inside the box, while those of QRectF
        // are the edge itself, hence the + 1.
        QVERIFY2(qAbs(achado.left() - px.left()) <= folga && qAbs(achado.top() - px.top()) <= folga &&
                     qAbs(achado.right() + 1 - px.right()) <= folga && qAbs(achado.bottom() + 1 - px.bottom()) <= folga,
                 qPrintable(QStringLiteral("%1: esperado %2,%3 %4x%5, achado %6,%7 %8x%9")
                                .arg(QLatin1String(onde)).arg(px.left()).arg(px.top()).arg(px.width())
                                .arg(px.height()).arg(achado.left()).arg(achado.top()).arg(achado.width())
                                .arg(achado.height())));
    };
    // 150 dpi gives the uneven factor 1.5625, which brings out rounding errors that whole factors
    // would hide.
    for (double dpi : {96.0, 150.0, 288.0})
        confere(pintor::ImagemFolha(doc.paginas[0], dpi), dpi, {}, "imagem");
    const QString pdf = m_amb->Arquivo(QStringLiteral("figura.pdf"));
    exportacao::Pdf(doc, pdf);
    confere(FolhasDoPdf(pdf, 150, m_amb->Arquivo(QStringLiteral("figura-pdf"))).value(0), 150, {}, "PDF");
    const QString impresso = m_amb->Arquivo(QStringLiteral("impresso.pdf"));
    {
        // Printing goes to a PDF file, so no real printer is needed. The block destroys the
        // printer before the file is read back.
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(impresso);
        exportacao::Imprime(doc, impressora);
    }
    confere(FolhasDoPdf(impresso, 150, m_amb->Arquivo(QStringLiteral("figura-impressa"))).value(0), 150, {}, "impressora");
    // The preview at the zoom it settles on (it fits the width), inside
    // its 12-pixel frame.
    TJanelaVisualizacao janela(doc);
    // The sheet widget is found by its object name, so renaming it breaks this test. grab() draws
    // it without the window being shown.
    auto* folha = janela.findChild<QWidget*>(QStringLiteral("FolhaVisualizada"));
    QVERIFY(folha);
    const QImage vista = folha->grab().toImage();
    // The preview's resolution is the screen's times the zoom: 96 dpi at zoom 1.5 is compared as
    // 144 dpi.
    confere(vista, folha->logicalDpiX() * janela.Zoom(), {12, 12}, "visualização");
    // The texts around it are not covered.
    QVERIFY(TextoPdf(pdf, 1).contains(QStringLiteral("Depois da figura")));
}

// Column titles go before the first row of their band and again at the
// top of every further sheet the rows go on to, never alone at the foot of
// a sheet, and not at all for a band without rows.
void TstRelatorioSaida::titulosDasColunasEmCadaFolha()
{
    // An A5 sheet is 210 mm or about 794 units high. The filler takes 650 and header and footer
    // 40, which leaves about 104 before the margins; the test counts on the margins bringing that
    // below the 40 that the titles and one row need. Changing the filler or the default margins
    // can undo this case.
    const QString caminho = EscreveArquivo(m_amb->Raiz(), QStringLiteral("titulos.Rel"),
        "<relatorio versao='1'><pagina nome='P' papel='A5'>"
        "<banda nome='Cab' tipo='cabecalho' altura='20'><memo nome='Topo' largura='300' altura='18'>Topo</memo></banda>"
        "<banda nome='Enche' tipo='mestre' topo='0' altura='650'/>"
        "<banda nome='Titulos' tipo='cabecalhoDados' topo='1' altura='20'>"
        "<memo nome='TituloA' largura='100' altura='20'>Coluna A</memo></banda>"
        "<banda nome='Linhas' tipo='mestre' topo='2' altura='20' conjunto='Dados'>"
        "<memo nome='Linha' largura='100' altura='20'>[Dados.\"N\"]</memo></banda>"
        "<banda nome='TitulosVazios' tipo='cabecalhoDados' topo='3' altura='20'>"
        "<memo nome='TituloVazio' largura='100' altura='20'>Sem linhas</memo></banda>"
        "<banda nome='LinhasVazias' tipo='mestre' topo='4' altura='20' conjunto='Vazio'>"
        "<memo nome='LinhaVazia' largura='100' altura='20'>[Vazio.\"N\"]</memo></banda>"
        "<banda nome='Rod' tipo='rodape' altura='20'><memo nome='Pe' largura='300' altura='18'>Página [Pagina]</memo></banda>"
        "</pagina></relatorio>");
    TRelatorio r;
    r.CarregaArquivo(caminho);
    auto dados = std::make_shared<TConjuntoDadosMemoria>(QStringList{"N"});
    // Seventy rows of 20 units need 1400. A sheet has less than 754 between header and footer, so
    // the rows take at least two sheets after the filler's, three in all.
    for (int i = 1; i <= 70; ++i)
        dados->Acrescenta({i});
    r.LigaConjunto(QStringLiteral("Dados"), dados);
    // The empty data set has to be linked all the same, since an unlinked one makes Prepara()
    // throw. Having no rows is the case under test.
    r.LigaConjunto(QStringLiteral("Vazio"), std::make_shared<TConjuntoDadosMemoria>(QStringList{"N"}));
    const TDocumentoPronto doc = r.Prepara();
    QVERIFY(doc.paginas.size() >= 3);
    int linhas = 0;
    for (size_t n = 0; n < doc.paginas.size(); ++n) {
        const TItemPronto* titulo = nullptr;
        QList<const TItemPronto*> daFolha;
        for (const TItemPronto& i : doc.paginas[n].itens) {
            QVERIFY2(i.nome != QLatin1String("TituloVazio"), "títulos de uma banda sem linhas");
            if (i.nome == QLatin1String("TituloA")) {
                QVERIFY2(!titulo, "títulos duas vezes na folha");
                titulo = &i;
            }
            if (i.nome == QLatin1String("Linha"))
                daFolha.append(&i);
        }
        linhas += int(daFolha.size());
        // Sheet 1 holds the filler alone: there the titles and the first
        // row do not fit together.
        QCOMPARE(bool(titulo), !daFolha.isEmpty());
        // The check before this one guarantees that a sheet with titles has rows too, so first()
        // is valid. Items come in print order, and the first row must begin where the titles end.
        if (titulo)
            QVERIFY(qAbs(daFolha.first()->ret.top() - titulo->ret.bottom()) < 0.01);
    }
    // Added up over all sheets, so a row lost or printed twice at a sheet end shows here.
    QCOMPARE(linhas, 70);
    for (const TItemPronto& i : doc.paginas[0].itens)
        QVERIFY(i.nome != QLatin1String("TituloA") && i.nome != QLatin1String("Linha"));
}

// A cell that wraps makes its row taller: the cells that follow the band
// take the row's height, what lies below a grown text moves down by all
// that grew above it, and the band keeps the space below its objects.
void TstRelatorioSaida::celulasAcompanhamALinha()
{
    // Nome and Segundo may grow, Valor follows the band, and Fixo does neither. Suppose Nome grows
    // by 24 and Segundo by 12: Segundo moves from 20 to 44, Embaixo from 40 to 76, the next band
    // starts at 70 + 36 = 106, and Valor becomes 16 + 36 = 52 high.
    const QString caminho = EscreveArquivo(m_amb->Raiz(), QStringLiteral("celulas.Rel"),
        "<relatorio versao='1'><pagina nome='P'><banda nome='B' altura='70'>"
        "<memo nome='Nome' x='0' y='0' largura='60' altura='16' tamanho='8' esticar='true'>"
        "um nome de periodo bem comprido</memo>"
        "<memo nome='Valor' x='60' y='0' largura='40' altura='16' tamanho='8' bordas='base' acompanhaBanda='true'>123</memo>"
        "<memo nome='Fixo' x='100' y='0' largura='40' altura='16' tamanho='8'>9</memo>"
        "<memo nome='Segundo' x='140' y='20' largura='60' altura='16' tamanho='8' esticar='true'>outro texto que quebra</memo>"
        "<memo nome='Embaixo' x='0' y='40' largura='60' altura='16' tamanho='8'>fim</memo>"
        "</banda><banda nome='Depois' topo='1' altura='20'><memo nome='Seguinte' largura='60' altura='16'>x</memo></banda>"
        "</pagina></relatorio>");
    TRelatorio r;
    r.CarregaArquivo(caminho);
    const TDocumentoPronto doc = r.Prepara();
    // Items can be looked up by name because each name is printed once in this report.
    QHash<QString, QRectF> ret;
    for (const TItemPronto& i : doc.paginas.at(0).itens)
        ret.insert(i.nome, i.ret);
    // Fixo lies at 100, 0 and neither moves nor grows, so its corner gives the origin of the band
    // on the sheet. All later positions are measured from there.
    const QPointF origem = ret.value(QStringLiteral("Fixo")).topLeft() - QPointF(100, 0);
    const double cresceNome = ret.value(QStringLiteral("Nome")).height() - 16;
    const double cresceSegundo = ret.value(QStringLiteral("Segundo")).height() - 16;
    // Makes sure that both texts really wrapped; with no growth the sums below would hold without
    // testing anything.
    QVERIFY(cresceNome > 10 && cresceSegundo > 10);
    QCOMPARE(ret.value(QStringLiteral("Fixo")).height(), 16.0);
    // Segundo is not in Nome's column but starts below its original bottom, 20 against 16, so it
    // moves as well: the shift goes by height, not by column.
    QCOMPARE(ret.value(QStringLiteral("Segundo")).top() - origem.y(), 20 + cresceNome);
    QCOMPARE(ret.value(QStringLiteral("Embaixo")).top() - origem.y(), 40 + cresceNome + cresceSegundo);
    // The top of the following band shows how high this one became, which no item of the band
    // tells by itself.
    const double banda = ret.value(QStringLiteral("Seguinte")).top() - origem.y();
    QCOMPARE(banda, 70 + cresceNome + cresceSegundo);
    QCOMPARE(ret.value(QStringLiteral("Valor")).height(), 16 + banda - 70);
}

// The tests open widgets and draw text, so they need the application object that this main
// creates. The moc file is included because the class with Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TstRelatorioSaida)
#include "tst_relatorio_saida.moc"
